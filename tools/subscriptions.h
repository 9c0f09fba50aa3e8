#ifndef RIVORA_TOOL_SUBSCRIPTIONS_H
#define RIVORA_TOOL_SUBSCRIPTIONS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The xmlUrl of every outline, at any depth, in document order. With
// recovery, a list that is not well-formed is repaired as feeds are, and
// *warnings says what was repaired. Returns false with *error set when data
// is not an OPML document.
bool readOpml(const QByteArray &data, bool recovery, QStringList *urls, QStringList *warnings, QString *error);

// The lines of a source list that are neither blank nor # comments. With
// recovery, a line that is not UTF-8 is read as windows-1252 with a warning;
// without, it is dropped with one.
QStringList readSourceList(const QByteArray &data, bool recovery, QStringList *warnings);

#endif

#ifndef RIVORA_TOOL_SUBSCRIPTIONS_H
#define RIVORA_TOOL_SUBSCRIPTIONS_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// The xmlUrl of every outline, at any depth, in document order. Returns
// false with *error set when data is not an OPML document.
bool readOpml(const QByteArray &data, QStringList *urls, QString *error);

// The lines of a source list that are neither blank nor # comments.
QStringList readSourceList(const QByteArray &data);

#endif

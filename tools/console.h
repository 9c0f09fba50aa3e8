#ifndef RIVORA_TOOL_CONSOLE_H
#define RIVORA_TOOL_CONSOLE_H

#include <QByteArray>
#include <QString>

// Standard output, unbuffered.
void writeOut(const QByteArray &bytes);

// "rivora: line" on standard error, below the progress line if one shows.
void writeError(const QString &line);

// Bytes on standard error as they are, below the progress line.
void writeErrorText(const QByteArray &bytes);

// Whether standard error is a terminal, where a progress line can show.
bool errorIsTerminal();

// Shows text as the progress line on a terminal, replacing the last one; an
// empty text removes it.
void setProgress(const QString &text);

#endif

#ifndef RIVORA_TOOL_CONSOLE_H
#define RIVORA_TOOL_CONSOLE_H

#include <QByteArray>
#include <QString>

class QIODevice;

// Standard output, unbuffered; on the terminal of the progress line, below
// it.
void writeOut(const QByteArray &bytes);
void writeOut(const char *bytes, qint64 size);

// Standard output as a device, written as writeOut() writes.
QIODevice *standardOutput();

// "rivora: line" on standard error, below the progress line if one shows.
void writeError(const QString &line);

// Bytes on standard error as they are, below the progress line.
void writeErrorText(const QByteArray &bytes);

// Whether standard error is a terminal, where a progress line can show.
bool errorIsTerminal();

// Whether standard output and standard error are the same terminal.
bool outputSharesErrorTerminal();

// Shows text as the progress line on a terminal, replacing the last one; an
// empty text removes it.
void setProgress(const QString &text);

#endif

/*
 * Writes bytes to standard output and standard error. The text of the progress line is remembered,
 * so that other error text can erase it, take its place and draw it again underneath.
 */
#include "console.h"

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray progressLine;

void writeTo(FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Carriage return and erase to the end of the line.
const char clearLine[] = "\r\033[K";

} // namespace

void writeOut(const QByteArray &bytes)
{
    writeTo(stdout, bytes);
}

void writeError(const QString &line)
{
    writeErrorText(QStringLiteral("rivora: %1\n").arg(line).toLocal8Bit());
}

void writeErrorText(const QByteArray &bytes)
{
    // The bytes should end with a newline, as those of writeError() do, or the progress line would
    // be drawn right behind them.
    writeTo(stderr, progressLine.isEmpty() ? bytes : clearLine + bytes + progressLine);
}

bool errorIsTerminal()
{
    static const bool terminal = isatty(fileno(stderr));
    return terminal;
}

void setProgress(const QString &text)
{
    if (!errorIsTerminal())
        return;
    const QByteArray line = text.toLocal8Bit();
    if (line == progressLine)
        return;
    progressLine = line;
    writeTo(stderr, clearLine + line);
}

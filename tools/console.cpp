/*
 * Writes to standard output and standard error while keeping a progress line as the last thing on
 * the terminal. The drawn line is remembered in one variable shared by these functions: other
 * output first erases it, then writes, then draws it again. An empty variable means that no line
 * shows.
 */
#include "console.h"

#include <QIODevice>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray progressLine;

// Flushing after each write keeps the bytes of both streams in call order when they share a
// terminal.
void writeTo(FILE *stream, const char *bytes, qint64 size)
{
    std::fwrite(bytes, 1, size_t(size), stream);
    std::fflush(stream);
}

void writeTo(FILE *stream, const QByteArray &bytes)
{
    writeTo(stream, bytes.constData(), bytes.size());
}

class StandardOutput : public QIODevice
{
public:
    StandardOutput() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        writeOut(data, size);
        return size;
    }
};

// Carriage return and erase to the end of the line.
const char clearLine[] = "\r\033[K";

} // namespace

void writeOut(const QByteArray &bytes)
{
    writeOut(bytes.constData(), bytes.size());
}

void writeOut(const char *bytes, qint64 size)
{
    // On the terminal of the progress line, below it: the line goes, the
    // output comes, and the line shows again under it.
    const bool below = !progressLine.isEmpty() && outputSharesErrorTerminal();
    // The size leaves out the terminating null byte: 4 bytes are sent of an array of 5.
    if (below)
        writeTo(stderr, clearLine, sizeof clearLine - 1);
    writeTo(stdout, bytes, size);
    if (below)
        writeTo(stderr, progressLine);
}

QIODevice *standardOutput()
{
    static StandardOutput device;
    return &device;
}

void writeError(const QString &line)
{
    // The newline matters: the progress line is drawn again right after it, on a row of its own.
    writeErrorText(QStringLiteral("rivora: %1\n").arg(line).toLocal8Bit());
}

void writeErrorText(const QByteArray &bytes)
{
    writeTo(stderr, progressLine.isEmpty() ? bytes : clearLine + bytes + progressLine);
}

bool errorIsTerminal()
{
    static const bool terminal = isatty(fileno(stderr));
    return terminal;
}

bool outputSharesErrorTerminal()
{
    // Both streams being terminals isn't enough; equal device numbers show that it is the same
    // one. The answer is worked out once and kept.
    static const bool shared = [] {
        struct stat out;
        struct stat error;
        return errorIsTerminal() && isatty(fileno(stdout)) && fstat(fileno(stdout), &out) == 0
            && fstat(fileno(stderr), &error) == 0 && out.st_rdev == error.st_rdev;
    }();
    return shared;
}

void setProgress(const QString &text)
{
    if (!errorIsTerminal())
        return;
    const QByteArray line = text.toLocal8Bit();
    if (line == progressLine)
        return;
    // For an empty text only the erase sequence is sent, which removes the line.
    progressLine = line;
    writeTo(stderr, clearLine + line);
}

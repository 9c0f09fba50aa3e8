#include "console.h"

#include <QIODevice>

#include <cstdio>
#include <unistd.h>

namespace {

QByteArray progressLine;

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
    writeTo(stdout, bytes, size);
}

QIODevice *standardOutput()
{
    static StandardOutput device;
    return &device;
}

void writeError(const QString &line)
{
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

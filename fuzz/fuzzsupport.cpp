/*
 * Sets the process up for fuzzing, wraps raw input as a byte array and reads a feed right through.
 * initialize() has to run before the others, as it installs the message handler and application
 * object. readFeed() gives readAll() a Consumer, which folds the values it receives into one
 * volatile sum.
 */
#include "fuzzsupport.h"

#include "readall.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>

namespace Rivora {
namespace Fuzz {

namespace {

// Keeps the compiler from dropping reads whose results nobody uses.
volatile size_t sink = 0;

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A fatal message still aborts, so the fuzzer sees a crash; other levels are dropped.
    if (type == QtFatalMsg) {
        fprintf(stderr, "qFatal: %s\n", qPrintable(message));
        abort();
    }
}

// Keeps every value readAll() hands out.
struct Consumer {
    // Adding 1 for null makes the null flag part of what is read.
    void operator()(const QString &text) { sink = sink + static_cast<size_t>(text.size()) + (text.isNull() ? 1 : 0); }
    void operator()(qint64 value) { sink = sink + static_cast<size_t>(value); }
    void extensions(const QMultiMap<QString, QDomElement> &elements)
    {
        for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
            (*this)(it.key());
            (*this)(it.value().tagName());
        }
    }
};

} // namespace

void initialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quietHandler);
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size));
}

void readFeed(const FeedPtr &feed)
{
    Consumer consumer;
    TestSupport::readAll<TestSupport::ReadDepth::Everything>(feed, consumer);
}

} // namespace Fuzz
} // namespace Rivora

/*
 * Checks the names of error codes, the metatype registrations, and a Loader that runs in a worker
 * thread while its receiver lives in the main one. The loader tests go through
 * loadInWorkerThread(), which feeds fixed bytes in by way of FixedRetriever, reads the error text
 * and details inside the worker, and brings the rest back in a Seen. The queued result is
 * delivered by hand after the worker has been joined, so the main thread runs no event loop.
 */
#include "global.h"

#include "dataretriever.h"
#include "feed.h"
#include "loader.h"
#include "testsupport.h"

#include <QDebug>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <thread>

using namespace Rivora;

namespace {

TEST(ErrorCodeName, NamesEveryCodeAndNothingElse)
{
    // The code is a plain int so that the table can also hold values without a name; a null name
    // marks those.
    const struct {
        int code;
        const char *name;
    } cases[] = {{Success, "Success"}, {Aborted, "Aborted"}, {RetrieverError, "RetrieverError"},
        {MalformedXml, "MalformedXml"}, {NoParserAccepted, "NoParserAccepted"}, {InvalidDocument, "InvalidDocument"},
        {3, nullptr}, {-1, nullptr}, {9, nullptr}};
    for (const auto &c : cases) {
        const QString name = errorCodeName(ErrorCode(c.code));
        EXPECT_EQ(name, c.name ? QString::fromLatin1(c.name) : QString()) << c.code;
        QString debugged;
        QDebug(&debugged) << ErrorCode(c.code);
        // QDebug adds a space after a streamed value, hence trimmed(). A code without a name
        // prints its number, so 9 gives "Rivora::ErrorCode(9)".
        EXPECT_EQ(debugged.trimmed(),
            c.name ? QString::fromLatin1(c.name) : QStringLiteral("Rivora::ErrorCode(%1)").arg(c.code));
    }
}

TEST(MetaTypes, RegisteredUnderTheNamesTheSignalsUse)
{
    for (const char *name : {"Rivora::FeedPtr", "Rivora::ErrorCode", "Rivora::DocumentSource", "Rivora::Loader*"})
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
    // The loop above would also pass if the name belonged to some other type; this ties it to
    // FeedPtr itself.
    EXPECT_EQ(QMetaType::type("Rivora::FeedPtr"), qMetaTypeId<FeedPtr>());
}

// Hands over a fixed document from the event loop of its thread, or fails
// with a reason.
class FixedRetriever : public DataRetriever
{
public:
    FixedRetriever(const QByteArray &bytes, bool success)
        : m_bytes(bytes)
        , m_success(success)
    {
    }
    void retrieve(const QUrl &) override
    {
        // The zero timer lets retrieve() return before the signal is emitted. With this as
        // context, the call is dropped if the retriever is destroyed first.
        QTimer::singleShot(0, this, [this] { emit dataRetrieved(m_bytes, m_success); });
    }
    int errorCode() const override { return m_success ? 0 : 404; }
    void abort() override {}
    QString errorString() const override { return m_success ? QString() : QStringLiteral("HTTP 404 Not Found"); }
    QVariant details() const override { return QStringLiteral("details"); }

private:
    QByteArray m_bytes;
    bool m_success;
};

// What a receiver in the main thread saw of a load run in a worker thread.
struct Seen {
    // Stays false when no result arrives, which the other defaults cannot show because error
    // starts as Success.
    bool delivered = false;
    QString title;
    ErrorCode error = Success;
    Qt::HANDLE thread = nullptr;
};

Seen loadInWorkerThread(const QByteArray &bytes, bool success, QString *errorString, QVariant *details)
{
    Seen seen;
    // Belongs to the calling thread, so queued calls to it run there.
    QObject receiver;
    // The main thread takes the worker's event only after joining it: Qt's
    // event queue orders that hand-over with a lock the thread sanitiser
    // cannot see, and QThread::wait() is no join to it, a std::thread's is.
    std::thread worker([&] {
        QEventLoop loop;
        Loader *loader = Loader::create();
        QObject::connect(loader, &Loader::loadingComplete, &loop, [&](Loader *l, const FeedPtr &, ErrorCode) {
            // Read here, where the loader's pointer is still valid.
            *errorString = l->errorString();
            *details = l->retrieverDetails();
            loop.quit();
        });
        // This lambda runs after the worker has ended, so it leaves the Loader pointer alone and
        // uses only the feed and the error.
        QObject::connect(
            loader, &Loader::loadingComplete, &receiver,
            [&](Loader *, const FeedPtr &feed, ErrorCode error) {
                seen.delivered = true;
                seen.title = feed ? feed->title() : QString();
                seen.error = error;
                seen.thread = QThread::currentThreadId();
            },
            Qt::QueuedConnection);
        loader->loadFrom(QUrl(QStringLiteral("http://example.org/feed")), new FixedRetriever(bytes, success));
        // Ends the wait after ten seconds if loadingComplete never comes; delivered is then false.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    });
    worker.join();
    // Runs the queued lambda now, in this thread; without it seen would keep its defaults.
    QCoreApplication::sendPostedEvents(&receiver);
    return seen;
}

TEST(LoaderQueued, WorkerThreadLoaderReachesAMainThreadReceiver)
{
    QString errorString;
    QVariant details;
    const Seen ok = loadInWorkerThread(
        "<rss version=\"2.0\"><channel><title>Queued</title><link>http://example.org/</link></channel></rss>", true,
        &errorString, &details);
    EXPECT_TRUE(ok.delivered);
    EXPECT_EQ(ok.title, QStringLiteral("Queued"));
    EXPECT_EQ(ok.error, Success);
    // Shows that the lambda ran in the receiver's thread and not in the worker.
    EXPECT_EQ(ok.thread, QThread::currentThreadId());
    EXPECT_TRUE(errorString.isEmpty());
    EXPECT_EQ(details.toString(), QStringLiteral("details"));

    const Seen failed = loadInWorkerThread(QByteArray(), false, &errorString, &details);
    EXPECT_TRUE(failed.delivered);
    EXPECT_EQ(failed.error, RetrieverError);
    EXPECT_EQ(errorString, QStringLiteral("HTTP 404 Not Found"));
}

TEST(LoaderQueued, ErrorStringOfBytesThatDoNotParse)
{
    QString errorString;
    QVariant details;
    TestSupport::LogCapture log;
    // The retriever succeeds here, so the error comes from the two elements left open.
    const Seen seen = loadInWorkerThread("<rss version=\"2.0\"><channel>", true, &errorString, &details);
    EXPECT_EQ(seen.error, MalformedXml);
    EXPECT_TRUE(errorString.startsWith(QStringLiteral("line 1, column "))) << errorString.toStdString();
}

} // namespace

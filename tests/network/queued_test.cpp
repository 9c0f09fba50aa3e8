// A NetworkRetriever in a worker thread, its finished() delivered to the main
// thread through a queued connection.
#include "network/networkretriever.h"

#include "httptestsupport.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Rivora;
using Rivora::TestSupport::TestServer;

namespace {

TEST(NetworkRetrieverQueued, ResponseReachesAMainThreadReceiver)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    EXPECT_NE(QMetaType::type("Rivora::NetworkResponse"), int(QMetaType::UnknownType));

    // The server runs in a thread of its own, so the main thread can join the
    // worker before it takes the worker's event: Qt's event queue orders that
    // hand-over with a lock the thread sanitiser cannot see, and
    // QThread::wait() is no join to it, a std::thread's is.
    std::promise<QUrl> serverUrl;
    QThread *serverThread = QThread::create([&serverUrl] {
        TestServer server;
        server.routes[QStringLiteral("/feed")] = [](QTcpSocket *socket) {
            TestServer::respond(socket, "200 OK", "ETag: \"v1\"\r\n", "<rss/>");
        };
        serverUrl.set_value(QUrl(server.url(QStringLiteral("/feed"))));
        QEventLoop().exec();
    });
    serverThread->start();
    const QUrl url = serverUrl.get_future().get();

    TestSupport::LogCapture log;
    QObject receiver;
    NetworkResponse seen;
    bool delivered = false;
    Qt::HANDLE thread = nullptr;
    std::thread worker([&] {
        QEventLoop loop;
        auto *retriever = new NetworkRetriever;
        QObject::connect(retriever, &NetworkRetriever::finished, &loop, &QEventLoop::quit);
        QObject::connect(
            retriever, &NetworkRetriever::finished, &receiver,
            [&](const NetworkResponse &response) {
                seen = response;
                delivered = true;
                thread = QThread::currentThreadId();
            },
            Qt::QueuedConnection);
        retriever->retrieve(url);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        delete retriever;
    });
    worker.join();
    QCoreApplication::sendPostedEvents(&receiver);
    serverThread->quit();
    serverThread->wait();
    delete serverThread;

    EXPECT_TRUE(delivered);
    EXPECT_EQ(thread, QThread::currentThreadId());
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.eTag, QByteArray("\"v1\""));
    // No timer or object left behind in the thread that made the retriever.
    EXPECT_EQ(log.messages(), QStringList());
}

} // namespace

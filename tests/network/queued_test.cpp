// A NetworkRetriever in a worker thread, its finished() delivered to the main
// thread through a queued connection.
#include "network/networkretriever.h"

#include "httptestsupport.h"
#include "testsupport.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Rivora;
using Rivora::TestSupport::TestServer;

namespace {

TEST(NetworkRetrieverQueued, ResponseReachesAMainThreadReceiver)
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    TestServer server;
    server.routes[QStringLiteral("/feed")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "ETag: \"v1\"\r\n", "<rss/>");
    };
    EXPECT_NE(QMetaType::type("Rivora::NetworkResponse"), int(QMetaType::UnknownType));

    TestSupport::LogCapture log;
    QThread worker;
    worker.start();
    QEventLoop loop;
    QObject receiver;
    NetworkResponse seen;
    bool delivered = false;
    Qt::HANDLE thread = nullptr;
    auto *retriever = new NetworkRetriever;
    QObject::connect(
        retriever, &NetworkRetriever::finished, &receiver,
        [&](const NetworkResponse &response) {
            seen = response;
            delivered = true;
            thread = QThread::currentThreadId();
            loop.quit();
        },
        Qt::QueuedConnection);
    retriever->moveToThread(&worker);
    const QUrl url(server.url(QStringLiteral("/feed")));
    QMetaObject::invokeMethod(retriever, [=] { retriever->retrieve(url); });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    QMetaObject::invokeMethod(retriever, &QObject::deleteLater);
    worker.quit();
    worker.wait();

    EXPECT_TRUE(delivered);
    EXPECT_EQ(thread, QThread::currentThreadId());
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.eTag, QByteArray("\"v1\""));
    // No timer or object left behind in the thread that made the retriever.
    EXPECT_EQ(log.messages(), QStringList());
}

} // namespace

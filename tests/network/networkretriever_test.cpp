// NetworkRetriever against a loopback server of the test's own: what it
// learns from an answer for the next request, and the conditional request.
#include "network/networkretriever.h"

#include "httptestsupport.h"
#include "testsupport.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Rivora;
using Rivora::TestSupport::TestServer;

namespace {

struct Retrieval {
    NetworkResponse response;
    QByteArray data;
    bool success = false;
    int reports = 0;
};

Retrieval retrieve(NetworkRetriever *retriever, const QString &url)
{
    Retrieval result;
    QEventLoop loop;
    QObject::connect(retriever, &NetworkRetriever::finished, [&result](const NetworkResponse &response) {
        result.response = response;
        ++result.reports;
    });
    QObject::connect(retriever, &DataRetriever::dataRetrieved, &loop, [&](const QByteArray &data, bool success) {
        result.data = data;
        result.success = success;
        loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    retriever->retrieve(QUrl(url));
    loop.exec();
    return result;
}

class NetworkRetrieverTest : public ::testing::Test
{
protected:
    // Loopback only, whatever the environment says.
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

TEST_F(NetworkRetrieverTest, LearnsValidatorsAndHintsFromTheAnswer)
{
    TestServer server;
    const struct {
        const char *name;
        QByteArray status;
        QByteArray headers;
        bool success;
        QByteArray charset;
        std::optional<qint64> maxAge;
        qint64 expires; // epoch seconds; 0 for none
        QByteArray retryAfter;
        qint64 retryAt; // epoch seconds; 0 for none
    } cases[] = {
        {"Everything", "200 OK",
            "Content-Type: application/rss+xml; charset=\"ISO-8859-1\"\r\nETag: W/\"abc\"\r\n"
            "Last-Modified: Wed, 23 Dec 2026 10:00:00 GMT\r\nCache-Control: public, max-age=300\r\n"
            "Expires: Thu, 24 Dec 2026 12:00:00 GMT\r\n",
            true, "ISO-8859-1", 300, 1798113600, "", 0},
        {"QuotedMaxAgeAndBareCharset", "200 OK",
            "Content-Type: text/xml;charset=utf-8\r\nCache-Control: no-transform, MAX-AGE=\"60\"\r\n", true, "utf-8",
            60, 0, "", 0},
        {"NoCacheAndExpiredDate", "200 OK", "Cache-Control: no-cache\r\nExpires: 0\r\n", true, "", std::nullopt, 0, "",
            0},
        {"NotANumber", "200 OK", "Cache-Control: max-age=soon\r\n", true, "", std::nullopt, 0, "", 0},
        {"RetryAtADate", "503 Service Unavailable", "Retry-After: Fri, 31 Dec 2100 23:59:59 GMT\r\n", false, "",
            std::nullopt, 0, "Fri, 31 Dec 2100 23:59:59 GMT", 4133980799},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.routes[QStringLiteral("/answer")] = [&c](QTcpSocket *socket) {
            TestServer::respond(socket, c.status, c.headers, "<rss version=\"2.0\"><channel/></rss>");
        };
        NetworkRetriever retriever;
        const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/answer")));
        EXPECT_EQ(result.reports, 1);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.response.charset, c.charset);
        EXPECT_EQ(retriever.charsetHint(), c.charset);
        EXPECT_EQ(result.response.maxAge, c.maxAge);
        EXPECT_EQ(result.response.expires.isValid() ? result.response.expires.toSecsSinceEpoch() : 0, c.expires);
        EXPECT_EQ(result.response.retryAfter, c.retryAfter);
        EXPECT_EQ(result.response.retryAt.isValid() ? result.response.retryAt.toSecsSinceEpoch() : 0, c.retryAt);
        EXPECT_EQ(result.response.url, QUrl(server.url(QStringLiteral("/answer"))));
        if (c.success) {
            EXPECT_EQ(result.response.status, 200);
            EXPECT_EQ(result.data, QByteArray("<rss version=\"2.0\"><channel/></rss>"));
            EXPECT_EQ(result.response.bytes, result.data.size());
        } else {
            EXPECT_EQ(result.response.errorCode, 503);
            EXPECT_EQ(result.response.errorString, QStringLiteral("HTTP status 503 Service Unavailable"));
            EXPECT_EQ(result.data, QByteArray());
        }
    }
    EXPECT_EQ(server.requests.front().headers.value("accept-encoding"), QByteArray("gzip, deflate"));
    EXPECT_TRUE(server.requests.front().headers.value("user-agent").startsWith("rivora/"));

    // Seconds count from the answer.
    server.routes[QStringLiteral("/answer")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "429 Too Many Requests", "Retry-After: 120\r\n", "");
    };
    NetworkRetriever retriever;
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/answer")));
    EXPECT_EQ(result.response.retryAfter, QByteArray("120"));
    EXPECT_GE(result.response.retryAt, before.addSecs(120));
    EXPECT_LE(result.response.retryAt, QDateTime::currentDateTimeUtc().addSecs(120));
}

TEST_F(NetworkRetrieverTest, ConditionalRequestAndNotModified)
{
    TestServer server;
    server.routes[QStringLiteral("/feed.xml")] = [&server](QTcpSocket *socket) {
        if (server.requests.back().headers.value("if-none-match") == "\"v7\"")
            TestServer::respond(socket, "304 Not Modified", "Cache-Control: max-age=900\r\n", "", false);
        else
            TestServer::respond(socket, "200 OK", "ETag: \"v7\"\r\nLast-Modified: Tue, 22 Dec 2026 08:00:00 GMT\r\n",
                "<rss version=\"2.0\"/>");
    };
    server.routes[QStringLiteral("/moved")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "301 Moved Permanently", "Location: /feed.xml\r\n", "");
    };
    NetworkRetriever retriever;
    retriever.setUserAgent("test-agent/1");
    const Retrieval first = retrieve(&retriever, server.url(QStringLiteral("/moved")));
    EXPECT_TRUE(first.success);
    EXPECT_FALSE(first.response.notModified);
    EXPECT_EQ(first.response.eTag, QByteArray("\"v7\""));
    EXPECT_EQ(first.response.permanentUrl, QUrl(server.url(QStringLiteral("/feed.xml"))));

    // The same retriever asks again, with what it learnt.
    retriever.setETag(first.response.eTag);
    retriever.setLastModified(first.response.lastModified);
    const Retrieval second = retrieve(&retriever, server.url(QStringLiteral("/moved")));
    EXPECT_EQ(second.reports, 1);
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.data, QByteArray());
    EXPECT_EQ(retriever.errorCode(), 304);
    EXPECT_TRUE(second.response.notModified);
    EXPECT_EQ(second.response.status, 304);
    EXPECT_EQ(second.response.url, QUrl(server.url(QStringLiteral("/feed.xml"))));
    // The answer repeated neither validator: the copy's still hold.
    EXPECT_EQ(second.response.eTag, QByteArray("\"v7\""));
    EXPECT_EQ(second.response.lastModified, QByteArray("Tue, 22 Dec 2026 08:00:00 GMT"));
    EXPECT_EQ(second.response.maxAge, 900);
    // Both requests of the second retrieval, the redirected one too, were
    // conditional.
    ASSERT_EQ(server.requests.size(), 4);
    EXPECT_FALSE(server.requests.at(0).headers.contains("if-none-match"));
    for (const TestSupport::Request &request : server.requests.mid(2)) {
        EXPECT_EQ(request.headers.value("if-none-match"), QByteArray("\"v7\""));
        EXPECT_EQ(request.headers.value("if-modified-since"), QByteArray("Tue, 22 Dec 2026 08:00:00 GMT"));
        EXPECT_EQ(request.headers.value("user-agent"), QByteArray("test-agent/1"));
    }
}

TEST_F(NetworkRetrieverTest, PermanentUrlOnlyWhileEveryRedirectIsPermanent)
{
    TestServer server;
    const auto redirect = [](const QByteArray &status, const QByteArray &to) {
        return
            [status, to](QTcpSocket *socket) { TestServer::respond(socket, status, "Location: " + to + "\r\n", ""); };
    };
    server.routes[QStringLiteral("/p1")] = redirect("308 Permanent Redirect", "/p2");
    server.routes[QStringLiteral("/p2")] = redirect("301 Moved Permanently", "/feed.xml");
    server.routes[QStringLiteral("/t1")] = redirect("302 Found", "/t2");
    server.routes[QStringLiteral("/t2")] = redirect("301 Moved Permanently", "/feed.xml");
    server.routes[QStringLiteral("/m1")] = redirect("301 Moved Permanently", "/m2");
    server.routes[QStringLiteral("/m2")] = redirect("307 Temporary Redirect", "/feed.xml");
    server.routes[QStringLiteral("/feed.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "", "<rss version=\"2.0\"/>");
    };
    const struct {
        const char *path;
        const char *permanent;
    } cases[] = {{"/p1", "/feed.xml"}, {"/t1", ""}, {"/m1", "/m2"}, {"/feed.xml", ""}};
    for (const auto &redirects : cases) {
        SCOPED_TRACE(redirects.path);
        NetworkRetriever retriever;
        const Retrieval got = retrieve(&retriever, server.url(QLatin1String(redirects.path)));
        EXPECT_TRUE(got.success);
        EXPECT_EQ(got.response.url, QUrl(server.url(QStringLiteral("/feed.xml"))));
        EXPECT_EQ(got.response.permanentUrl,
            *redirects.permanent ? QUrl(server.url(QLatin1String(redirects.permanent))) : QUrl());
    }
}

TEST_F(NetworkRetrieverTest, ValidatorsThatCannotBeSentAreRefused)
{
    TestServer server;
    server.routes[QStringLiteral("/feed.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "", "<rss version=\"2.0\"/>");
    };
    const QByteArray refused[] = {"\"a\"\r\nX-Injected: 1", "\"a\"\r\n\r\nGET /smuggled HTTP/1.1", "\"tab\tin\"",
        QByteArray("\"nul\0\"", 6), "\"del\x7f\"",
        "\"" + QByteArray(NetworkRetriever::maximumValidatorSize, 'x') + "\""};
    for (const QByteArray &validator : refused) {
        SCOPED_TRACE(validator.left(40).toStdString());
        NetworkRetriever retriever;
        EXPECT_TRUE(retriever.setETag("\"old\""));
        EXPECT_FALSE(retriever.setETag(validator));
        EXPECT_EQ(retriever.eTag(), QByteArray());
        EXPECT_FALSE(retriever.setLastModified(validator));
        EXPECT_EQ(retriever.lastModified(), QByteArray());
        server.requests.clear();
        EXPECT_TRUE(retrieve(&retriever, server.url(QStringLiteral("/feed.xml"))).success);
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_FALSE(server.requests.front().headers.contains("if-none-match"));
        EXPECT_FALSE(server.requests.front().headers.contains("if-modified-since"));
        EXPECT_FALSE(server.requests.front().headers.contains("x-injected"));
    }
    // The longest one taken, and sent as it is.
    NetworkRetriever retriever;
    const QByteArray longest = "\"" + QByteArray(NetworkRetriever::maximumValidatorSize - 2, 'y') + "\"";
    EXPECT_TRUE(retriever.setETag(longest));
    server.requests.clear();
    retrieve(&retriever, server.url(QStringLiteral("/feed.xml")));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), longest);
}

} // namespace

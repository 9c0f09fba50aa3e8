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

#include <memory>

using namespace Rivora;
using Rivora::TestSupport::TestServer;

namespace {

// Runs NetworkRetriever against scripted answers from a loopback TestServer, then checks the
// reported NetworkResponse, the body and the requests the server recorded. A test installs a
// handler in server.routes under a path and calls retrieve() with that path's URL; retrieve()
// spins an event loop until the transfer has reported and returns a Retrieval. Handlers built with
// TestServer::respond() send well-formed answers, while flood() and inPieces() write raw bytes for
// endless, split or broken ones. The server must stay alive and its route must be set before the
// retrieval starts, since the handler runs inside that event loop.
struct Retrieval {
    NetworkResponse response;
    QByteArray data;
    bool success = false;
    // Counts finished() signals, so that a test can tell one report from none or two.
    int reports = 0;
};

// Blocks the caller while events keep running, so that client and server can work in the same
// thread. If nothing is reported in time, the Retrieval keeps its defaults: no success, no data,
// zero reports.
Retrieval retrieve(NetworkRetriever *retriever, const QString &url)
{
    Retrieval result;
    QEventLoop loop;
    QObject::connect(retriever, &NetworkRetriever::finished, [&result](const NetworkResponse &response) {
        result.response = response;
        ++result.reports;
    });
    // This signal ends the wait. quit() lets the event being handled finish first, so a finished()
    // emitted from the same event is still recorded, whichever signal comes first. With the loop
    // as context object, the connection goes when the loop is destroyed.
    QObject::connect(retriever, &DataRetriever::dataRetrieved, &loop, [&](const QByteArray &data, bool success) {
        result.data = data;
        result.success = success;
        loop.quit();
    });
    // A watchdog: a signal that never comes makes the expectations fail after 20 s instead of
    // hanging the test run.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    retriever->retrieve(QUrl(url));
    loop.exec();
    return result;
}

// Sends head, then unit over and over (64 KiB every 5 ms) until the client
// goes; *gone is set when it does.
TestServer::Handler flood(const QByteArray &head, const QByteArray &unit, std::shared_ptr<bool> gone)
{
    // Captures by value, because the handler is kept in the server's routes and runs long after
    // flood() has returned.
    return [head, unit, gone](QTcpSocket *socket) {
        QByteArray block;
        // Appends whole units, so that consecutive blocks join without a broken line between them:
        // a 38-byte filler header is repeated 1725 times, giving 65550 bytes. The unit must not be
        // empty, or this loop would not end.
        while (block.size() < 64 * 1024)
            block += unit;
        // The flag is shared with the test, which polls it; the copy held by the lambda keeps it
        // valid whichever side finishes first.
        QObject::connect(socket, &QTcpSocket::disconnected, [gone] { *gone = true; });
        // A child of the socket, so the flood stops for good when the socket is deleted.
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, block] {
            // Writes again when less than one block is still queued. A client that reads slowly,
            // or has stopped reading, thus cannot make the send buffer grow without end.
            if (socket->bytesToWrite() < block.size())
                socket->write(block);
        });
        timer->start(5);
        // The head goes out with the first block, so a test of a size limit need not wait for the
        // timer.
        socket->write(head + block);
    };
}

// Sends pieces one by one, each in its own write from the event loop, then
// closes: the client sees the answer cut where the pieces are.
TestServer::Handler inPieces(const QList<QByteArray> &pieces)
{
    return [pieces](QTcpSocket *socket) {
        // The list must outlive this handler, as the timer consumes it later. It is a copy made
        // per connection, so a second request would get the pieces from the start.
        auto left = std::make_shared<QList<QByteArray>>(pieces);
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, left, timer] {
            // The close comes one tick after the last piece. It is also what ends a body sent with
            // neither a length nor chunks.
            if (left->isEmpty()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(left->takeFirst());
            // Pushes the piece out now instead of leaving it buffered, where it could merge with
            // the next one. With the 15 ms gap, the client gets the chance to read it separately.
            socket->flush();
        });
        timer->start(15);
    };
}

class NetworkRetrieverTest : public ::testing::Test
{
protected:
    // Loopback only, whatever the environment says.
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

// Each row is one answer and what must be read from it. Values that cannot be parsed count as
// absent rather than as errors: "max-age=soon" and "Expires: 0" leave their fields unset and the
// retrieval still succeeds.
TEST_F(NetworkRetrieverTest, LearnsValidatorsAndHintsFromTheAnswer)
{
    TestServer server;
    const struct {
        const char *name;
        QByteArray status;
        QByteArray headers;
        bool success;
        // Expected without the quotes but in the sender's spelling; empty when the answer names no
        // charset.
        QByteArray charset;
        // Unset differs from 0: no-cache alone leaves it unset. Directive names match in any case
        // and the number may be quoted, so MAX-AGE="60" gives 60.
        std::optional<qint64> maxAge;
        qint64 expires; // epoch seconds; 0 for none
        QByteArray retryAfter;
        // Set from the date form of Retry-After: the last second of the year 2100 is 4133980799.
        // The header's raw text is reported beside it.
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
        // A new retriever per row, so that a charset hint learnt from one answer cannot make the
        // next row pass.
        NetworkRetriever retriever;
        const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/answer")));
        EXPECT_EQ(result.reports, 1);
        EXPECT_EQ(result.success, c.success);
        EXPECT_EQ(result.response.charset, c.charset);
        EXPECT_EQ(retriever.charsetHint(), c.charset);
        EXPECT_EQ(result.response.maxAge, c.maxAge);
        // An invalid date is mapped to 0, the table's mark for none, before comparing.
        EXPECT_EQ(result.response.expires.isValid() ? result.response.expires.toSecsSinceEpoch() : 0, c.expires);
        EXPECT_EQ(result.response.retryAfter, c.retryAfter);
        EXPECT_EQ(result.response.retryAt.isValid() ? result.response.retryAt.toSecsSinceEpoch() : 0, c.retryAt);
        EXPECT_EQ(result.response.url, QUrl(server.url(QStringLiteral("/answer"))));
        if (c.success) {
            EXPECT_EQ(result.response.status, 200);
            EXPECT_EQ(result.data, QByteArray("<rss version=\"2.0\"><channel/></rss>"));
            // The answer is not compressed, so the byte count and the size of the delivered body
            // must agree.
            EXPECT_EQ(result.response.bytes, result.data.size());
        } else {
            EXPECT_EQ(result.response.errorCode, 503);
            EXPECT_EQ(result.response.errorString, QStringLiteral("HTTP 503 Service Unavailable"));
            // The server did send a body with the 503; it must not reach the receiver as feed
            // data.
            EXPECT_EQ(result.data, QByteArray());
        }
    }
    // Header names are looked up in lower case here. front() is the request of the first row.
    EXPECT_EQ(server.requests.front().headers.value("accept-encoding"), QByteArray("gzip, deflate"));
    EXPECT_TRUE(server.requests.front().headers.value("user-agent").startsWith("rivora/"));

    // Seconds count from the answer.
    server.routes[QStringLiteral("/answer")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "429 Too Many Requests", "Retry-After: 120\r\n", "");
    };
    NetworkRetriever retriever;
    // Brackets the moment the answer arrives: with Retry-After 120, retryAt must lie between 120 s
    // after this time and 120 s after the check below.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/answer")));
    EXPECT_EQ(result.response.retryAfter, QByteArray("120"));
    EXPECT_GE(result.response.retryAt, before.addSecs(120));
    EXPECT_LE(result.response.retryAt, QDateTime::currentDateTimeUtc().addSecs(120));
}

// Two retrievals through one redirect make four requests: /moved and /feed.xml without validators,
// then both again with them. The second ends in a 304.
TEST_F(NetworkRetrieverTest, ConditionalRequestAndNotModified)
{
    TestServer server;
    server.routes[QStringLiteral("/feed.xml")] = [&server](QTcpSocket *socket) {
        // The request being answered is already the last one recorded. A matching tag gets the
        // 304; otherwise the whole feed is sent with its validators.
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
    // The caller hands the validators back explicitly, as it would after loading them from a
    // stored copy.
    retriever.setLastModified(first.response.lastModified);
    const Retrieval second = retrieve(&retriever, server.url(QStringLiteral("/moved")));
    EXPECT_EQ(second.reports, 1);
    // A 304 delivers no data, so it is reported as no success with error code 304. Callers must
    // look at notModified to tell it from a real failure.
    EXPECT_FALSE(second.success);
    EXPECT_EQ(second.data, QByteArray());
    EXPECT_EQ(retriever.errorCode(), 304);
    EXPECT_TRUE(second.response.notModified);
    EXPECT_EQ(second.response.status, 304);
    EXPECT_EQ(second.response.url, QUrl(server.url(QStringLiteral("/feed.xml"))));
    // The answer repeated neither validator: the copy's still hold.
    EXPECT_EQ(second.response.eTag, QByteArray("\"v7\""));
    EXPECT_EQ(second.response.lastModified, QByteArray("Tue, 22 Dec 2026 08:00:00 GMT"));
    // Freshness, unlike the validators, comes from the 304 itself: the first answer had no
    // max-age.
    EXPECT_EQ(second.response.maxAge, 900);
    // Both requests of the second retrieval, the redirected one too, were
    // conditional.
    ASSERT_EQ(server.requests.size(), 4);
    EXPECT_FALSE(server.requests.at(0).headers.contains("if-none-match"));
    // Skips the two requests of the first retrieval. The validators and the user agent must
    // survive the redirect.
    for (const TestSupport::Request &request : server.requests.mid(2)) {
        EXPECT_EQ(request.headers.value("if-none-match"), QByteArray("\"v7\""));
        EXPECT_EQ(request.headers.value("if-modified-since"), QByteArray("Tue, 22 Dec 2026 08:00:00 GMT"));
        EXPECT_EQ(request.headers.value("user-agent"), QByteArray("test-agent/1"));
    }
}

// permanentUrl is the address reached by the unbroken run of permanent redirects at the start. /m1
// moves permanently to /m2, which redirects temporarily, so /m2 is the address to remember. /t1
// starts with a temporary step, so the 301 after it no longer counts.
TEST_F(NetworkRetrieverTest, PermanentUrlOnlyWhileEveryRedirectIsPermanent)
{
    TestServer server;
    // Builds a handler that owns its status and target, since the arguments are gone when the
    // request arrives.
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
        // An empty string stands for no permanent address, which is expected as an empty QUrl.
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

// A validator is copied into a request header, so a line break in it could add headers or a second
// request. Both setters therefore refuse control characters and values that are too long, and a
// refusal leaves the field empty.
TEST_F(NetworkRetrieverTest, ValidatorsThatCannotBeSentAreRefused)
{
    TestServer server;
    server.routes[QStringLiteral("/feed.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "", "<rss version=\"2.0\"/>");
    };
    // The value with a NUL needs its length of 6 given, or it would end at the NUL and lose what
    // is being tested. The last one has the maximum number of characters plus two quotes, so it is
    // two bytes too long.
    const QByteArray refused[] = {"\"a\"\r\nX-Injected: 1", "\"a\"\r\n\r\nGET /smuggled HTTP/1.1", "\"tab\tin\"",
        QByteArray("\"nul\0\"", 6), "\"del\x7f\"",
        "\"" + QByteArray(NetworkRetriever::maximumValidatorSize, 'x') + "\""};
    for (const QByteArray &validator : refused) {
        SCOPED_TRACE(validator.left(40).toStdString());
        NetworkRetriever retriever;
        // A valid tag is set first to show that a refusal drops it too. Keeping it would make the
        // next request conditional on a tag the caller meant to replace.
        EXPECT_TRUE(retriever.setETag("\"old\""));
        EXPECT_FALSE(retriever.setETag(validator));
        EXPECT_EQ(retriever.eTag(), QByteArray());
        EXPECT_FALSE(retriever.setLastModified(validator));
        EXPECT_EQ(retriever.lastModified(), QByteArray());
        // Forgets earlier rounds, so that the count and front() below concern this request alone.
        server.requests.clear();
        EXPECT_TRUE(retrieve(&retriever, server.url(QStringLiteral("/feed.xml"))).success);
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_FALSE(server.requests.front().headers.contains("if-none-match"));
        EXPECT_FALSE(server.requests.front().headers.contains("if-modified-since"));
        EXPECT_FALSE(server.requests.front().headers.contains("x-injected"));
    }
    // The longest one taken, and sent as it is.
    NetworkRetriever retriever;
    // The two quotes bring this to exactly the maximum, which shows that the limit itself is still
    // allowed.
    const QByteArray longest = "\"" + QByteArray(NetworkRetriever::maximumValidatorSize - 2, 'y') + "\"";
    EXPECT_TRUE(retriever.setETag(longest));
    server.requests.clear();
    retrieve(&retriever, server.url(QStringLiteral("/feed.xml")));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), longest);
}

// Spellings that must be equal become equal, and no others. Scheme and host are lowered but the
// path keeps its case; %66 becomes f, while %2F stays, because a decoded slash would split the
// path segment. A port goes when it is the scheme's default: 443 for https, but 80 stays there.
// The fragment is dropped and an empty path becomes "/".
TEST(NormalizedUrl, OneSpellingPerResource)
{
    const struct {
        const char *given;
        const char *normal;
    } cases[] = {
        {"HTTP://Example.ORG/Feed.xml", "http://example.org/Feed.xml"},
        {"http://example.org/%66eed/%7Euser%2Fx", "http://example.org/feed/~user%2Fx"},
        {"http://example.org:80/a?q=1#top", "http://example.org/a?q=1"},
        {"https://example.org:443", "https://example.org/"},
        {"https://example.org:80/", "https://example.org:80/"},
        {"http://example.org:8080/a%20b", "http://example.org:8080/a%20b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        // Compared fully encoded, since the default form of toString() would show %20 as a space
        // and hide whether the escape was kept.
        EXPECT_EQ(normalizedUrl(QUrl(QString::fromLatin1(c.given))).toString(QUrl::FullyEncoded),
            QString::fromLatin1(c.normal));
    }
}

// Each part of an answer that could go on for ever has a bound, and passing it must fail the
// transfer with its own message and close the connection.
TEST_F(NetworkRetrieverTest, EndlessAnswersEndTheTransferAtOnce)
{
    TestServer server;
    const struct {
        const char *name;
        QByteArray head;
        // The first block alone passes the bound in the rows that test one: 65550 bytes of filler
        // headers against 65536, or 2622 interim answers against 8. Those rows thus fail on the
        // bound, well before their 20 s timeout.
        QByteArray unit;
        // In milliseconds. The last row's 300 appears in its message as 0.3 s.
        int timeout;
        int errorCode;
        QString errorString;
    } cases[] = {
        {"HeaderFlood", "HTTP/1.1 200 OK\r\n", "X-Filler: abcdefghijklmnopqrstuvwxyz\r\n", 20000,
            NetworkRetriever::NetworkFailure,
            QStringLiteral("malformed HTTP answer from 127.0.0.1: headers longer than 65536 bytes")},
        {"EndlessStatusLine", "HTTP/1.1 200 ", "OK", 20000, NetworkRetriever::NetworkFailure,
            QStringLiteral("malformed HTTP answer from 127.0.0.1: a status line longer than 8192 bytes")},
        {"EndlessChunkExtension", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10;x=", "y", 20000,
            NetworkRetriever::ContentDecodingFailed,
            QStringLiteral("malformed chunked body: a chunk line longer than 1024 bytes")},
        {"EndlessContinue", "", "HTTP/1.1 100 Continue\r\n\r\n", 20000, NetworkRetriever::NetworkFailure,
            QStringLiteral("malformed HTTP answer from 127.0.0.1: more than 8 interim answers")},
        // Within every bound, the deadline ends it.
        {"EndlessBody", "HTTP/1.1 200 OK\r\n\r\n", "<rss>", 300, NetworkRetriever::TimedOut,
            QStringLiteral("timed out after 0.3 s")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Shared, because the handler stays in the server's routes and can report the disconnect
        // after this round's variables are gone.
        auto gone = std::make_shared<bool>(false);
        server.routes[QStringLiteral("/endless")] = flood(c.head, c.unit, gone);
        NetworkRetriever retriever;
        retriever.setTimeout(c.timeout);
        const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/endless")));
        EXPECT_EQ(result.reports, 1);
        EXPECT_EQ(result.response.errorCode, c.errorCode);
        EXPECT_EQ(result.response.errorString, c.errorString);
        // The connection is closed at once, while the retriever lives on:
        // nothing keeps reading the flood.
        QEventLoop loop;
        // The server notices the disconnect through its own socket events, so the loop must run
        // again after retrieve() has returned. The retriever is still in scope here, so its
        // destructor cannot be what closes the connection.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (*gone)
                loop.quit();
        });
        poll.start(10);
        // Gives up after 10 s and lets the expectation below fail, should the connection stay
        // open.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(*gone);
    }
}

// The answers are written byte for byte, so each row controls its framing exactly. A row yields
// either the complete feed or an error with no data at all, never a partial body.
TEST_F(NetworkRetrieverTest, AnswersReadExactlyOrRefusedWithAReason)
{
    TestServer server;
    // 60 bytes long, which the framing rows rely on: a chunk announced as hexadecimal 40 promises
    // 64 bytes and a Content-Length of 500 promises far more, so both end too early. The row with
    // extensions sends 10 bytes as "a" and the other 50 as "32".
    const QByteArray feed = "<rss version=\"2.0\"><channel><title>t</title></channel></rss>";
    // A gzip stream ends with eight bytes of checksum and size. Cutting six leaves the compressed
    // data whole but the check incomplete, and that must still be refused, with or without a
    // matching Content-Length.
    const QByteArray packed = TestSupport::gzip(feed);
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    // No length is given, so the body runs until the connection closes and whatever follows the
    // gzip stream is part of it.
    const QByteArray gzipped = ok + "Content-Encoding: gzip\r\n\r\n";
    const QString closed = QStringLiteral("connection closed by 127.0.0.1 before the answer was complete");
    const struct {
        const char *name;
        // Where the pieces are cut matters after a gzip stream. A further member starts with the
        // bytes 1f 8b, so a lone 1f decides nothing yet: followed by a space or by the end it is
        // ignored, followed by 8b it starts a member, whose damage then fails the whole answer.
        QList<QByteArray> pieces;
        int errorCode; // 0: success with feed as the body
        QString errorString;
    } cases[] = {
        {"UnaskedNotModified", {"HTTP/1.1 304 Not Modified\r\nETag: \"x\"\r\n\r\n"}, NetworkRetriever::NetworkFailure,
            QStringLiteral("HTTP 304 Not Modified to a request that was not conditional")},
        {"ConflictingLengths", {ok + "Content-Length: 5\r\nContent-Length: 7\r\n\r\n" + feed},
            NetworkRetriever::NetworkFailure, QStringLiteral("conflicting Content-Length headers")},
        {"RepeatedLength",
            {ok + "Content-Length: " + QByteArray::number(feed.size())
                + "\r\nContent-Length: " + QByteArray::number(feed.size()) + "\r\n\r\n" + feed + "ignored"},
            0, QString()},
        {"ShortBody", {ok + "Content-Length: 500\r\n\r\n" + feed}, NetworkRetriever::NetworkFailure, closed},
        {"TruncatedGzip", {gzipped + packed.left(packed.size() - 6)}, NetworkRetriever::ContentDecodingFailed,
            QStringLiteral("compressed body cut short")},
        {"TruncatedGzipByItsLength",
            {ok + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(packed.size() - 6) + "\r\n\r\n"
                + packed.left(packed.size() - 6)},
            NetworkRetriever::ContentDecodingFailed, QStringLiteral("compressed body cut short")},
        {"BadChunkSize", {ok + "Transfer-Encoding: chunked\r\n\r\nzz\r\n" + feed},
            NetworkRetriever::ContentDecodingFailed, QStringLiteral("malformed chunked body: bad chunk size 'zz'")},
        {"ChunkPastItsSize", {ok + "Transfer-Encoding: chunked\r\n\r\n2\r\n" + feed + "\r\n0\r\n\r\n"},
            NetworkRetriever::ContentDecodingFailed,
            QStringLiteral("malformed chunked body: a chunk longer than its size")},
        {"ChunksCutShort", {ok + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + feed.left(10)},
            NetworkRetriever::NetworkFailure, closed},
        {"ChunksWithExtensionsAndTrailers",
            {ok + "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(10, 16) + ";name=value\r\n",
                feed.left(10) + "\r\n" + QByteArray::number(feed.size() - 10, 16) + "\r\n" + feed.mid(10),
                "\r\n0\r\nX-Trailer: 1\r\n\r\n"},
            0, QString()},
        {"ContinueFirst", {"HTTP/1.1 100 Continue\r\n\r\n", ok + "\r\n" + feed}, 0, QString()},
        // After the gzip stream: another member is read, other bytes are
        // ignored, whatever the pieces the body comes in.
        {"GzipMembers", {gzipped + TestSupport::gzip(feed.left(9)) + TestSupport::gzip(feed.mid(9))}, 0, QString()},
        {"GzipTrailingBytesAtOnce", {gzipped + packed + "\x1f trailing"}, 0, QString()},
        {"GzipTrailingBytesOneByOne", {gzipped + packed, "\x1f", " ", "trailing"}, 0, QString()},
        {"GzipTrailingByte", {gzipped + packed, "\x1f"}, 0, QString()},
        {"GzipTrailingZeros", {gzipped + packed + QByteArray(4, '\0')}, 0, QString()},
        {"GzipBrokenSecondMember", {gzipped + packed, "\x1f", "\x8b", "broken"},
            NetworkRetriever::ContentDecodingFailed, QStringLiteral("damaged compressed body")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.routes[QStringLiteral("/answer")] = inPieces(c.pieces);
        NetworkRetriever retriever;
        const Retrieval result = retrieve(&retriever, server.url(QStringLiteral("/answer")));
        EXPECT_EQ(result.reports, 1);
        EXPECT_EQ(result.response.errorCode, c.errorCode);
        EXPECT_EQ(result.response.errorString, c.errorString);
        EXPECT_EQ(result.success, c.errorCode == 0);
        // An error found late, as in a broken second member, must also withhold what was already
        // unpacked.
        EXPECT_EQ(result.data, c.errorCode == 0 ? feed : QByteArray());
    }
}

// Covers the path through a host name lookup; the other retrievals use the numeric address.
TEST_F(NetworkRetrieverTest, NameLookedUpAndEachAddressTried)
{
    // localhost may name ::1 before 127.0.0.1, where alone the server listens.
    TestServer server;
    server.routes[QStringLiteral("/feed.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "", "<rss version=\"2.0\"/>");
    };
    QString url = server.url(QStringLiteral("/feed.xml"));
    // Swaps the host and keeps the port the server listens on.
    url.replace(QLatin1String("127.0.0.1"), QLatin1String("localhost"));
    NetworkRetriever retriever;
    const Retrieval result = retrieve(&retriever, url);
    EXPECT_TRUE(result.success) << result.response.errorString.toStdString();
    EXPECT_EQ(result.data, QByteArray("<rss version=\"2.0\"/>"));
    // An address that refused the connection leaves no request behind, so the server sees exactly
    // one.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(
        server.requests.front().headers.value("host"), url.mid(7, url.indexOf(QLatin1Char('/'), 7) - 7).toLatin1());

    // A retriever deleted while its lookup runs hears nothing of it.
    auto *gone = new NetworkRetriever;
    gone->retrieve(QUrl(url));
    // Deleted before the event loop runs again, so a lookup result delivered as an event would
    // find its retriever gone.
    delete gone;
    QEventLoop loop;
    // Gives a late result 50 ms to arrive. There is nothing to compare: the test passes if
    // handling it does no harm.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

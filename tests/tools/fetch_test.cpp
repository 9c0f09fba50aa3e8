// The rivora tool fetching as a feed reader does: many sources at once, from
// lists, with a cache of validators, against loopback servers of this test.
#include "testsupport.h"
#include "httptestsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora::TestSupport;

namespace {

QByteArray rssFeed(const QByteArray &title)
{
    return "<rss version=\"2.0\"><channel><title>" + title
        + "</title><link>http://example.org/</link><description>d</description>"
          "<item><title>One</title><link>http://example.org/1</link></item></channel></rss>";
}

TestServer::Handler serve(const QByteArray &body, const QByteArray &headers = QByteArray())
{
    return [body, headers](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n" + headers, body);
    };
}

TestServer::Handler redirect(const QByteArray &location)
{
    return [location](QTcpSocket *socket) {
        TestServer::respond(socket, "302 Found", "Location: " + location + "\r\n", "moved\n");
    };
}

// The --jsonl lines by source; each must be one JSON object.
QHash<QString, QJsonObject> linesBySource(const QString &out)
{
    QHash<QString, QJsonObject> lines;
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.insert(document.object().value(QLatin1String("source")).toString(), document.object());
    }
    return lines;
}

// The line of source, as printed.
QString lineOf(const QString &out, const QString &source)
{
    const QString start = QStringLiteral("{\"source\":\"%1\",").arg(source);
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line;
    }
    return QString();
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

class RivoraFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QByteArray(RIVORA_TOOL_PATH).isEmpty())
            GTEST_SKIP() << "the tool is not built";
        ASSERT_TRUE(dir.isValid());
    }

    QTemporaryDir dir;
};

TEST_F(RivoraFetch, FortySourcesWithFailuresMixedIn)
{
    TestServer server;
    QStringList sources;
    QStringList shown;
    for (int i = 1; i <= 34; ++i) {
        const QString path = QStringLiteral("/feed/%1.xml").arg(i);
        server.routes[path] = serve(rssFeed("Feed " + QByteArray::number(i)));
        sources.append(server.url(path));
        // Failures, a redirect and a page between the feeds.
        if (i % 10 == 5)
            sources.append(server.url(QStringLiteral("/missing/%1.xml").arg(i)));
        if (i == 12 || i == 22)
            sources.append(server.url(QStringLiteral("/moved/%1").arg(i)));
        if (i == 30)
            sources.append(server.url(QStringLiteral("/page.html")));
    }
    server.routes[QStringLiteral("/moved/12")] = redirect("/feed/12.xml");
    server.routes[QStringLiteral("/moved/22")] = redirect(server.url(QStringLiteral("/feed/22.xml")).toLatin1());
    server.routes[QStringLiteral("/page.html")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: text/html\r\n",
            "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" title=\"F\" "
            "href=\"/feed/3.xml\"></head><body></body></html>");
    };
    ASSERT_EQ(sources.size(), 40);
    const QString list = writeFile(dir, QStringLiteral("sources.txt"),
        "# my feeds\n\n" + sources.mid(0, 20).join(QLatin1Char('\n')).toUtf8() + "\n   # more\n"
            + sources.mid(20).join(QLatin1String("\r\n")).toUtf8() + "\n");

    const ToolRun jsonl = runTool({QStringLiteral("--jsonl"), QStringLiteral("--sources"), list});
    // The first failing source in the order given is a 404.
    EXPECT_EQ(jsonl.exitCode, 3);
    const QHash<QString, QJsonObject> lines = linesBySource(jsonl.out);
    EXPECT_EQ(lines.size(), 40);
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        const QJsonObject line = lines.value(source);
        if (source.contains(QLatin1String("/missing/"))) {
            EXPECT_EQ(lineOf(jsonl.out, source),
                QStringLiteral("{\"source\":\"%1\",\"outcome\":\"RetrieverError\","
                               "\"error\":\"HTTP 404 Not Found\",\"discovered\":null,"
                               "\"feed\":null,\"warnings\":[],\"http\":{\"status\":404,\"etag\":null,"
                               "\"lastModified\":null,\"maxAge\":null,\"retryAfter\":null}}")
                    .arg(source));
            continue;
        }
        shown.append(source);
        EXPECT_EQ(line.value(QLatin1String("outcome")).toString(), QStringLiteral("Success"));
        EXPECT_TRUE(line.value(QLatin1String("error")).isNull());
        EXPECT_EQ(line.value(QLatin1String("http")).toObject().value(QLatin1String("status")).toInt(), 200);
        const QString title = line.value(QLatin1String("feed")).toObject().value(QLatin1String("title")).toString();
        if (source.endsWith(QLatin1String("/page.html"))) {
            EXPECT_EQ(line.value(QLatin1String("discovered")).toString(), server.url(QStringLiteral("/feed/3.xml")));
            EXPECT_EQ(title, QStringLiteral("Feed 3"));
        } else {
            EXPECT_TRUE(line.value(QLatin1String("discovered")).isNull());
            EXPECT_EQ(
                title, QStringLiteral("Feed ") + source.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
        }
    }

    // Without --jsonl: each summary headed by its source, in the order given.
    const ToolRun summaries = runTool({QStringLiteral("--summary"), QStringLiteral("--sources"), list});
    EXPECT_EQ(summaries.exitCode, 3);
    QStringList headed;
    for (const QString &line : summaries.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("==> ")))
            headed.append(line.mid(4, line.size() - 8));
    }
    EXPECT_EQ(headed, shown);
    EXPECT_TRUE(summaries.err.startsWith(QStringLiteral("rivora: RetrieverError: %1: HTTP 404 Not Found\n")
                                             .arg(server.url(QStringLiteral("/missing/5.xml")))))
        << summaries.err.toStdString();
    for (const char *row : {"\nsources                       40\n", "\nshown                         37\n",
             "\nnot modified                   0\n", "\nfailed                         3\n",
             "\n  RetrieverError               3\n", "\nitems                         37\n"})
        EXPECT_TRUE(summaries.err.contains(QLatin1String(row))) << row;
}

TEST_F(RivoraFetch, OpmlOutlinesAtAnyDepth)
{
    TestServer server;
    for (const char *name : {"a", "b", "c"})
        server.routes[QStringLiteral("/%1.xml").arg(QLatin1String(name))] = serve(rssFeed(name));
    const QByteArray opml = "<?xml version=\"1.0\"?>\n<opml version=\"2.0\"><head><title>Subscriptions</title></head>"
                            "<body><outline text=\"News & Views\"><outline text=\"World\">"
                            "<outline text=\"A\" type=\"rss\" xmlUrl=\""
        + server.url(QStringLiteral("/a.xml")).toUtf8() + "\"/><outline text=\"Deeper\"><outline text=\"B\" xmlUrl=\" "
        + server.url(QStringLiteral("/b.xml")).toUtf8() + " \"/></outline></outline><outline text=\"C\" xmlUrl=\""
        + server.url(QStringLiteral("/c.xml")).toUtf8() + "\"/></outline><outline text=\"A again\" xmlUrl=\""
        + server.url(QStringLiteral("/a.xml")).toUtf8()
        + "\"/><outline text=\"Local\" xmlUrl=\"file:///etc/passwd\"/><outline text=\"Folder\"/></body></opml>\n";
    const QString path = writeFile(dir, QStringLiteral("subscriptions.opml"), opml);

    const ToolRun run = runTool({QStringLiteral("--jsonl"), QStringLiteral("--opml"), path});
    EXPECT_EQ(run.exitCode, 0);
    const QHash<QString, QJsonObject> lines = linesBySource(run.out);
    EXPECT_EQ(lines.size(), 3);
    for (const char *name : {"a", "b", "c"}) {
        const QJsonObject line = lines.value(server.url(QStringLiteral("/%1.xml").arg(QLatin1String(name))));
        EXPECT_EQ(
            line.value(QLatin1String("feed")).toObject().value(QLatin1String("title")).toString(), QLatin1String(name));
    }
    // The bare & is repaired as in a feed; the local outline is skipped,
    // not fetched; both are said.
    EXPECT_TRUE(run.err.startsWith(
        QStringLiteral("rivora: warning: %1: line 2, column 88: escaped a '&' that starts no reference\n"
                       "rivora: warning: %1: skipping an outline: only http:// and https:// URLs are read, not "
                       "'file:///etc/passwd'\n")
            .arg(path)))
        << run.err.toStdString();
    QStringList paths = server.paths;
    paths.sort();
    EXPECT_EQ(paths, QStringList({QStringLiteral("/a.xml"), QStringLiteral("/b.xml"), QStringLiteral("/c.xml")}));

    // Without recovery the bare & refuses the list.
    const ToolRun strict = runTool({QStringLiteral("--strict"), QStringLiteral("--opml"), path});
    EXPECT_EQ(strict.exitCode, 2);
    EXPECT_TRUE(strict.err.startsWith(QStringLiteral("rivora: --opml %1: not an OPML document: line 2").arg(path)))
        << strict.err.toStdString();

    // A source list: a line that is not UTF-8 is read as windows-1252.
    const QString list = writeFile(
        dir, QStringLiteral("sources.txt"), "# caf\xe9 feeds\n" + server.url(QStringLiteral("/a.xml")).toUtf8() + "\n");
    const ToolRun listed = runTool({QStringLiteral("--jsonl"), QStringLiteral("--sources"), list});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(linesBySource(listed.out).size(), 1);
    EXPECT_TRUE(listed.err.startsWith(
        QStringLiteral("rivora: warning: %1: line 1: not UTF-8, read as windows-1252\n").arg(list)))
        << listed.err.toStdString();

    // A file that is not OPML is a usage error.
    const QString feed = writeFile(dir, QStringLiteral("feed.xml"), rssFeed("x"));
    const ToolRun notOpml = runTool({QStringLiteral("--opml"), feed});
    EXPECT_EQ(notOpml.exitCode, 2);
    EXPECT_EQ(notOpml.err,
        QStringLiteral("rivora: --opml %1: not an OPML document: the root element is <rss>\n"
                       "rivora: try 'rivora --help'\n")
            .arg(feed));
}

class RivoraFetchCache : public RivoraFetch
{
protected:
    void SetUp() override
    {
        RivoraFetch::SetUp();
        cacheDir = dir.filePath(QStringLiteral("cache/sub"));
        server.routes[QStringLiteral("/cached.xml")] = [this](QTcpSocket *socket) {
            if (server.requests.back().headers.value("if-none-match") == "\"v1\"") {
                TestServer::respond(
                    socket, "304 Not Modified", "ETag: \"v1\"\r\nCache-Control: max-age=600\r\n", "", false);
                return;
            }
            TestServer::respond(socket, "200 OK",
                "Content-Type: application/rss+xml\r\nETag: \"v1\"\r\n"
                "Last-Modified: Wed, 23 Dec 2026 10:00:00 GMT\r\nCache-Control: public, max-age=300\r\n",
                rssFeed("Cached"));
        };
        server.routes[QStringLiteral("/busy.xml")] = [](QTcpSocket *socket) {
            TestServer::respond(socket, "503 Service Unavailable", "Retry-After: 120\r\n", "busy\n");
        };
        server.routes[QStringLiteral("/limited.xml")] = [](QTcpSocket *socket) {
            TestServer::respond(
                socket, "429 Too Many Requests", "Retry-After: Fri, 31 Dec 2100 23:59:59 GMT\r\n", "slow down\n");
        };
    }

    ToolRun fetch(const QStringList &arguments)
    {
        return runTool(QStringList{QStringLiteral("--cache"), cacheDir} + arguments);
    }

    TestServer server;
    QString cacheDir;
};

TEST_F(RivoraFetchCache, SecondRunAsksConditionallyAndDefersWhereAskedTo)
{
    const QString cached = server.url(QStringLiteral("/cached.xml"));
    const QString busy = server.url(QStringLiteral("/busy.xml"));
    const QString limited = server.url(QStringLiteral("/limited.xml"));
    const ToolRun first = fetch({QStringLiteral("--jsonl"), cached, busy, limited});
    EXPECT_EQ(first.exitCode, 3);
    const QHash<QString, QJsonObject> firstLines = linesBySource(first.out);
    EXPECT_EQ(
        QJsonDocument(firstLines.value(cached).value(QLatin1String("http")).toObject()).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"etag":"\"v1\"","lastModified":"Wed, 23 Dec 2026 10:00:00 GMT","maxAge":300,"retryAfter":null,"status":200})"));
    EXPECT_EQ(firstLines.value(cached).value(QLatin1String("outcome")).toString(), QStringLiteral("Success"));
    EXPECT_EQ(lineOf(first.out, busy),
        QStringLiteral("{\"source\":\"%1\",\"outcome\":\"RetrieverError\",\"error\":\"HTTP 503 Service "
                       "Unavailable\",\"discovered\":null,\"feed\":null,\"warnings\":[],"
                       "\"http\":{\"status\":503,\"etag\":null,\"lastModified\":null,\"maxAge\":null,"
                       "\"retryAfter\":120}}")
            .arg(busy));
    EXPECT_EQ(firstLines.value(limited).value(QLatin1String("http")).toObject().value(QLatin1String("retryAfter")),
        QJsonValue(QStringLiteral("Fri, 31 Dec 2100 23:59:59 GMT")));
    EXPECT_TRUE(server.requests.front().headers.value("if-none-match").isNull());

    server.requests.clear();
    const ToolRun second = fetch({QStringLiteral("--jsonl"), cached, busy, limited});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(lineOf(second.out, cached),
        QStringLiteral("{\"source\":\"%1\",\"outcome\":\"NotModified\",\"error\":null,\"discovered\":null,"
                       "\"feed\":null,\"warnings\":[],\"http\":{\"status\":304,\"etag\":\"\\\"v1\\\"\","
                       "\"lastModified\":\"Wed, 23 Dec 2026 10:00:00 GMT\",\"maxAge\":600,\"retryAfter\":null}}")
            .arg(cached));
    const QHash<QString, QJsonObject> secondLines = linesBySource(second.out);
    for (const QString &deferred : {busy, limited}) {
        EXPECT_EQ(secondLines.value(deferred).value(QLatin1String("outcome")).toString(), QStringLiteral("Deferred"));
        EXPECT_TRUE(secondLines.value(deferred).value(QLatin1String("http")).isNull());
    }
    EXPECT_TRUE(secondLines.value(limited)
                    .value(QLatin1String("error"))
                    .toString()
                    .startsWith(QLatin1String("deferred until 2100-12-31T23:59:59Z")));
    // Only the cached feed was asked for, with the validators of its copy.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().path, QStringLiteral("/cached.xml"));
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), QByteArray("\"v1\""));
    EXPECT_EQ(server.requests.front().headers.value("if-modified-since"), QByteArray("Wed, 23 Dec 2026 10:00:00 GMT"));

    // The same without --jsonl.
    const ToolRun summary = fetch({cached});
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_EQ(summary.out, QStringLiteral(""));
    EXPECT_EQ(summary.err, QStringLiteral("rivora: %1: not modified\n").arg(cached));
    // Under cron (--quiet, standard error no terminal) a run where nothing
    // failed prints nothing at all.
    const ToolRun cron = fetch({QStringLiteral("--quiet"), cached, busy, limited});
    EXPECT_EQ(cron.exitCode, 0);
    EXPECT_EQ(cron.out, QStringLiteral(""));
    EXPECT_EQ(cron.err, QStringLiteral(""));
}

TEST_F(RivoraFetchCache, SpellingsOfOneUrlAreFetchedOnceAndShareTheirEntry)
{
    const QString plain = server.url(QStringLiteral("/cached.xml"));
    QString shouted = plain;
    shouted.replace(QLatin1String("http://"), QLatin1String("HTTP://"));
    const QString encoded = server.url(QStringLiteral("/%63ached.xml#top"));
    const ToolRun first = fetch({QStringLiteral("--jsonl"), shouted, encoded, plain});
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The first spelling given names the source.
    EXPECT_EQ(linesBySource(first.out).keys(), QStringList({shouted}));
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().path, QStringLiteral("/cached.xml"));

    // Another spelling finds the copy of the first.
    const ToolRun second = fetch({QStringLiteral("--jsonl"), encoded});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(linesBySource(second.out).value(encoded).value(QLatin1String("outcome")).toString(),
        QStringLiteral("NotModified"));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests.back().headers.value("if-none-match"), QByteArray("\"v1\""));
}

TEST_F(RivoraFetchCache, DamagedEntryIsIgnoredWithAWarning)
{
    const QString cached = server.url(QStringLiteral("/cached.xml"));
    ASSERT_EQ(fetch({cached}).exitCode, 0);
    const QStringList entries = QDir(cacheDir).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    const QString entry = QDir(cacheDir).filePath(entries.front());
    const struct {
        const char *name;
        QByteArray bytes;
    } damages[] = {
        {"Truncated", "{\"url\":\"" + cached.toUtf8() + "\",\"etag\":\"\\\"v"},
        {"NotAnObject", "[1, 2]"},
        {"OtherUrl", "{\"url\":\"http://example.org/\",\"etag\":\"\\\"v1\\\"\"}"},
        {"NumberForText", "{\"url\":\"" + cached.toUtf8() + "\",\"etag\":1}"},
        {"Binary", QByteArray("\0\x01\x02", 3)},
    };
    for (const auto &damage : damages) {
        SCOPED_TRACE(damage.name);
        {
            QFile file(entry);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damage.bytes);
        }
        server.requests.clear();
        const ToolRun run = fetch({cached});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.startsWith(QLatin1String("Format: rss2\nTitle: Cached\n")));
        EXPECT_EQ(
            run.err, QStringLiteral("rivora: warning: %1: ignoring the damaged cache entry %2\n").arg(cached, entry));
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_FALSE(server.requests.front().headers.contains("if-none-match"));
        // The entry was written anew, and is used.
        const ToolRun again = fetch({QStringLiteral("--jsonl"), cached});
        EXPECT_EQ(linesBySource(again.out).value(cached).value(QLatin1String("outcome")).toString(),
            QStringLiteral("NotModified"));
    }
}

// Counts the transfers a set of servers is serving at once, in all and per
// host; each answer comes after a delay, so that the tool must keep several
// open to get on.
struct Concurrency {
    int now = 0;
    int most = 0;
    QHash<QString, int> hostNow;
    QHash<QString, int> hostMost;

    TestServer::Handler slowFeed(TestServer *server)
    {
        return [this, server](QTcpSocket *socket) {
            const QString host = server->requests.back().host;
            most = qMax(most, ++now);
            hostMost[host] = qMax(hostMost.value(host), ++hostNow[host]);
            QTimer::singleShot(300, [this, host, socket = QPointer<QTcpSocket>(socket)] {
                --now;
                --hostNow[host];
                if (socket)
                    TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n", rssFeed("Slow"));
            });
        };
    }
};

TEST_F(RivoraFetch, TransfersAtOnceInAllAndPerHost)
{
    Concurrency counts;
    std::vector<std::unique_ptr<TestServer>> servers;
    QStringList sources;
    for (int i = 2; i <= 11; ++i) {
        servers.emplace_back(new TestServer(QHostAddress(QStringLiteral("127.0.0.%1").arg(i))));
        TestServer *server = servers.back().get();
        for (int n = 1; n <= 6; ++n)
            server->routes[QStringLiteral("/slow/%1.xml").arg(n)] = counts.slowFeed(server);
        sources << server->url(QStringLiteral("/slow/1.xml")) << server->url(QStringLiteral("/slow/2.xml"));
    }
    const ToolRun run =
        runTool(QStringList{QStringLiteral("--jsonl"), QStringLiteral("--jobs"), QStringLiteral("10")} + sources);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(linesBySource(run.out).size(), 20);
    EXPECT_EQ(counts.most, 10);
    EXPECT_EQ(counts.hostMost.size(), 10);
    for (auto host = counts.hostMost.cbegin(); host != counts.hostMost.cend(); ++host)
        EXPECT_EQ(host.value(), 2) << host.key().toStdString();

    // Six sources of one host: never more than two at once, --jobs or not.
    counts = Concurrency();
    QStringList oneHost;
    for (int n = 1; n <= 6; ++n)
        oneHost << servers.front()->url(QStringLiteral("/slow/%1.xml").arg(n));
    const ToolRun sameHost =
        runTool(QStringList{QStringLiteral("--jsonl"), QStringLiteral("--jobs"), QStringLiteral("10")} + oneHost);
    EXPECT_EQ(sameHost.exitCode, 0);
    EXPECT_EQ(linesBySource(sameHost.out).size(), 6);
    EXPECT_EQ(counts.most, 2);
}

TEST_F(RivoraFetch, CompressedBombAndEndlessBodyStopAtTheLimit)
{
    TestServer server;
    const QByteArray feed = rssFeed("Compressed");
    server.routes[QStringLiteral("/feed.gz")] = serve(gzip(feed), "Content-Encoding: gzip\r\n");
    server.routes[QStringLiteral("/feed.deflate")] = serve(gzip(feed, 15), "Content-Encoding: deflate\r\n");
    // 64 MiB of spaces in 64 kB.
    server.routes[QStringLiteral("/bomb")] = serve(gzip(QByteArray(64 << 20, ' ')), "Content-Encoding: gzip\r\n");
    server.routes[QStringLiteral("/endless")] = [](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nTransfer-Encoding: chunked\r\n\r\n");
        const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, ' ') + "\r\n";
        const auto more = [socket, chunk] {
            if (socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    };
    for (const char *path : {"/feed.gz", "/feed.deflate"}) {
        const ToolRun run = runTool({server.url(QLatin1String(path))});
        EXPECT_EQ(run.exitCode, 0) << path;
        EXPECT_TRUE(run.out.startsWith(QLatin1String("Format: rss2\nTitle: Compressed\n"))) << path;
    }
    for (const char *path : {"/bomb", "/endless"}) {
        SCOPED_TRACE(path);
        const QString url = server.url(QLatin1String(path));
        const ToolRun run = runTool({QStringLiteral("--max-bytes"), QStringLiteral("1000000"), url});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, QStringLiteral(""));
        EXPECT_EQ(
            run.err, QStringLiteral("rivora: RetrieverError: %1: larger than the limit of 1000000 bytes\n").arg(url));
    }
}

TEST_F(RivoraFetch, ContentTypeCharsetReadsTheBytes)
{
    TestServer server;
    // Latin-1 without an XML declaration, which would otherwise read as UTF-8.
    const QByteArray latin1 = rssFeed("Caf\xe9 M\xfcller");
    server.routes[QStringLiteral("/latin1.xml")] = [latin1](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml; charset=\"ISO-8859-1\"\r\n", latin1);
    };
    const ToolRun run = runTool({QStringLiteral("--json"), server.url(QStringLiteral("/latin1.xml"))});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).object().value(QLatin1String("title")).toString(),
        QString::fromUtf8("Caf\xc3\xa9 M\xc3\xbcller"));
}

} // namespace

// The rivora tool fetching as a feed reader does: many sources at once, from
// lists, with a cache of validators, against loopback servers of this test.
#include "testsupport.h"
#include "httptestsupport.h"

#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Rivora::TestSupport;

namespace {

// The title goes in as raw bytes and is not escaped, so it must already be valid XML text. No XML
// declaration is written, which leaves the encoding to the Content-Type header;
// ContentTypeCharsetReadsTheBytes depends on that when it passes Latin-1 bytes. The feed has
// exactly one item, so item totals equal feed totals.
QByteArray rssFeed(const QByteArray &title)
{
    return "<rss version=\"2.0\"><channel><title>" + title
        + "</title><link>http://example.org/</link><description>d</description>"
          "<item><title>One</title><link>http://example.org/1</link></item></channel></rss>";
}

// Builds a route handler that answers 200 with a fixed body. Extra headers are appended after
// Content-Type, so each one passed in must end with its own CRLF.
TestServer::Handler serve(const QByteArray &body, const QByteArray &headers = QByteArray())
{
    // Body and headers are captured by value because the handler runs later, from the event loop,
    // when the caller's temporaries are gone.
    return [body, headers](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n" + headers, body);
    };
}

// The status is 302, a temporary move, so the tool is expected to follow it without reporting a
// new address; the permanent case in MovedFeedsAreReportedAndExported writes its own 301. The
// location may be a path or a whole URL.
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
        // The hash keeps one object per source: a second line for the same source would replace
        // the first. A size check on the result therefore counts distinct sources, not printed
        // lines.
        lines.insert(document.object().value(QLatin1String("source")).toString(), document.object());
    }
    return lines;
}

// The line of source, as printed.
QString lineOf(const QString &out, const QString &source)
{
    // Matches the printed text, not parsed JSON, because QJsonObject sorts its keys and would hide
    // the order in which the tool wrote them. It relies on "source" being the first key and on a
    // URL that needs no JSON escapes.
    const QString start = QStringLiteral("{\"source\":\"%1\",").arg(source);
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(start))
            return line;
    }
    // With no such line the result is a null string, so a comparison with the expected line fails
    // and prints both.
    return QString();
}

// A line with its "nextFetch" instant, which depends on the clock, as "T".
QString withoutInstant(QString line)
{
    // The pattern needs a quoted value, so "nextFetch":null stays as it is and a missing instant
    // still shows up as a difference.
    return line.replace(
        QRegularExpression(QStringLiteral("\"nextFetch\":\"[^\"]*\"")), QStringLiteral("\"nextFetch\":\"T\""));
}

// Returns the full path for use as a tool argument. The QFile closes and flushes when the function
// returns, so a tool started afterwards reads the whole content.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // EXPECT and not ASSERT: a GoogleTest ASSERT returns without a value, which a function
    // returning QString cannot do.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

// Gives each test a temporary folder of its own and skips the test where there is no tool to run.
// The tests start their servers themselves; RivoraFetchCache adds one for its tests.
class RivoraFetch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The path is a string macro set by the build. A skip or a failed ASSERT in SetUp() keeps
        // the test body from running, so the bodies need not check again.
        if (QByteArray(RIVORA_TOOL_PATH).isEmpty())
            GTEST_SKIP() << "the tool is not built";
        ASSERT_TRUE(dir.isValid());
    }

    // GoogleTest makes a new fixture object per test, and QTemporaryDir deletes its folder when
    // destroyed, so no files pass from one test to the next.
    QTemporaryDir dir;
};

// Mixes successes, 404s, redirects and a page that points to a feed in one list, then checks that
// each source gets its own result and that the order given survives parallel fetching.
TEST_F(RivoraFetch, FortySourcesWithFailuresMixedIn)
{
    TestServer server;
    QStringList sources;
    QStringList shown;
    // The loop yields 34 feeds, 3 missing paths (after 5, 15 and 25), 2 redirects (after 12 and
    // 22) and 1 page (after 30): 40 sources, of which 37 can be shown. The totals expected further
    // down come from these numbers.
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
    // One redirect gives a bare path and the next an absolute URL, so both forms of Location are
    // followed.
    server.routes[QStringLiteral("/moved/12")] = redirect("/feed/12.xml");
    server.routes[QStringLiteral("/moved/22")] = redirect(server.url(QStringLiteral("/feed/22.xml")).toLatin1());
    // An HTML page in place of a feed: the tool has to find the alternate link in it and read
    // /feed/3.xml, which it then reports as "discovered" in absolute form.
    server.routes[QStringLiteral("/page.html")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: text/html\r\n",
            "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" title=\"F\" "
            "href=\"/feed/3.xml\"></head><body></body></html>");
    };
    ASSERT_EQ(sources.size(), 40);
    // The list also exercises its own syntax: comments, one of them indented, a blank line, and LF
    // endings for the first twenty sources but CRLF for the rest. A carriage return left on a URL
    // would make that source fail.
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
        // The whole line is compared for the failing sources, which pins the key order and the
        // nulls that a parsed object would not show. They skip the rest of the loop and so stay
        // out of shown.
        if (source.contains(QLatin1String("/missing/"))) {
            EXPECT_EQ(lineOf(jsonl.out, source),
                QStringLiteral("{\"source\":\"%1\",\"outcome\":\"RetrieverError\","
                               "\"error\":\"HTTP 404 Not Found\",\"discovered\":null,"
                               "\"feed\":null,\"warnings\":[],\"http\":{\"status\":404,\"etag\":null,"
                               "\"lastModified\":null,\"maxAge\":null,\"retryAfter\":null},\"nextFetch\":null,"
                               "\"movedTo\":null}")
                    .arg(source));
            continue;
        }
        // Filled in the order of sources, so that shown can be compared with the headings of the
        // summary run below.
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
            // The number comes from the last path segment up to its dot: /feed/7.xml gives
            // "7.xml", then "7"; /moved/12 has no dot and gives "12". A redirected source must
            // therefore carry the title of its target.
            EXPECT_EQ(
                title, QStringLiteral("Feed ") + source.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
        }
    }

    // Without --jsonl: each summary headed by its source, in the order given.
    const ToolRun summaries = runTool({QStringLiteral("--summary"), QStringLiteral("--sources"), list});
    EXPECT_EQ(summaries.exitCode, 3);
    QStringList headed;
    for (const QString &line : summaries.out.split(QLatin1Char('\n'))) {
        // A heading has four characters on either side of the source, the leading "==> " and an
        // ending of the same length. Hence mid() starts at 4 and takes the size less 8.
        if (line.startsWith(QLatin1String("==> ")))
            headed.append(line.mid(4, line.size() - 8));
    }
    EXPECT_EQ(headed, shown);
    // Messages follow the order of the list too, so the first one names /missing/5.xml whichever
    // transfer ended first.
    EXPECT_TRUE(summaries.err.startsWith(QStringLiteral("rivora: RetrieverError: %1: HTTP 404 Not Found\n")
                                             .arg(server.url(QStringLiteral("/missing/5.xml")))))
        << summaries.err.toStdString();
    // The rows must add up: 37 shown, 0 not modified and 3 failed make 40, and 37 feeds of one
    // item each make 37 items. The newlines around each row make it match as a whole line, padding
    // included.
    for (const char *row : {"\nsources                       40\n", "\nshown                         37\n",
             "\nnot modified                   0\n", "\nfailed                         3\n",
             "\n  RetrieverError               3\n", "\nitems                         37\n"})
        EXPECT_TRUE(summaries.err.contains(QLatin1String(row))) << row;
}

// Covers what the tool accepts as a list: nested OPML, its repair and its refusal, plain lists in
// another encoding, and a file that is no list at all.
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
    // Three and not four: the second outline for /a.xml is the same source and adds no line.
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
    // Transfers run in parallel, so the order of arrival is not fixed and the paths are sorted
    // first. The exact comparison also shows that /a.xml was requested once although two outlines
    // name it.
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
    // The byte that is not UTF-8 stands in a comment line, yet the warning is still given, and the
    // source on the following line is fetched as usual.
    const ToolRun listed = runTool({QStringLiteral("--jsonl"), QStringLiteral("--sources"), list});
    EXPECT_EQ(listed.exitCode, 0);
    EXPECT_EQ(linesBySource(listed.out).size(), 1);
    EXPECT_TRUE(listed.err.startsWith(
        QStringLiteral("rivora: warning: %1: line 1: not UTF-8, read as windows-1252\n").arg(list)))
        << listed.err.toStdString();

    // A file that is not OPML is a usage error.
    const QString feed = writeFile(dir, QStringLiteral("feed.xml"), rssFeed("x"));
    // The feed is well-formed XML, so it is the root element that gets it refused. A list that
    // cannot be used ends the run with 2, while a failed fetch gives 3.
    const ToolRun notOpml = runTool({QStringLiteral("--opml"), feed});
    EXPECT_EQ(notOpml.exitCode, 2);
    EXPECT_EQ(notOpml.err,
        QStringLiteral("rivora: --opml %1: not an OPML document: the root element is <rss>\n"
                       "rivora: try 'rivora --help'\n")
            .arg(feed));
}

// Adds a cache folder and a server whose answers bear on the next run: validators for a
// conditional request and two forms of Retry-After. State lives in cacheDir between the runs of
// one test, so the order of the fetches matters.
class RivoraFetchCache : public RivoraFetch
{
protected:
    void SetUp() override
    {
        // A skip in the base returns from the base function alone, so the lines below still run;
        // the test body does not.
        RivoraFetch::SetUp();
        // Neither level of this path exists yet. Tests that start with a fetch leave its creation
        // to the tool; those that plant files make it themselves.
        cacheDir = dir.filePath(QStringLiteral("cache/sub"));
        server.routes[QStringLiteral("/cached.xml")] = [this](QTcpSocket *socket) {
            // The handler answers at once, so the last request recorded is its own. A handler that
            // answered later would have to read this before waiting.
            if (server.requests.back().headers.value("if-none-match") == "\"v1\"") {
                // The 304 has a different max-age (600 against 300) and no Last-Modified. A second
                // run must thus take the new max-age and keep the stored date. No body or
                // Content-Length is sent.
                TestServer::respond(
                    socket, "304 Not Modified", "ETag: \"v1\"\r\nCache-Control: max-age=600\r\n", "", false);
                return;
            }
            TestServer::respond(socket, "200 OK",
                "Content-Type: application/rss+xml\r\nETag: \"v1\"\r\n"
                "Last-Modified: Wed, 23 Dec 2026 10:00:00 GMT\r\nCache-Control: public, max-age=300\r\n",
                rssFeed("Cached"));
        };
        // Retry-After comes in both its forms: seconds here, a date in the next route.
        server.routes[QStringLiteral("/busy.xml")] = [](QTcpSocket *socket) {
            TestServer::respond(socket, "503 Service Unavailable", "Retry-After: 120\r\n", "busy\n");
        };
        server.routes[QStringLiteral("/limited.xml")] = [](QTcpSocket *socket) {
            TestServer::respond(
                socket, "429 Too Many Requests", "Retry-After: Fri, 31 Dec 9999 23:59:59 GMT\r\n", "slow down\n");
        };
    }

    // Every fetch of a test shares one cache folder through this helper. Runs that need other
    // arguments around --cache, or none, call runTool() directly.
    ToolRun fetch(const QStringList &arguments)
    {
        return runTool(QStringList{QStringLiteral("--cache"), cacheDir} + arguments);
    }

    TestServer server;
    QString cacheDir;
};

// The first run fills the cache, the second must use it: a conditional request for the cached
// feed, no request at all for the two sources that asked to wait.
TEST_F(RivoraFetchCache, SecondRunAsksConditionallyAndDefersWhereAskedTo)
{
    const QString cached = server.url(QStringLiteral("/cached.xml"));
    const QString busy = server.url(QStringLiteral("/busy.xml"));
    const QString limited = server.url(QStringLiteral("/limited.xml"));
    const ToolRun first = fetch({QStringLiteral("--jsonl"), cached, busy, limited});
    // The cached feed succeeds, so the code comes from the 503 of the second source.
    EXPECT_EQ(first.exitCode, 3);
    const QHash<QString, QJsonObject> firstLines = linesBySource(first.out);
    // Serializing a QJsonObject sorts the keys, so "status" comes last here although the tool
    // prints it first; the printed order is checked through lineOf().
    EXPECT_EQ(
        QJsonDocument(firstLines.value(cached).value(QLatin1String("http")).toObject()).toJson(QJsonDocument::Compact),
        QByteArray(
            R"({"etag":"\"v1\"","lastModified":"Wed, 23 Dec 2026 10:00:00 GMT","maxAge":300,"retryAfter":null,"status":200})"));
    EXPECT_EQ(firstLines.value(cached).value(QLatin1String("outcome")).toString(), QStringLiteral("Success"));
    EXPECT_EQ(withoutInstant(lineOf(first.out, busy)),
        QStringLiteral("{\"source\":\"%1\",\"outcome\":\"RetrieverError\",\"error\":\"HTTP 503 Service "
                       "Unavailable\",\"discovered\":null,\"feed\":null,\"warnings\":[],"
                       "\"http\":{\"status\":503,\"etag\":null,\"lastModified\":null,\"maxAge\":null,"
                       "\"retryAfter\":120},\"nextFetch\":\"T\",\"movedTo\":null}")
            .arg(busy));
    EXPECT_EQ(firstLines.value(limited).value(QLatin1String("http")).toObject().value(QLatin1String("retryAfter")),
        QJsonValue(QStringLiteral("Fri, 31 Dec 9999 23:59:59 GMT")));
    // QMap gives a null QByteArray for a header that was not sent. It does not matter which of the
    // three requests came first, since with an empty cache none can carry a validator.
    EXPECT_TRUE(server.requests.front().headers.value("if-none-match").isNull());

    // Cleared so that the request count below covers the second run alone.
    server.requests.clear();
    const ToolRun second = fetch({QStringLiteral("--jsonl"), cached, busy, limited});
    // A deferred source does not count as a failure, so the run ends with 0 although two sources
    // were not read.
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(withoutInstant(lineOf(second.out, cached)),
        QStringLiteral("{\"source\":\"%1\",\"outcome\":\"NotModified\",\"error\":null,\"discovered\":null,"
                       "\"feed\":null,\"warnings\":[],\"http\":{\"status\":304,\"etag\":\"\\\"v1\\\"\","
                       "\"lastModified\":\"Wed, 23 Dec 2026 10:00:00 GMT\",\"maxAge\":600,\"retryAfter\":null},"
                       "\"nextFetch\":\"T\",\"movedTo\":null}")
            .arg(cached));
    const QHash<QString, QJsonObject> secondLines = linesBySource(second.out);
    for (const QString &deferred : {busy, limited}) {
        EXPECT_EQ(secondLines.value(deferred).value(QLatin1String("outcome")).toString(), QStringLiteral("Deferred"));
        EXPECT_TRUE(secondLines.value(deferred).value(QLatin1String("http")).isNull());
    }
    // A Retry-After far ahead (beyond where a 32-bit date wraps) holds for
    // seven days at most.
    const QString until = secondLines.value(limited).value(QLatin1String("error")).toString();
    ASSERT_TRUE(until.startsWith(QLatin1String("deferred until "))) << until.toStdString();
    // "deferred until " takes 15 characters and an instant such as 2026-01-02T03:04:05Z takes 20,
    // hence mid(15, 20).
    const QDateTime deferredUntil = QDateTime::fromString(until.mid(15, 20), Qt::ISODate);
    // Taken after both runs, so a limit of seven days counted from an earlier moment cannot lie
    // beyond it. The lower bound allows ten minutes for the runs themselves.
    const QDateTime week = QDateTime::currentDateTimeUtc().addDays(7);
    EXPECT_LE(deferredUntil, week);
    EXPECT_GT(deferredUntil, week.addSecs(-600));
    // Only the cached feed was asked for, with the validators of its copy.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().path, QStringLiteral("/cached.xml"));
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), QByteArray("\"v1\""));
    EXPECT_EQ(server.requests.front().headers.value("if-modified-since"), QByteArray("Wed, 23 Dec 2026 10:00:00 GMT"));

    // The same without --jsonl.
    const ToolRun summary = fetch({cached});
    // The entry's max-age of 600 has not passed, but without --due that does not hold back a
    // request, so the tool asks and gets another 304.
    EXPECT_EQ(summary.exitCode, 0);
    EXPECT_EQ(summary.out, QStringLiteral(""));
    EXPECT_EQ(summary.err, QStringLiteral("rivora: %1: not modified\n").arg(cached));
    // Under cron (--quiet, standard error no terminal) a run where nothing
    // failed prints nothing at all.
    const ToolRun cron = fetch({QStringLiteral("--quiet"), cached, busy, limited});
    EXPECT_EQ(cron.exitCode, 0);
    EXPECT_EQ(cron.out, QStringLiteral(""));
    EXPECT_EQ(cron.err, QStringLiteral(""));
    // The folder was made for the tool's user alone.
    struct stat status;
    ASSERT_EQ(::stat(QFile::encodeName(cacheDir).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(RivoraFetchCache, ValidatorOverOneKilobyteIsNeitherStoredNorSent)
{
    // With its quotes the tag is 2002 bytes, well over the limit.
    const QByteArray tag = "\"" + QByteArray(2000, 'x') + "\"";
    server.routes[QStringLiteral("/long.xml")] = serve(rssFeed("Long"), "ETag: " + tag + "\r\n");
    const QString url = server.url(QStringLiteral("/long.xml"));
    EXPECT_EQ(fetch({url}).exitCode, 0);
    server.requests.clear();
    const ToolRun second = fetch({url});
    EXPECT_EQ(second.exitCode, 0);
    // Silence is part of the check: nothing warns about the dropped tag, and a cached copy would
    // have printed "not modified" here.
    EXPECT_EQ(second.err, QString());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_FALSE(server.requests.front().headers.contains("if-none-match"));
}

// Varies the case of the scheme, an escaped letter and a fragment. The tool must see one resource
// for its requests and its cache, yet report it in the spelling it was given.
TEST_F(RivoraFetchCache, SpellingsOfOneUrlAreFetchedOnceAndShareTheirEntry)
{
    const QString plain = server.url(QStringLiteral("/cached.xml"));
    QString shouted = plain;
    shouted.replace(QLatin1String("http://"), QLatin1String("HTTP://"));
    // %63 is the letter c, so the path decodes to /cached.xml, and the fragment is never part of
    // an HTTP request.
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
    // The requests were not cleared: one from the first run and one from this. A validator in the
    // second shows that the entry was found under a spelling that had not been stored.
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests.back().headers.value("if-none-match"), QByteArray("\"v1\""));
}

// Plants one usable JSON entry among damaged ones, checks that its validator is taken over into
// state.sqlite, then changes the file to show that the later run works from the database.
TEST_F(RivoraFetchCache, FolderOfJsonEntriesIsReadOnce)
{
    const QString cached = server.url(QStringLiteral("/cached.xml"));
    ASSERT_TRUE(QDir().mkpath(cacheDir));
    const QString good = QDir(cacheDir).filePath(QStringLiteral("0123.json"));
    QTemporaryDir unused;
    {
        // The inner block closes the file, and so flushes it, before the tool is started.
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"url\":\"" + cached.toUtf8() + "\",\"etag\":\"\\\"v1\\\"\"}");
    }
    // Each entry breaks a different rule: cut off inside a string, valid JSON but no object, not
    // text, a tag that decodes to one with a line break, and a tag over the size limit. The binary
    // one is built with its length because it starts with a zero byte, which would end a C string.
    const struct {
        const char *name;
        QByteArray bytes;
    } damages[] = {
        {"truncated", "{\"url\":\"" + cached.toUtf8() + "\",\"etag\":\"\\\"v"},
        {"array", "[1, 2]"},
        {"binary", QByteArray("\0\x01\x02", 3)},
        {"injected", "{\"url\":\"http://127.0.0.1:1/x\",\"etag\":\"\\\"a\\\"\\r\\nX-Injected: 1\"}"},
        {"large", "{\"url\":\"http://127.0.0.1:1/y\",\"etag\":\"" + QByteArray(2000, 'e') + "\"}"},
    };
    QStringList expected;
    for (const auto &damage : damages) {
        const QString path = QDir(cacheDir).filePath(QLatin1String(damage.name) + QLatin1String(".json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damage.bytes);
        // Messages are gathered in table order, while the tool reads the folder by name: array,
        // binary, injected, large, truncated. That is why the comparison below takes indexes 1, 2,
        // 3, 4 and then 0. A new damage needs its place there too.
        expected.append(QStringLiteral("rivora: warning: ignoring the damaged cache entry %1\n").arg(path));
    }
    const ToolRun first = fetch({QStringLiteral("--jsonl"), cached});
    EXPECT_EQ(first.exitCode, 0);
    // In the order of their names.
    EXPECT_EQ(first.err, expected.at(1) + expected.at(2) + expected.at(3) + expected.at(4) + expected.at(0));
    // The sole request already carries "v1" although the tool had not fetched this feed before, so
    // the validator can only have come from the planted file.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), QByteArray("\"v1\""));
    EXPECT_EQ(linesBySource(first.out).value(cached).value(QLatin1String("outcome")).toString(),
        QStringLiteral("NotModified"));
    EXPECT_TRUE(QFileInfo(QDir(cacheDir).filePath(QStringLiteral("state.sqlite"))).isFile());

    // Read once: a changed entry is no longer looked at.
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"url\":\"" + cached.toUtf8() + "\",\"etag\":\"\\\"v2\\\"\"}");
    }
    server.requests.clear();
    const ToolRun second = fetch({cached});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, QStringLiteral("rivora: %1: not modified\n").arg(cached));
    ASSERT_EQ(server.requests.size(), 1);
    // The file now says "v2". Sending "v1" shows that the value came from the database; "v2" would
    // also have drawn a 200 from the server instead of the 304 reported above.
    EXPECT_EQ(server.requests.front().headers.value("if-none-match"), QByteArray("\"v1\""));
}

// Files planted in the cache folder under the names the tool uses: none is
// followed, read from or written through, and each is named in a message.
class RivoraFetchPlanted : public RivoraFetchCache
{
protected:
    void SetUp() override
    {
        RivoraFetchCache::SetUp();
        QString why;
        if (!canRunAsUser(&why))
            GTEST_SKIP() << why.toStdString();
        // Made here and not by the tool, because the planted files must be in place before its
        // first run.
        ASSERT_TRUE(QDir().mkpath(cacheDir));
        outside = dir.filePath(QStringLiteral("outside"));
        // The file is closed on return from SetUp(), so its content is on disk before links to it
        // are used.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(outsideBytes);
    }

    // The tool as an ordinary user, which owns dir.
    ToolRun fetchAsUser(const QStringList &arguments)
    {
        // The folder is handed to the ordinary user along with what was planted in it, so a
        // refusal cannot be mistaken for a lack of permission.
        return runToolAsUser(dir.path(), QStringList{QStringLiteral("--cache"), cacheDir} + arguments);
    }

    // Checks two things: the bytes of the link target and the list of names beside it. A write
    // through a link would alter the first, a file created next to the cache folder the second. An
    // ASSERT that fails here leaves this helper but not the calling test.
    void expectOutsideUnchanged()
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), outsideBytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("cache"), QStringLiteral("outside")}));
    }

    QString outside;
    // A well-formed cache entry for /cached.xml: were it read through a link, the next request
    // would carry "v1" and give it away. The initializer uses server, which is a member of the
    // base class and so is built first.
    const QByteArray outsideBytes =
        "{\"url\":\"" + server.url(QStringLiteral("/cached.xml")).toUtf8() + "\",\"etag\":\"\\\"v1\\\"\"}";
};

// Whatever stands in place of the database or its write-ahead log must end the run before the
// network is used, with a message that names the path and the kind of file.
TEST_F(RivoraFetchPlanted, DatabaseFilesAreRefused)
{
    const QString database = QDir(cacheDir).filePath(QStringLiteral("state.sqlite"));
    // The plant functions return whether they succeeded, so a case that could not be set up fails
    // as such and not as a wrong message. In the -wal case the database itself does not exist; the
    // link beside it is enough for the refusal.
    const struct {
        const char *name;
        QString path;
        std::function<bool(const QString &)> plant;
        const char *why;
    } cases[] = {
        {"LinkOutside", database, [this](const QString &path) { return QFile::link(outside, path); },
            "a symbolic link"},
        {"LinkToDevice", database, [](const QString &path) { return QFile::link(QStringLiteral("/dev/zero"), path); },
            "a symbolic link"},
        {"Fifo", database, [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
            "not a regular file"},
        {"HardLink", database,
            [this](const QString &path) {
                return ::link(QFile::encodeName(outside).constData(), QFile::encodeName(path).constData()) == 0;
            },
            "a file with other names"},
        {"WalLinkOutside", database + QLatin1String("-wal"),
            [this](const QString &path) { return QFile::link(outside, path); }, "a symbolic link"},
    };
    for (const auto &planted : cases) {
        SCOPED_TRACE(planted.name);
        // Each case starts from an empty folder, so one planted file cannot cause the refusal
        // expected of the next.
        ASSERT_TRUE(QDir(cacheDir).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(cacheDir));
        ASSERT_TRUE(planted.plant(planted.path));
        server.requests.clear();
        const ToolRun run = fetchAsUser({server.url(QStringLiteral("/cached.xml"))});
        // 2 is the code for wrong usage: a cache that cannot be used stops the run instead of
        // letting it go on without one.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err,
            QStringLiteral("rivora: --cache: refusing %1: %2\nrivora: try 'rivora --help'\n")
                .arg(planted.path, QLatin1String(planted.why)));
        EXPECT_TRUE(server.requests.isEmpty());
        expectOutsideUnchanged();
    }
}

// Unlike a planted database, a planted entry costs only a warning, and the fetch goes on without
// it.
TEST_F(RivoraFetchPlanted, EntriesOfTheOlderFolderAreRefused)
{
    const QString cached = server.url(QStringLiteral("/cached.xml"));
    const QString link = QDir(cacheDir).filePath(QStringLiteral("a.json"));
    const QString device = QDir(cacheDir).filePath(QStringLiteral("b.json"));
    const QString fifo = QDir(cacheDir).filePath(QStringLiteral("c.json"));
    ASSERT_TRUE(QFile::link(outside, link));
    // /dev/zero has no end and a FIFO without a writer blocks a plain open for reading, so a tool
    // that simply read each entry would not finish here.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The warnings follow the names a, b, c, whatever order the files were made in.
    const ToolRun run = fetchAsUser({cached});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
        QStringLiteral("rivora: warning: ignoring the cache entry %1: a symbolic link\n"
                       "rivora: warning: ignoring the cache entry %2: a symbolic link\n"
                       "rivora: warning: ignoring the cache entry %3: not a regular file\n")
            .arg(link, device, fifo));
    // The validators of the linked entry were not taken.
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_TRUE(server.requests.front().headers.value("if-none-match").isNull());
    expectOutsideUnchanged();
}

// Counts the transfers a set of servers is serving at once, in all and per
// host; each answer comes after a delay, so that the tool must keep several
// open to get on.
struct Concurrency {
    int now = 0;
    int most = 0;
    QHash<QString, int> hostNow;
    QHash<QString, int> hostMost;

    // The handler keeps pointers to this object and to the server, so both must stay in place
    // while requests come in. Resetting by assignment, as the test does between its two halves,
    // keeps the address and with it the handlers.
    TestServer::Handler slowFeed(TestServer *server)
    {
        return [this, server](QTcpSocket *socket) {
            // Read now and captured by value: once the delay is over, other requests have been
            // added and the last one is no longer this one's.
            const QString host = server->requests.back().host;
            // The transfer is counted before the peak is taken, so a single one gives a peak of 1.
            most = qMax(most, ++now);
            hostMost[host] = qMax(hostMost.value(host), ++hostNow[host]);
            // The peer may have gone away during the 300 ms. The timer is not tied to the socket,
            // so the counts go down in any case, and the QPointer turns null if the socket was
            // deleted, which skips the answer.
            QTimer::singleShot(300, [this, host, socket = QPointer<QTcpSocket>(socket)] {
                --now;
                --hostNow[host];
                if (socket)
                    TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n", rssFeed("Slow"));
            });
        };
    }
};

// Peaks are compared for equality: fewer would mean that the tool does not use the jobs it was
// given, more that a limit is broken.
TEST_F(RivoraFetch, TransfersAtOnceInAllAndPerHost)
{
    // Declared before the servers and so destroyed after them, since their handlers point to it.
    Concurrency counts;
    std::vector<std::unique_ptr<TestServer>> servers;
    QStringList sources;
    // Ten servers on ten loopback addresses stand for ten hosts. Two sources each make 20, twice
    // the number of jobs, so the limit of 10 is reached with sources left waiting.
    for (int i = 2; i <= 11; ++i) {
        servers.emplace_back(new TestServer(QHostAddress(QStringLiteral("127.0.0.%1").arg(i))));
        TestServer *server = servers.back().get();
        // Six routes are set per server although this half asks for two; the second half takes all
        // six from the first server.
        for (int n = 1; n <= 6; ++n)
            server->routes[QStringLiteral("/slow/%1.xml").arg(n)] = counts.slowFeed(server);
        sources << server->url(QStringLiteral("/slow/1.xml")) << server->url(QStringLiteral("/slow/2.xml"));
    }
    const ToolRun run =
        runTool(QStringList{QStringLiteral("--jsonl"), QStringLiteral("--jobs"), QStringLiteral("10")} + sources);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(linesBySource(run.out).size(), 20);
    // Both limits are met together: ten transfers in all, and two on each host because its two
    // sources stand side by side in the list.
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
    // Eight of the ten jobs stay idle: six sources of one host must wait for each other.
    EXPECT_EQ(counts.most, 2);
}

// Both compressed forms must still read normally, while a small download that grows and one that
// has no end are cut off by --max-bytes.
TEST_F(RivoraFetch, CompressedBombAndEndlessBodyStopAtTheLimit)
{
    TestServer server;
    const QByteArray feed = rssFeed("Compressed");
    server.routes[QStringLiteral("/feed.gz")] = serve(gzip(feed), "Content-Encoding: gzip\r\n");
    // HTTP's "deflate" is a zlib stream, hence windowBits 15 here and the gzip default in the
    // route above.
    server.routes[QStringLiteral("/feed.deflate")] = serve(gzip(feed, 15), "Content-Encoding: deflate\r\n");
    // 64 MiB of spaces in 64 kB.
    server.routes[QStringLiteral("/bomb")] = serve(gzip(QByteArray(64 << 20, ' ')), "Content-Encoding: gzip\r\n");
    server.routes[QStringLiteral("/endless")] = [](QTcpSocket *socket) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nTransfer-Encoding: chunked\r\n\r\n");
        // A chunk is its size in hex, CRLF, the data, CRLF: 65536 bytes give "10000", so a chunk
        // is 65545 bytes long. The zero-sized chunk that would end the body is never sent.
        const QByteArray chunk = QByteArray::number(64 * 1024, 16) + "\r\n" + QByteArray(64 * 1024, ' ') + "\r\n";
        // Writes only while fewer than four chunks are waiting, about 256 kB. Without this bound
        // the server would fill its own memory if the tool read slowly.
        const auto more = [socket, chunk] {
            if (socket->bytesToWrite() < 4 * chunk.size())
                socket->write(chunk);
        };
        // Each batch of bytes sent triggers the next write, and the direct call below starts the
        // cycle. With the socket as context the connection ends with it, once the tool has hung
        // up.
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
        // The bomb takes some 64 kB on the wire, far below 1000000, so the limit has to count the
        // unpacked bytes; a limit on the transfer alone would let 67108864 bytes through.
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
    // The expected text is given in UTF-8, where the same two letters take two bytes each.
    EXPECT_EQ(QJsonDocument::fromJson(run.out.toUtf8()).object().value(QLatin1String("title")).toString(),
        QString::fromUtf8("Caf\xc3\xa9 M\xc3\xbcller"));
}

} // namespace

namespace {

// An RSS feed whose items are (guid, description) pairs.
QByteArray itemFeed(const QList<QPair<QByteArray, QByteArray>> &items, const QByteArray &channel = QByteArray())
{
    // The sy and itunes prefixes are declared on the root so that the channel argument can use
    // them. Guids, descriptions and channel markup are inserted as they are, without escaping. The
    // items have no title or link and are told apart by guid.
    QByteArray feed = "<rss version=\"2.0\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\" "
                      "xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel><title>T</title>"
                      "<link>http://example.org/site</link><description>d</description>"
        + channel;
    for (const auto &item : items)
        feed += "<item><guid>" + item.first + "</guid><description>" + item.second + "</description></item>";
    return feed + "</channel></rss>";
}

// The guid and state of each item of a --jsonl line.
QStringList itemStates(const QJsonObject &line)
{
    // An item without a state gives a bare "a=", so a missing state is distinguishable from "new"
    // and "updated". The order is that of the feed.
    QStringList states;
    for (const QJsonValue &item : line.value(QLatin1String("feed")).toObject().value(QLatin1String("items")).toArray())
        states.append(item.toObject().value(QLatin1String("id")).toString() + QLatin1Char('=')
            + item.toObject().value(QLatin1String("state")).toString());
    return states;
}

} // namespace

// Follows one feed as it changes. The item states are kept between runs, so each step depends on
// those before it and cannot be moved.
TEST_F(RivoraFetchCache, NewAndUpdatedItemsAcrossThreeRuns)
{
    QByteArray body = itemFeed({{"a", "one"}, {"b", "two"}});
    // The body is captured by reference: assigning to it changes what the next run receives.
    server.routes[QStringLiteral("/items.xml")] = [&body](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n", body);
    };
    const QString url = server.url(QStringLiteral("/items.xml"));
    const ToolRun first = fetch({QStringLiteral("--new"), QStringLiteral("--jsonl"), url});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(itemStates(linesBySource(first.out).value(url)), QStringList({"a=new", "b=new"}));

    body = itemFeed({{"a", "one"}, {"b", "changed"}, {"c", "three"}});
    const ToolRun second = fetch({QStringLiteral("--new"), QStringLiteral("--jsonl"), url});
    // "a" is unchanged and left out, "b" keeps its guid but has a new description, and "c" was not
    // there before.
    EXPECT_EQ(itemStates(linesBySource(second.out).value(url)), QStringList({"b=updated", "c=new"}));
    // The summary form shows the same items.
    body = itemFeed({{"a", "one"}, {"b", "changed"}, {"c", "three"}, {"d", "four"}});
    // This run also records "d" as seen, which is why the next one, on the same body, has nothing
    // to show.
    const ToolRun summary = fetch({QStringLiteral("--new"), QStringLiteral("--json"), url});
    const QJsonArray items =
        QJsonDocument::fromJson(summary.out.toUtf8()).object().value(QLatin1String("items")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).toObject().value(QLatin1String("id")).toString(), QStringLiteral("d"));

    const ToolRun third = fetch({QStringLiteral("--new"), QStringLiteral("--jsonl"), url});
    const QJsonObject line = linesBySource(third.out).value(url);
    EXPECT_EQ(line.value(QLatin1String("outcome")).toString(), QStringLiteral("Success"));
    // Nothing new is still a success: the line is printed, with an empty list of items.
    EXPECT_EQ(itemStates(line), QStringList());
    // Without --new every item is shown, and none carries a state.
    const ToolRun all = fetch({QStringLiteral("--jsonl"), url});
    EXPECT_EQ(itemStates(linesBySource(all.out).value(url)), QStringList({"a=", "b=", "c=", "d="}));

    // --new and --due are refused without a cache, and --new together with --specific even with
    // one. These go through runTool() because fetch() would add the --cache whose absence is under
    // test.
    for (const QStringList &arguments :
        {QStringList{QStringLiteral("--new"), url}, QStringList{QStringLiteral("--due"), url},
            QStringList{
                QStringLiteral("--cache"), cacheDir, QStringLiteral("--new"), QStringLiteral("--specific"), url}}) {
        const ToolRun refused = runTool(arguments);
        EXPECT_EQ(refused.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
    }
}

// Serves one feed per scheduling rule, compares each nextFetch with a computed instant, then
// checks that --due acts on the stored instants.
TEST_F(RivoraFetchCache, NextFetchByEachRule)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // The start of the current hour in UTC. hour() counts from here and takes the hour of the
    // resulting time, so it wraps at midnight: at 23 o'clock, hour(1) is 0.
    const QDateTime hourStart(start.date(), QTime(start.time().hour(), 0), Qt::UTC);
    const auto hour = [&](int after) { return QByteArray::number(hourStart.addSecs(3600 * after).time().hour()); };
    static const char *const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // dayOfWeek() runs from 1 for Monday to 7, the array from 0. Tomorrow is taken modulo 7, so
    // Sunday is followed by Monday.
    const int today = start.date().dayOfWeek() - 1;
    // The C locale gives the English day and month names an HTTP date needs, whatever the
    // machine's language.
    const QByteArray expires =
        QLocale::c().toString(start.addSecs(7200), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
    // A ttl is in minutes, so 90 gives 5400 s; hourly with frequency 2 gives 3600 / 2 = 1800.
    // Where several rules apply the latest wins: 600 against 3600 gives 3600. Cache headers are
    // capped at seven days, the feed's own hints at one. Skipping hours 10, 11 and 12 at 10:20
    // gives 13:00. Skipping today and tomorrow would reach past 24 hours, so that cap applies.
    const struct {
        const char *name;
        QByteArray headers;
        QByteArray channel;
        // Seconds from the run; -1: at hourStart plus three hours.
        qint64 after;
    } cases[] = {
        {"none", "", "", 0},
        {"maxAge", "Cache-Control: max-age=600\r\n", "", 600},
        {"maxAgeCapped", "Cache-Control: max-age=99999999\r\n", "", 7 * 24 * 3600},
        {"expires", "Expires: " + expires + "\r\n", "", 7200},
        {"ttl", "", "<ttl>90</ttl>", 5400},
        {"ttlCapped", "", "<ttl>100000</ttl>", 24 * 3600},
        {"updatePeriod", "", "<sy:updatePeriod>hourly</sy:updatePeriod><sy:updateFrequency>2</sy:updateFrequency>",
            1800},
        {"latestOfAll", "Cache-Control: max-age=600\r\n", "<ttl>60</ttl>", 3600},
        {"skipHours", "",
            "<skipHours><hour>" + hour(0) + "</hour><hour>" + hour(1) + "</hour><hour>" + hour(2)
                + "</hour></skipHours>",
            -1},
        {"skipDaysCapped", "",
            QByteArray("<skipDays><day>") + days[today] + "</day><day>" + days[(today + 1) % 7] + "</day></skipDays>",
            24 * 3600},
    };
    QStringList urls;
    for (const auto &rule : cases) {
        const QString path = QStringLiteral("/due/%1.xml").arg(QLatin1String(rule.name));
        server.routes[path] = serve(itemFeed({{"a", "one"}}, rule.channel), rule.headers);
        urls.append(server.url(path));
    }
    const ToolRun first = fetch(QStringList{QStringLiteral("--jsonl")} + urls);
    // The tool takes its own time somewhere between start and end, so a nextFetch can only be
    // checked against a range between the two.
    const QDateTime end = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(first.exitCode, 0);
    const QHash<QString, QJsonObject> lines = linesBySource(first.out);
    for (int i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QJsonObject line = lines.value(urls.at(i));
        EXPECT_EQ(line.value(QLatin1String("outcome")).toString(), QStringLiteral("Success"));
        const QDateTime next = QDateTime::fromString(line.value(QLatin1String("nextFetch")).toString(), Qt::ISODate);
        ASSERT_TRUE(next.isValid());
        // Skipped hours end on a full hour that does not depend on the moment of the run, so this
        // instant is compared exactly.
        if (cases[i].after < 0) {
            EXPECT_EQ(next, hourStart.addSecs(3 * 3600));
        } else {
            // Instants are kept to the second.
            EXPECT_GE(next, start.addSecs(cases[i].after - 1));
            EXPECT_LE(next, end.addSecs(cases[i].after + 1));
        }
    }

    // With --due only the source due now is asked for; the others are
    // NotDue without a request. Without it, all are asked for.
    server.requests.clear();
    // The same sources again right after the first run: only "none", whose delay is 0, has come
    // due.
    const ToolRun due =
        fetch(QStringList{QStringLiteral("--due"), QStringLiteral("--jsonl"), QStringLiteral("--quiet")} + urls);
    EXPECT_EQ(due.exitCode, 0);
    // As the README's cron line runs it: nothing on standard error.
    EXPECT_EQ(due.err, QString());
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests.front().path, QStringLiteral("/due/none.xml"));
    const QHash<QString, QJsonObject> dueLines = linesBySource(due.out);
    // Starts at 1 because entry 0 is "none", the one that was fetched. The others must repeat the
    // instant of the first run, since no new answer could have changed it.
    for (int i = 1; i < urls.size(); ++i) {
        const QJsonObject line = dueLines.value(urls.at(i));
        EXPECT_EQ(line.value(QLatin1String("outcome")).toString(), QStringLiteral("NotDue")) << cases[i].name;
        EXPECT_EQ(line.value(QLatin1String("nextFetch")), lines.value(urls.at(i)).value(QLatin1String("nextFetch")));
        EXPECT_TRUE(line.value(QLatin1String("http")).isNull());
    }
    server.requests.clear();
    EXPECT_EQ(fetch(urls).exitCode, 0);
    // The remembered instants hold back requests only under --due; a plain run asks for all ten.
    EXPECT_EQ(server.requests.size(), urls.size());
}

// Compares a permanent redirect, a temporary one and an address announced inside a feed, then
// writes the resulting subscriptions and reads them back.
TEST_F(RivoraFetchCache, MovedFeedsAreReportedAndExported)
{
    server.routes[QStringLiteral("/old.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "301 Moved Permanently", "Location: /new.xml\r\n", "");
    };
    server.routes[QStringLiteral("/new.xml")] = serve(itemFeed({{"a", "one"}}));
    server.routes[QStringLiteral("/temporary.xml")] = redirect("/new.xml");
    // The announced address has no route yet, so the run's success and the reported move cannot
    // come from fetching it.
    server.routes[QStringLiteral("/podcast.xml")] = serve(itemFeed({{"p", "episode"}},
        "<itunes:new-feed-url>" + server.url(QStringLiteral("/cast.xml")).toUtf8() + "</itunes:new-feed-url>"));
    const QString old = server.url(QStringLiteral("/old.xml"));
    const QString temporary = server.url(QStringLiteral("/temporary.xml"));
    const QString podcast = server.url(QStringLiteral("/podcast.xml"));
    const QString opml = writeFile(dir, QStringLiteral("in.opml"),
        "<opml version=\"2.0\"><head><title>Mine</title></head><body>"
        "<outline text=\"News\"><outline text=\"Old name\" xmlUrl=\""
            + old.toUtf8() + "\"/><outline text=\"Kept\" xmlUrl=\"" + temporary.toUtf8()
            + "\" htmlUrl=\"http://example.org/given\"/></outline><outline text=\"Casts\"><outline text=\"P\" xmlUrl=\""
            + podcast.toUtf8() + "\"/></outline></body></opml>");
    const QString exported = dir.filePath(QStringLiteral("out.opml"));
    const ToolRun run =
        fetch({QStringLiteral("--jsonl"), QStringLiteral("--opml"), opml, QStringLiteral("--export-opml"), exported});
    EXPECT_EQ(run.exitCode, 0);
    const QHash<QString, QJsonObject> lines = linesBySource(run.out);
    // The server sent the bare path /new.xml; the report must hold it resolved against the old
    // address.
    EXPECT_EQ(lines.value(old).value(QLatin1String("movedTo")).toString(), server.url(QStringLiteral("/new.xml")));
    EXPECT_TRUE(lines.value(temporary).value(QLatin1String("movedTo")).isNull());
    EXPECT_EQ(lines.value(podcast).value(QLatin1String("movedTo")).toString(), server.url(QStringLiteral("/cast.xml")));

    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Folders and order come from the input, while names and site links come from the feeds: "Old
    // name" becomes "T", and the htmlUrl given for the second outline is replaced by the channel's
    // link. The temporary redirect keeps its own address in the list. The file is compared whole,
    // indentation included.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<opml version=\"2.0\">\n"
                       "    <head>\n"
                       "        <title>Subscriptions</title>\n"
                       "    </head>\n"
                       "    <body>\n"
                       "        <outline text=\"News\">\n"
                       "            <outline text=\"T\" title=\"T\" type=\"rss\" xmlUrl=\"%1\" "
                       "htmlUrl=\"http://example.org/site\"/>\n"
                       "            <outline text=\"T\" title=\"T\" type=\"rss\" xmlUrl=\"%2\" "
                       "htmlUrl=\"http://example.org/site\"/>\n"
                       "        </outline>\n"
                       "        <outline text=\"Casts\">\n"
                       "            <outline text=\"T\" title=\"T\" type=\"rss\" xmlUrl=\"%3\" "
                       "htmlUrl=\"http://example.org/site\"/>\n"
                       "        </outline>\n"
                       "    </body>\n"
                       "</opml>\n")
            .arg(server.url(QStringLiteral("/new.xml")), temporary, server.url(QStringLiteral("/cast.xml"))));

    // The export reads back as a list whose run asks the new addresses; the
    // summary names the moves.
    server.routes[QStringLiteral("/cast.xml")] = serve(itemFeed({{"p", "episode"}}));
    // Paths from the first run include /old.xml, so they are dropped before the new list is used.
    server.paths.clear();
    const ToolRun again = fetch({QStringLiteral("--opml"), exported});
    EXPECT_EQ(again.exitCode, 0);
    QStringList paths = server.paths;
    paths.sort();
    EXPECT_TRUE(paths.contains(QStringLiteral("/cast.xml")));
    EXPECT_FALSE(paths.contains(QStringLiteral("/old.xml")));
    const ToolRun summary = fetch({QStringLiteral("--summary"), old, temporary});
    EXPECT_TRUE(
        summary.err.contains(QStringLiteral("moved: %1 -> %2\n").arg(old, server.url(QStringLiteral("/new.xml")))))
        << summary.err.toStdString();
}

// Starts two processes on one cache folder at the same time and then reads the database directly,
// to see that neither run lost or broke what the other wrote.
TEST_F(RivoraFetchCache, TwoRunsAtOnceLoseNothing)
{
    QStringList urls;
    for (int i = 0; i < 50; ++i) {
        const QString path = QStringLiteral("/feed/%1.xml").arg(i);
        const QByteArray tag = "\"t" + QByteArray::number(i) + "\"";
        server.routes[path] = [tag, i](QTcpSocket *socket) {
            // Slow enough that both runs are busy at once.
            QTimer::singleShot(20, socket, [socket, tag, i] {
                // The timer has the socket as its context, so it does not fire once the socket is
                // deleted. Two items per feed, with the number in each guid, make every expected
                // row of the database distinct.
                TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\nETag: " + tag + "\r\n",
                    itemFeed({{"i" + QByteArray::number(i), "x"}, {"j" + QByteArray::number(i), "y"}}));
            });
        };
        urls.append(server.url(path));
    }
    const QStringList arguments = QStringList{QStringLiteral("--cache"), cacheDir, QStringLiteral("--jsonl"),
                                      QStringLiteral("--jobs"), QStringLiteral("8")}
        + urls;
    // QProcess is used directly because runTool() waits for its process to end. Both processes are
    // served by this thread, so it must stay in the event loop while they run.
    QProcess runs[2];
    QEventLoop loop;
    // Counts down as the processes finish, so the loop ends with the second one, whichever that
    // is.
    int running = 2;
    for (QProcess &process : runs) {
        QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
        process.start(QStringLiteral(RIVORA_TOOL_PATH), arguments);
    }
    // An upper limit of one minute: if the runs block each other, the loop still ends and the
    // state check below fails instead of the test hanging.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    for (QProcess &process : runs) {
        ASSERT_EQ(process.state(), QProcess::NotRunning);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QHash<QString, QJsonObject> lines = linesBySource(QString::fromUtf8(process.readAllStandardOutput()));
        EXPECT_EQ(lines.size(), 50);
        for (const QJsonObject &line : lines)
            EXPECT_TRUE(line.value(QLatin1String("warnings")).toArray().isEmpty());
    }
    // Two runs of 50 requests. The runs do not take over each other's results, so neither skips a
    // source because the other has just read it.
    EXPECT_EQ(server.requests.size(), 100);

    // Every source and every item is in the database.
    {
        // The connection has a name of its own and lives in an inner block: the database object
        // and its queries must be gone before removeDatabase(), since Qt warns about a connection
        // still in use and breaks its queries.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QDir(cacheDir).filePath(QStringLiteral("state.sqlite")));
        ASSERT_TRUE(db.open());
        QSqlQuery sources(QStringLiteral("SELECT url, etag, status, failures FROM sources ORDER BY url"), db);
        QStringList rows;
        while (sources.next())
            rows.append(sources.value(0).toString() + QLatin1Char(' ') + sources.value(1).toString() + QLatin1Char(' ')
                + sources.value(2).toString() + QLatin1Char(' ') + sources.value(3).toString());
        QStringList expected;
        for (int i = 0; i < 50; ++i)
            expected.append(QStringLiteral("%1 \"t%2\" 200 0").arg(urls.at(i)).arg(i));
        // Sorted as text to match the ORDER BY: /feed/10.xml comes before /feed/2.xml, unlike in
        // the order of the loop.
        expected.sort();
        EXPECT_EQ(rows, expected);
        QSqlQuery items(QStringLiteral("SELECT source, key FROM items"), db);
        QSet<QString> keys;
        while (items.next())
            keys.insert(items.value(0).toString() + QLatin1Char(' ') + items.value(1).toString());
        // Source and guid together make the key: 50 feeds of two items give 100. The set would
        // hide duplicates, so this finds lost items, and the loop below confirms which ones are
        // there.
        EXPECT_EQ(keys.size(), 100);
        for (int i = 0; i < 50; ++i) {
            EXPECT_TRUE(keys.contains(QStringLiteral("%1 i%2").arg(urls.at(i)).arg(i)));
            EXPECT_TRUE(keys.contains(QStringLiteral("%1 j%2").arg(urls.at(i)).arg(i)));
        }
        // SQLite answers this check with the single row "ok" when it finds no damage, and with a
        // description of the problems otherwise.
        QSqlQuery check(QStringLiteral("PRAGMA integrity_check"), db);
        ASSERT_TRUE(check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

// FeedFetcher as an application uses it, with a state store of its own, and
// SqliteStateStore's rules: pruning, schema versions, what it refuses.
#include "network/feedfetcher.h"
#include "network/sqlitestatestore.h"

#include "feed.h"
#include "httptestsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

using namespace Rivora;
using Rivora::TestSupport::TestServer;

namespace {

// A store in memory that logs its calls.
class MemoryStore : public FetchStateStore
{
public:
    // An unknown URL yields a default state, so the URL has to be filled in here. Every claim is
    // granted, and the error text is left untouched.
    SourceState claim(const QUrl &url, QString *) override
    {
        calls.append(QStringLiteral("claim ") + url.path());
        SourceState state = states.value(url.toString());
        state.url = url;
        return state;
    }

    // Not logged, so the expected call lists below contain claims, commits and releases alone.
    QHash<QString, QByteArray> items(const QUrl &url, QString *) override { return seen.value(url.toString()); }

    // The state replaces the previous one, but the records are merged: keys missing from this
    // batch stay, and known keys get the new hash.
    bool commit(const SourceState &state, const QVector<ItemRecord> &records, QString *) override
    {
        calls.append(QStringLiteral("commit ") + state.url.path());
        states.insert(state.url.toString(), state);
        for (const ItemRecord &record : records)
            seen[state.url.toString()].insert(record.key, record.hash);
        return true;
    }

    // There is no lock to give up; the log entry is all the tests need.
    void release(const QUrl &url) override { calls.append(QStringLiteral("release ") + url.path()); }

    // Keyed by the full URL, as is seen.
    QHash<QString, SourceState> states;
    QHash<QString, QHash<QString, QByteArray>> seen;
    // Holds just the path of each URL, which keeps expected lists free of the test server's
    // address.
    QStringList calls;
};

// Runs one fetch to its end and returns the results by source index. A source that never reports
// is missing from the map, so callers check its size or entries.
std::map<int, FetchResult> fetchAll(FeedFetcher *fetcher, const QList<FetchSource> &sources)
{
    std::map<int, FetchResult> results;
    QEventLoop loop;
    // Connected before fetch() starts, so that no early result is missed.
    const QMetaObject::Connection one = QObject::connect(fetcher, &FeedFetcher::sourceFinished,
        [&results](int index, const FetchResult &result) { results[index] = result; });
    const QMetaObject::Connection all = QObject::connect(fetcher, &FeedFetcher::finished, &loop, &QEventLoop::quit);
    // Keeps a hanging fetch from blocking the test run: after 20 seconds the loop ends with
    // whatever has arrived. The timer is bound to the loop and dies with it.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    EXPECT_TRUE(fetcher->fetch(sources));
    // An empty list is exempt, as nothing needs to be running for it.
    EXPECT_TRUE(fetcher->isRunning() || sources.isEmpty());
    // A quit() before exec() has no effect, so finished must come from the event loop and not from
    // inside fetch().
    loop.exec();
    // The lambda refers to the local map, and the fetcher is used again after this returns; a
    // connection left behind would write into a dead object.
    QObject::disconnect(one);
    QObject::disconnect(all);
    return results;
}

// The same text serves as the source's first field and as its URL; the last field stays empty.
FetchSource source(const QString &url)
{
    return FetchSource{url, QUrl(url), QString()};
}

class FeedFetcherTest : public ::testing::Test
{
protected:
    // Requests to the test server must go there directly, whatever proxy the machine has set. The
    // setting holds for the whole process.
    void SetUp() override { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }
};

// Exit status 0 covers sources that were skipped or unchanged as well as successes, 3 means that
// retrieving failed or was aborted, and 4 that the answer could not be read as a feed.
TEST_F(FeedFetcherTest, OutcomesHaveOneNameAndExitStatus)
{
    const struct {
        FetchOutcome outcome;
        const char *name;
        int exitStatus;
    } expected[] = {{FetchOutcome::Success, "Success", 0}, {FetchOutcome::NotModified, "NotModified", 0},
        {FetchOutcome::Deferred, "Deferred", 0}, {FetchOutcome::NotDue, "NotDue", 0},
        {FetchOutcome::Aborted, "Aborted", 3}, {FetchOutcome::RetrieverError, "RetrieverError", 3},
        {FetchOutcome::MalformedXml, "MalformedXml", 4}, {FetchOutcome::NoParserAccepted, "NoParserAccepted", 4},
        {FetchOutcome::InvalidDocument, "InvalidDocument", 4}};
    for (const auto &entry : expected) {
        EXPECT_EQ(fetchOutcomeName(entry.outcome), QLatin1String(entry.name));
        EXPECT_EQ(fetchOutcomeExitStatus(entry.outcome), entry.exitStatus) << entry.name;
    }
    // The outcome of each ErrorCode has the code's name.
    for (ErrorCode code : {Success, Aborted, RetrieverError, MalformedXml, NoParserAccepted, InvalidDocument})
        EXPECT_EQ(fetchOutcomeName(fetchOutcome(code)), errorCodeName(code));
}

// Runs two rounds over the same store, so the second depends on what the first committed: an ETag
// for one source and a retry delay for another.
TEST_F(FeedFetcherTest, ManySourcesWithAStoreOfTheApplications)
{
    TestServer server;
    // Without a matching validator the answer is the feed with its ETag; once the stored ETag
    // comes back, it is a 304 without a body.
    server.routes[QStringLiteral("/a.xml")] = [&server](QTcpSocket *socket) {
        if (server.requests.back().headers.value("if-none-match") == "\"a1\"")
            TestServer::respond(socket, "304 Not Modified", "", "", false);
        else
            TestServer::respond(socket, "200 OK", "ETag: \"a1\"\r\n",
                "<rss version=\"2.0\"><channel><title>A</title><item><guid>x</guid></item></channel></rss>");
    };
    // The hour asked for here is far longer than the test runs, so the second round must still be
    // waiting.
    server.routes[QStringLiteral("/busy.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "503 Service Unavailable", "Retry-After: 3600\r\n", "");
    };
    // A successful HTTP answer whose well-formed content no parser accepts.
    server.routes[QStringLiteral("/broken.xml")] = [](QTcpSocket *socket) {
        TestServer::respond(socket, "200 OK", "", "<p>no feed</p>");
    };
    // Declared before the fetcher, which is given its address: locals are destroyed in reverse
    // order, so the store outlives its user.
    MemoryStore store;
    FeedFetcher fetcher;
    // With two jobs at once the order of completion is open, which is why the call log is sorted
    // before comparing.
    fetcher.setJobs(2);
    fetcher.setStateStore(&store);
    fetcher.setOnlyNew(true);
    const QList<FetchSource> sources{source(server.url(QStringLiteral("/a.xml"))),
        source(server.url(QStringLiteral("/busy.xml"))), source(server.url(QStringLiteral("/broken.xml"))),
        FetchSource{QStringLiteral("file:///etc/hostname"), QUrl(QStringLiteral("file:///etc/hostname")), QString()}};

    std::map<int, FetchResult> first = fetchAll(&fetcher, sources);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].outcome, FetchOutcome::Success);
    ASSERT_TRUE(first[0].feed);
    EXPECT_EQ(first[0].feed->title(), QStringLiteral("A"));
    // The store knew no items for this URL, so the single one is new.
    EXPECT_EQ(first[0].itemStates, QVector<ItemState>({ItemState::New}));
    EXPECT_EQ(first[0].http.status, 200);
    EXPECT_EQ(first[1].outcome, FetchOutcome::RetrieverError);
    EXPECT_EQ(first[1].exitStatus(), 3);
    EXPECT_EQ(first[2].outcome, FetchOutcome::NoParserAccepted);
    EXPECT_EQ(first[2].exitStatus(), 4);
    // No local retriever was given: other URLs are refused.
    EXPECT_EQ(first[3].outcome, FetchOutcome::RetrieverError);
    EXPECT_FALSE(first[3].hasHttp);
    // A failed request is committed too, with its failure counted.
    EXPECT_EQ(store.states.value(sources.at(1).url.toString()).failures, 1);
    QStringList calls = store.calls;
    calls.sort();
    // The file URL appears nowhere: it is refused without touching the store. The other three are
    // claimed and committed whatever their outcome.
    EXPECT_EQ(calls,
        QStringList({"claim /a.xml", "claim /broken.xml", "claim /busy.xml", "commit /a.xml", "commit /broken.xml",
            "commit /busy.xml"}));

    store.calls.clear();
    // Takes just the first two sources, the feed with an ETag and the busy server.
    std::map<int, FetchResult> second = fetchAll(&fetcher, sources.mid(0, 2));
    EXPECT_EQ(second[0].outcome, FetchOutcome::NotModified);
    EXPECT_EQ(second[1].outcome, FetchOutcome::Deferred);
    // Deferred means that no request went out, so there is no HTTP information.
    EXPECT_FALSE(second[1].hasHttp);
    calls = store.calls;
    calls.sort();
    // A deferred source has nothing to save, so its claim is released instead of committed.
    EXPECT_EQ(calls, QStringList({"claim /a.xml", "claim /busy.xml", "commit /a.xml", "release /busy.xml"}));
    // A fetch with nothing to do finishes too.
    EXPECT_TRUE(fetchAll(&fetcher, {}).empty());
}

// Destroys the fetcher while two requests are open and then answers them. Neither a signal nor a
// commit may follow.
TEST_F(FeedFetcherTest, DeletedWhileFetching)
{
    TestServer server;
    // Guarded pointers, because a socket may be deleted once the fetcher's side of the connection
    // goes away; they then turn null.
    QList<QPointer<QTcpSocket>> waiting;
    for (const QString &path : {QStringLiteral("/slow.xml"), QStringLiteral("/slow2.xml")})
        server.routes[path] = [&waiting](QTcpSocket *socket) { waiting.append(socket); };
    MemoryStore store;
    int results = 0;
    {
        FeedFetcher fetcher;
        fetcher.setStateStore(&store);
        QObject::connect(&fetcher, &FeedFetcher::sourceFinished, [&results] { ++results; });
        // No job count is set, so the default must allow at least two at once: the first request
        // gets no answer and would otherwise hold up the second forever.
        ASSERT_TRUE(fetcher.fetch(
            {source(server.url(QStringLiteral("/slow.xml"))), source(server.url(QStringLiteral("/slow2.xml")))}));
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        QTimer poll;
        // Polls until both requests have reached the server, so that the fetcher is really
        // destroyed in the middle of its work.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (waiting.size() == 2)
                loop.quit();
        });
        poll.start(5);
        loop.exec();
        ASSERT_EQ(waiting.size(), 2);
    }
    // The answers come after the fetcher is gone, and are heard by no one.
    for (const QPointer<QTcpSocket> &socket : waiting) {
        if (socket)
            TestServer::respond(socket, "200 OK", "", "<rss version=\"2.0\"/>");
    }
    // Gives late network events a tenth of a second to be delivered before checking that nothing
    // came of them.
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(results, 0);
    // Looks at commits alone; claims made at the start are expected in the log.
    EXPECT_EQ(store.calls.filter(QStringLiteral("commit")), QStringList());
}

// Each test gets a fresh directory, removed with the fixture. Stores are locals of the test body
// and so are closed before that.
class SqliteStateStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(SqliteStateStoreTest, ItemsArePrunedBeyondTheNewestWhenLongUnseen)
{
    SqliteStateStore store;
    QString error;
    ASSERT_TRUE(store.open(dir.path(), &error)) << error.toStdString();
    // The state must not be readable or writable by other users of the machine.
    EXPECT_EQ(QFileInfo(dir.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    const QUrl url(QStringLiteral("http://example.org/feed"));
    SourceState state;
    state.url = url;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Builds numbered keys, such as old0 and old1, with one hash for all, since pruning is tested
    // here and not change detection.
    const auto records = [](const QString &prefix, int count) {
        QVector<ItemRecord> seen;
        for (int i = 0; i < count; ++i)
            seen.append(ItemRecord{prefix + QString::number(i), "h"});
        return seen;
    };
    // Seen 100 days ago, then 91, then now: of the first batch go as many as
    // the newest 5,000 leave out; the 91-day-old ones are among those.
    state.checked = now.addDays(-100);
    ASSERT_TRUE(store.commit(state, records(QStringLiteral("old"), SqliteStateStore::keptItems), &error));
    state.checked = now.addDays(-91);
    ASSERT_TRUE(store.commit(state, records(QStringLiteral("older"), 10), &error));
    state.checked = now;
    ASSERT_TRUE(store.commit(state, records(QStringLiteral("new"), 5), &error));
    QString warning;
    const QHash<QString, QByteArray> items = store.items(url, &warning);
    EXPECT_EQ(items.size(), SqliteStateStore::keptItems);
    EXPECT_TRUE(items.contains(QStringLiteral("new4")));
    EXPECT_TRUE(items.contains(QStringLiteral("older9")));
    int old = 0;
    // The prefix "old" also matches "older", so those keys are excluded; each match adds 1.
    for (auto item = items.cbegin(); item != items.cend(); ++item)
        old += item.key().startsWith(QLatin1String("old")) && !item.key().startsWith(QLatin1String("older"));
    // The three commits hold keptItems + 10 + 5 records, 15 over the limit, and all 15 must come
    // from the oldest batch.
    EXPECT_EQ(old, SqliteStateStore::keptItems - 15);
    // An item seen again is not pruned, however old its first sighting.
    state.checked = now.addDays(1);
    // new0 is already stored, so this renews its sighting without adding a row and the total stays
    // the same.
    ASSERT_TRUE(store.commit(state, records(QStringLiteral("new"), 1), &error));
    EXPECT_EQ(store.items(url, &warning).size(), SqliteStateStore::keptItems);
}

TEST_F(SqliteStateStoreTest, ValidatorsThatCannotBeSentAreNotStored)
{
    SqliteStateStore store;
    QString error;
    ASSERT_TRUE(store.open(dir.path(), &error));
    SourceState state;
    state.url = QUrl(QStringLiteral("http://example.org/feed"));
    // A line break inside a header value would start another header when the validator is sent
    // back. The other validator below is refused for its length of 2000 bytes.
    state.eTag = "\"a\"\r\nX-Injected: 1";
    state.lastModified = QByteArray(2000, 'x');
    // The commit as a whole still succeeds; just the unusable validators are dropped.
    ASSERT_TRUE(store.commit(state, {}, &error));
    QString warning;
    const SourceState read = store.claim(state.url, &warning);
    EXPECT_TRUE(read.eTag.isEmpty());
    EXPECT_TRUE(read.lastModified.isEmpty());
    // Nor taken from a database changed behind the store's back.
    {
        // A named connection of its own, separate from the store's. The block makes query and
        // database handle go first, as Qt requires before removeDatabase().
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("behind"));
        db.setDatabaseName(QDir(dir.path()).filePath(SqliteStateStore::fileName()));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        // Writes straight into the table, past the check in commit(), so the value can be rejected
        // only when it is read.
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE sources SET etag = X'220D0A22'")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("behind"));
    // The store has been open all along, so this claim must look at the database again and not
    // answer from memory.
    EXPECT_TRUE(store.claim(state.url, &warning).eTag.isEmpty());
}

// The first block creates a valid database and closes it, the second raises its version by one,
// and a new store must then refuse to open it.
TEST_F(SqliteStateStoreTest, NewerSchemaIsRefused)
{
    {
        SqliteStateStore store;
        QString error;
        ASSERT_TRUE(store.open(dir.path(), &error));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        db.setDatabaseName(QDir(dir.path()).filePath(SqliteStateStore::fileName()));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(SqliteStateStore::schemaVersion + 1)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    SqliteStateStore store;
    QString error;
    EXPECT_FALSE(store.open(dir.path(), &error));
    // Checks for the telling phrase and leaves the rest of the message free to change.
    EXPECT_TRUE(error.contains(QStringLiteral("newer than this program's"))) << error.toStdString();
}

} // namespace

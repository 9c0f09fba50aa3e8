/*
 * Keeps the fetch state of sources, the hashes of their items and the results of runs in a
 * PostgreSQL database that several processes can share. open() connects, brings the tables to the
 * current schema and prepares the statements that later calls reuse. A fetcher then claims a
 * source, which leases its row and returns its stored state, and ends with commit(), which writes
 * the new state and gives up the lease in one transaction, or with release(), which only gives up
 * the lease. A timer and the waiting loop of claim() renew the leases, all tied to an owner id
 * made by open().
 */
#include "postgresstatestore.h"

#include "sqlitestatestore.h"
#include "statestore_p.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <functional>
#include <memory>

namespace Rivora {

using namespace StateColumns;

namespace {

// The tables of the SQLite store, with PostgreSQL's types, plus the lease
// of each source and the results of runs that are to give the same results
// when run again. Step n brings version n to n + 1.
const char *const migrations[] = {
    "CREATE TABLE sources("
    " url TEXT PRIMARY KEY, final_url TEXT, discovered TEXT, etag BYTEA, last_modified BYTEA,"
    " status INTEGER NOT NULL DEFAULT 0, checked BIGINT, due BIGINT, retry_at BIGINT, moved_to TEXT,"
    " title TEXT, site_link TEXT, failures INTEGER NOT NULL DEFAULT 0, last_error TEXT,"
    " feed_interval BIGINT NOT NULL DEFAULT 0, skip_hours INTEGER NOT NULL DEFAULT 0,"
    " skip_days INTEGER NOT NULL DEFAULT 0, lease_owner TEXT, lease_until BIGINT);"
    "CREATE TABLE items(source TEXT NOT NULL, key TEXT NOT NULL, first_seen BIGINT NOT NULL,"
    " last_seen BIGINT NOT NULL, hash BYTEA NOT NULL, PRIMARY KEY(source, key));"
    "CREATE INDEX items_by_age ON items(source, last_seen);"
    "CREATE TABLE results(run TEXT NOT NULL, source TEXT NOT NULL, result BYTEA NOT NULL,"
    " created BIGINT NOT NULL, PRIMARY KEY(run, source));"
    "CREATE INDEX results_by_age ON results(created)",
};
// A step added without raising schemaVersion, or the reverse, stops the build here.
static_assert(
    sizeof migrations / sizeof *migrations == PostgresStateStore::schemaVersion, "one migration per schema version");

// The server's clock in milliseconds: leases of workers on many machines
// are compared on one clock.
const char *const serverNow = "(EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT";

// Conflicts PostgreSQL resolves by failing one side: tried again.
bool retryable(const QSqlError &error)
{
    // SQLSTATE codes: 40001 is a serialization failure, 40P01 a detected deadlock, 23505 a unique
    // violation, which two sessions inserting the same key at once can cause.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("23505");
}

// Numbers the connection names. Qt finds connections by name in one list for the process, so two
// open stores must not share a name; the counter is atomic because stores may be opened in
// different threads.
QAtomicInt connections;

} // namespace

// Holds the connection, the lease owner and the prepared statements. An empty connection name or
// null statement pointers mark a closed store, and the public methods test these before they touch
// the database.
class PostgresStateStore::Private
{
public:
    ~Private() { close(); }

    // The false keeps Qt from opening a closed connection again behind the caller's back.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }
    bool exec(QSqlQuery &query, const QVariantList &values, QString *error);
    bool exec(const QString &statement, QString *error);
    bool migrate(QString *error);
    // Runs attempt in a transaction, again while it fails on a conflict.
    bool transaction(const std::function<bool(QString *)> &attempt, QString *error);
    bool commitOnce(const SourceState &state, const QVector<ItemRecord> &seen, const QString &run,
        const QString &source, const QByteArray &result, QString *error);
    // Tries to take the lease of url: its state when taken.
    bool take(const QUrl &url, bool force, SourceState *state, QString *error);
    void renew();
    void close();

    // Name of the Qt connection; empty while the store is closed, which is what close(), sources()
    // and results() check.
    QString connection;
    // Of the last statement that failed.
    QSqlError lastError;
    // A fresh UUID for each open(), stored in lease_owner. It tells this store's leases from those
    // of other stores, including others in the same process.
    QString owner;
    // Length of a lease in milliseconds; it also limits how long claim() waits and sets how often
    // leases are renewed.
    qint64 leaseMs = qint64(defaultLease) * 1000;
    QElapsedTimer sinceRenewal;
    // Parent of the renewal timer and context of its connection, so resetting it ends the
    // renewals.
    std::unique_ptr<QObject> context;
    std::unique_ptr<QSqlQuery> lease, steal, items, source, item, prune, result, free, renewal;
};

// Binds values by position, so their order must be that of the question marks in the statement.
// error is written only on failure; callers rely on it staying empty otherwise.
bool PostgresStateStore::Private::exec(QSqlQuery &query, const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    lastError = query.lastError();
    *error = lastError.text();
    return false;
}

bool PostgresStateStore::Private::exec(const QString &statement, QString *error)
{
    QSqlQuery query(db());
    if (query.exec(statement))
        return true;
    lastError = query.lastError();
    *error = lastError.text();
    return false;
}

// attempt may run up to 21 times, each time from the start, so it must not leave effects outside
// the database that a second run would spoil. The caller passes an empty error, since text already
// in it would hide a commit failure and could be taken for a conflict.
bool PostgresStateStore::Private::transaction(const std::function<bool(QString *)> &attempt, QString *error)
{
    for (int tries = 0;; ++tries) {
        QSqlDatabase database = db();
        if (!database.transaction()) {
            *error = database.lastError().text();
            return false;
        }
        if (attempt(error) && database.commit())
            return true;
        // Read before the rollback, which is itself a statement and can replace the connection's
        // last error.
        const QSqlError last = database.lastError();
        database.rollback();
        if (error->isEmpty())
            *error = last.text();
        // A conflict shows in the statement's error, not the commit's.
        if (tries >= 20
            || !(retryable(last) || error->contains(QLatin1String("deadlock"))
                || error->contains(QLatin1String("duplicate key"))))
            return false;
        // Text left from this conflict would otherwise make the next failure look like a conflict
        // too.
        error->clear();
        // The pause grows with each try, from 5 ms after the first to 100 ms after the twentieth,
        // about one second in total, so the competing transactions get time to finish.
        QThread::msleep(5 + 5 * tries);
    }
}

// Runs wholly in one transaction: the advisory lock lasts until it ends, and a failed step takes
// the earlier ones back with it. The version is read only after the lock is held, so a process
// that waited sees the tables the first one made.
bool PostgresStateStore::Private::migrate(QString *error)
{
    return transaction(
        [&](QString *why) {
            // One process creates the tables; others wait for it here.
            if (!exec(QStringLiteral("SELECT pg_advisory_xact_lock(2005171643)"), why)
                || !exec(QStringLiteral("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT)"), why))
                return false;
            QSqlQuery version(db());
            if (!version.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema-version'"))) {
                *why = version.lastError().text();
                return false;
            }
            // A database without a version row counts as version 0, so the steps start with the
            // first.
            const int found = version.next() ? version.value(0).toInt() : 0;
            const auto run = [this](const QString &statement, QString *problem) { return exec(statement, problem); };
            if (!StateColumns::migrate(found, schemaVersion, migrations, run, why))
                return false;
            return found == schemaVersion
                || exec(QStringLiteral("INSERT INTO meta(key, value) VALUES('schema-version', '%1') "
                                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value")
                            .arg(schemaVersion),
                    why);
        },
        error);
}

// Does nothing on a closed store, so open(), its failure paths and the destructor can all call it.
// The order matters: leases are freed while the connection still works, and the timer goes before
// the renewal statement it uses.
void PostgresStateStore::Private::close()
{
    if (connection.isEmpty())
        return;
    // The sources still leased go back at once rather than at expiry.
    QString ignored;
    exec(
        QStringLiteral("UPDATE sources SET lease_owner = NULL, lease_until = NULL WHERE lease_owner = '%1'").arg(owner),
        &ignored);
    context.reset();
    // Queries must be gone before their connection is closed and removed, as Qt requires.
    for (auto *query : {&lease, &steal, &items, &source, &item, &prune, &result, &free, &renewal})
        query->reset();
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    connection.clear();
}

// Returns true with the stored state when the lease was taken. False with an empty error means
// another owner holds it; false with a text means the statement failed. Both statements take the
// same three values in the same order.
bool PostgresStateStore::Private::take(const QUrl &url, bool force, SourceState *state, QString *error)
{
    QSqlQuery &query = force ? *steal : *lease;
    if (!exec(query, {key(url), owner, leaseMs}, error))
        return false;
    const bool taken = query.next();
    if (taken)
        *state = read(query);
    // Ends the result so that the prepared statement is ready for its next use; the row has been
    // read by then.
    query.finish();
    return taken;
}

// One UPDATE extends the leases of this owner together, however many sources are claimed. The new
// end is counted from the server's present time, not from the old end.
void PostgresStateStore::Private::renew()
{
    QString ignored;
    exec(*renewal, {leaseMs, owner}, &ignored);
    renewal->finish();
    sinceRenewal.start();
}

PostgresStateStore::PostgresStateStore()
    : d(new Private)
{
}

PostgresStateStore::~PostgresStateStore() = default;

// Looks at the scheme only; open() checks the host and the database name.
bool PostgresStateStore::isDatabaseUrl(const QString &name)
{
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

bool PostgresStateStore::open(const QString &url, QString *error)
{
    d->close();
    const QUrl location(url, QUrl::StrictMode);
    // Drops the leading slash: the path "/news" gives the database "news". A further slash is
    // refused below.
    const QString database = location.path().mid(1);
    if (!isDatabaseUrl(url) || !location.isValid() || location.host().isEmpty() || database.isEmpty()
        || database.contains(QLatin1Char('/'))) {
        *error = QStringLiteral("not a database URL (postgresql://USER@HOST:PORT/DB): '%1'").arg(url);
        return false;
    }
    const QString lease = QUrlQuery(location).queryItemValue(QStringLiteral("lease"));
    if (!lease.isEmpty()) {
        bool number = false;
        const double seconds = lease.toDouble(&number);
        if (!number || seconds < 0.1 || seconds > 86400) {
            *error = QStringLiteral("a lease is 0.1 to 86400 seconds, not '%1'").arg(lease);
            return false;
        }
        // Fractions are kept to the millisecond: "lease=2.5" gives 2500.
        d->leaseMs = qint64(seconds * 1000);
    }
    // Shown without the password.
    const QString shown = location.toString(QUrl::RemovePassword | QUrl::RemoveQuery);
    // Set before the first step that can fail after it, because close() cleans up only when there
    // is a name.
    d->connection = QStringLiteral("rivora-postgres-%1").arg(connections.fetchAndAddRelaxed(1));
    d->owner = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), d->connection);
    if (!db.isValid()) {
        *error = QStringLiteral("Qt's PostgreSQL driver (QPSQL) is not installed");
        d->close();
        return false;
    }
    db.setHostName(location.host());
    db.setPort(location.port(5432));
    db.setDatabaseName(database);
    db.setUserName(location.userName());
    db.setPassword(location.password());
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open()) {
        *error = QStringLiteral("cannot connect to %1: %2").arg(shown, db.lastError().text());
        d->close();
        return false;
    }
    QString problem;
    // Notices (a table that exists already) would go to standard error.
    if (!d->exec(QStringLiteral("SET client_min_messages TO WARNING"), &problem) || !d->migrate(&problem)) {
        *error = QStringLiteral("cannot use %1: %2").arg(shown, problem);
        d->close();
        return false;
    }
    // Results are for a run's tasks run again, soon after: old ones go.
    d->exec(QStringLiteral("DELETE FROM results WHERE created < %1")
                .arg(QDateTime::currentSecsSinceEpoch() - qint64(keptResultDays) * 24 * 3600),
        &problem);
    // A failed deletion of old results does not keep the store from opening, so its text must not
    // reach the message built below.
    problem.clear();
    // On failure the text stays in problem, and the chain of && below stops at that statement.
    const auto prepare = [&](std::unique_ptr<QSqlQuery> *query, const QString &statement) {
        query->reset(new QSqlQuery(db));
        if ((*query)->prepare(statement))
            return true;
        problem = (*query)->lastError().text();
        return false;
    };
    const QString columns = QLatin1String(StateColumns::sources);
    const QString now = QLatin1String(serverNow);
    // A row for a source new to the database holds its lease; an existing
    // one is taken when free, expired or ours (or, forced, in any case).
    const QString take = QStringLiteral("INSERT INTO sources(url, lease_owner, lease_until) VALUES(?, ?, %1 + ?) "
                                        "ON CONFLICT(url) DO UPDATE SET lease_owner = excluded.lease_owner, "
                                        "lease_until = excluded.lease_until")
                             .arg(now);
    // RETURNING yields a row only when one was inserted or updated. When the lease statement's
    // WHERE rejects the update, no row comes back, and take() reads that as held by another.
    const QString returning = QStringLiteral(" RETURNING %1").arg(columns);
    // Puts the table name before each column but the first, which gets it from the text in front:
    // "a, b" becomes "a, sources.b".
    const QString prefixed = QString(columns).replace(QLatin1String(", "), QLatin1String(", sources."));
    // The source statement stores the state and sets both lease columns to NULL, so a commit also
    // frees the source. The item statement leaves first_seen alone when the key exists, and the
    // result statement likewise keeps the first created. Pruning needs both conditions: an item
    // must be older than the given time and outside the newest keptItems.
    const bool prepared = prepare(&d->lease,
                              take
                                  + QStringLiteral(" WHERE sources.lease_owner IS NULL OR sources.lease_owner = "
                                                   "excluded.lease_owner OR sources.lease_until < %1")
                                        .arg(now)
                                  + QStringLiteral(" RETURNING sources.") + prefixed)
        && prepare(&d->steal, take + returning)
        && prepare(&d->items,
            QStringLiteral("SELECT key, hash FROM items WHERE source = ? ORDER BY last_seen DESC LIMIT %1")
                .arg(maximumItemsRead))
        && prepare(&d->source,
            QStringLiteral("INSERT INTO sources(%1, lease_owner, lease_until) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, NULL, NULL) ON CONFLICT(url) DO UPDATE SET (%1, lease_owner, "
                           "lease_until) = (%2, NULL, NULL)")
                .arg(columns,
                    QStringLiteral("excluded.")
                        + QString(columns).replace(QLatin1String(", "), QLatin1String(", excluded."))))
        && prepare(&d->item,
            QStringLiteral("INSERT INTO items(source, key, first_seen, last_seen, hash) VALUES(?, ?, ?, ?, ?) "
                           "ON CONFLICT(source, key) DO UPDATE SET last_seen = excluded.last_seen, "
                           "hash = excluded.hash"))
        && prepare(&d->prune,
            QStringLiteral("DELETE FROM items WHERE source = ? AND last_seen < ? AND key NOT IN "
                           "(SELECT key FROM items WHERE source = ? ORDER BY last_seen DESC LIMIT %1)")
                .arg(SqliteStateStore::keptItems))
        && prepare(&d->result,
            QStringLiteral("INSERT INTO results(run, source, result, created) VALUES(?, ?, ?, ?) "
                           "ON CONFLICT(run, source) DO UPDATE SET result = excluded.result"))
        && prepare(&d->free,
            QStringLiteral("UPDATE sources SET lease_owner = NULL, lease_until = NULL WHERE url = ? AND "
                           "lease_owner = ?"))
        && prepare(
            &d->renewal, QStringLiteral("UPDATE sources SET lease_until = %1 + ? WHERE lease_owner = ?").arg(now));
    if (!prepared) {
        *error = QStringLiteral("cannot use %1: %2").arg(shown, problem);
        d->close();
        return false;
    }
    // Renewed from the event loop of the thread that uses the store, three
    // times a lease, and while claim() waits.
    d->context.reset(new QObject);
    auto *timer = new QTimer(d->context.get());
    QObject::connect(timer, &QTimer::timeout, d->context.get(), [this] { d->renew(); });
    // A lease of 30 seconds is renewed every 10 seconds. The shortest lease, 100 ms, would give 33
    // ms and is raised to 50.
    timer->start(int(qMax<qint64>(50, d->leaseMs / 3)));
    d->sinceRenewal.start();
    return true;
}

// Rows that claim() inserted but no commit has filled have no checked time and are left out. A
// closed store or a failed query gives an empty list.
QList<SourceState> PostgresStateStore::sources()
{
    QList<SourceState> states;
    if (d->connection.isEmpty())
        return states;
    QSqlQuery query(d->db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM sources WHERE checked IS NOT NULL ORDER BY url")
                        .arg(QLatin1String(StateColumns::sources))))
        return states;
    while (query.next())
        states.append(read(query));
    return states;
}

// Blocks the calling thread while another owner holds the source. The state returned carries url
// even when the store is closed or the query fails; warning is written only on failure.
SourceState PostgresStateStore::claim(const QUrl &url, QString *warning)
{
    SourceState state;
    state.url = url;
    if (!d->lease)
        return state;
    // Another fetcher holds it: wait for its commit, at most a lease, then
    // take it anyway (a fetcher stuck that long has lost it).
    QElapsedTimer waited;
    waited.start();
    QString error;
    bool taken = d->take(url, false, &state, &error);
    // A holder that stopped renewing loses the lease at its expiry through the ordinary statement.
    // The forced one after the loop is for a holder that keeps renewing past the full wait.
    while (!taken && error.isEmpty() && waited.elapsed() < d->leaseMs) {
        QThread::msleep(20);
        // The sleeping thread runs no event loop, so the timer cannot fire; without this, leases
        // on other sources claimed earlier could expire during the wait.
        if (d->sinceRenewal.elapsed() > d->leaseMs / 3)
            d->renew();
        taken = d->take(url, false, &state, &error);
    }
    if (!taken && error.isEmpty())
        taken = d->take(url, true, &state, &error);
    if (!error.isEmpty())
        *warning = QStringLiteral("cannot read the state of %1: %2").arg(key(url), error);
    // Set again because the state may have been replaced by the row, which is stored under
    // key(url) and not under the spelling the caller used.
    state.url = url;
    return state;
}

// Gives the hash of each item by its key, limited to the maximumItemsRead seen last.
QHash<QString, QByteArray> PostgresStateStore::items(const QUrl &url, QString *warning)
{
    QHash<QString, QByteArray> known;
    if (!d->items)
        return known;
    QSqlQuery &query = *d->items;
    QString error;
    if (!d->exec(query, {key(url)}, &error)) {
        *warning = QStringLiteral("cannot read the items of %1: %2").arg(key(url), error);
        return known;
    }
    return StateColumns::readItems(query);
}

// Frees the lease without storing anything. The owner is part of the condition, so a lease that
// another store has taken over meanwhile stays in place.
void PostgresStateStore::release(const QUrl &url)
{
    if (!d->free)
        return;
    QString ignored;
    d->exec(*d->free, {key(url), d->owner}, &ignored);
}

// The empty run name makes commitOnce() skip the results table.
bool PostgresStateStore::commit(const SourceState &state, const QVector<ItemRecord> &seen, QString *error)
{
    return commit(state, seen, QString(), QString(), QByteArray(), error);
}

bool PostgresStateStore::commit(const SourceState &state, const QVector<ItemRecord> &seen, const QString &run,
    const QString &source, const QByteArray &result, QString *error)
{
    if (!d->source) {
        *error = QStringLiteral("the state database is not open");
        return false;
    }
    QString problem;
    // The whole of commitOnce() is repeated after a conflict. That works because the rollback
    // undid the earlier try and its statements give the same rows when run again.
    if (d->transaction([&](QString *why) { return d->commitOnce(state, seen, run, source, result, why); }, &problem))
        return true;
    *error = QStringLiteral("cannot store the state of %1: %2").arg(key(state.url), problem);
    return false;
}

// Must run inside transaction(): the state, items, result and freed lease then become visible
// together, and the next fetcher to take the lease reads the new state.
bool PostgresStateStore::Private::commitOnce(const SourceState &state, const QVector<ItemRecord> &seen,
    const QString &run, const QString &sourceName, const QByteArray &resultJson, QString *error)
{
    if (!exec(*source, values(state), error))
        return false;
    const QDateTime when = state.checked.isValid() ? state.checked : QDateTime::currentDateTimeUtc();
    const qint64 seconds = when.toSecsSinceEpoch();
    for (const ItemRecord &record : seen) {
        // The time is bound twice, as first_seen and last_seen; for a known item only last_seen
        // and the hash change.
        if (!exec(*item, {key(state.url), record.key, seconds, seconds, record.hash}, error))
            return false;
    }
    // An answer without items prunes nothing, so the known items survive it. The source key is
    // bound twice, for the outer DELETE and for the inner SELECT. The qint64 keeps the seconds
    // from being multiplied as int.
    if (!seen.isEmpty()
        && !exec(
            *prune, {key(state.url), seconds - qint64(SqliteStateStore::pruneDays) * 24 * 3600, key(state.url)}, error))
        return false;
    return run.isEmpty() || exec(*result, {run, sourceName, resultJson, seconds}, error);
}

// Maps source names to the stored results of run. An empty hash with error untouched means that
// the run has none; a closed store or a failed query sets error.
QHash<QString, QByteArray> PostgresStateStore::results(const QString &run, QString *error)
{
    QHash<QString, QByteArray> found;
    if (d->connection.isEmpty()) {
        *error = QStringLiteral("the state database is not open");
        return found;
    }
    QSqlQuery query(d->db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT source, result FROM results WHERE run = ?"));
    query.bindValue(0, run);
    if (!query.exec()) {
        *error = query.lastError().text();
        return found;
    }
    while (query.next())
        found.insert(query.value(0).toString(), query.value(1).toByteArray());
    return found;
}

} // namespace Rivora

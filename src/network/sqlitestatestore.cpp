#include "sqlitestatestore.h"

#include "statestore_p.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Rivora {

namespace {

// Entries of the older cache folder beyond this are not ours.
constexpr qint64 maximumEntrySize = 64 * 1024;

// The schema, one step per version: step n brings version n to n + 1.
const char *const migrations[] = {
    "CREATE TABLE sources("
    " url TEXT PRIMARY KEY, final_url TEXT, discovered TEXT, etag BLOB, last_modified BLOB,"
    " status INTEGER NOT NULL DEFAULT 0, checked INTEGER, due INTEGER, retry_at INTEGER, moved_to TEXT,"
    " title TEXT, site_link TEXT, failures INTEGER NOT NULL DEFAULT 0, last_error TEXT,"
    " feed_interval INTEGER NOT NULL DEFAULT 0, skip_hours INTEGER NOT NULL DEFAULT 0,"
    " skip_days INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE items(source TEXT NOT NULL, key TEXT NOT NULL, first_seen INTEGER NOT NULL,"
    " last_seen INTEGER NOT NULL, hash TEXT NOT NULL, PRIMARY KEY(source, key)) WITHOUT ROWID;"
    "CREATE INDEX items_by_age ON items(source, last_seen);"
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT)",
};
static_assert(
    sizeof migrations / sizeof *migrations == SqliteStateStore::schemaVersion, "one migration per schema version");

using namespace StateColumns;

// Why path must not be used: a link, a FIFO, a device, a hard link (whose
// other name may be outside the folder); empty when it is missing or a
// regular file of its own.
QString untrusted(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("a symbolic link");
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("not a regular file");
    if (status.st_nlink > 1)
        return QStringLiteral("a file with other names");
    return QString();
}

// The bytes of a regular file at path, up to limit; opened without
// following links and without blocking, so neither a link nor a FIFO nor a
// device is read. False with *error set otherwise.
bool readRegularFile(const QString &path, qint64 limit, QByteArray *data, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno == ELOOP ? QStringLiteral("a symbolic link") : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const std::unique_ptr<int, void (*)(int *)> closer(new int(fd), [](int *f) {
        ::close(*f);
        delete f;
    });
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = QStringLiteral("not a regular file");
        return false;
    }
    if (status.st_size > limit) {
        *error = QStringLiteral("larger than %1 bytes").arg(limit);
        return false;
    }
    data->resize(int(status.st_size));
    qint64 done = 0;
    while (done < data->size()) {
        const ssize_t got = ::read(fd, data->data() + done, size_t(data->size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    data->resize(int(done));
    return true;
}

// An entry of the older cache folder, as that cache wrote it.
bool readJsonEntry(const QByteArray &data, SourceState *state)
{
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(data, &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        return false;
    const auto string = [&](const char *name) { return object.value(QLatin1String(name)).toString(); };
    state->url = QUrl(string("url"), QUrl::StrictMode);
    state->eTag = string("etag").toLatin1();
    state->lastModified = string("lastModified").toLatin1();
    state->finalUrl = QUrl(string("finalUrl"), QUrl::StrictMode);
    state->discovered = QUrl(string("discovered"), QUrl::StrictMode);
    state->retryAt = QDateTime::fromString(string("retryAt"), Qt::ISODate);
    return isWebUrl(state->url) && NetworkRetriever::acceptsValidator(state->eTag)
        && NetworkRetriever::acceptsValidator(state->lastModified);
}

QAtomicInt connections;

// SQLite's primary result codes of a lock held elsewhere.
constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;

} // namespace

class SqliteStateStore::Private
{
public:
    ~Private() { close(); }

    bool exec(const QString &statement, QString *error);
    // Sets *error from error and notes whether it was a lock conflict.
    bool failed(const QSqlError &error, QString *text);
    // Runs attempt (one transaction) until it succeeds, fails otherwise
    // than on a lock, or busyTimeout has passed. SQLite answers some lock
    // conflicts at once without waiting: a connection switching a new file
    // to WAL, one recovering the log.
    bool retrying(const std::function<bool(QString *)> &attempt, QString *error);
    bool initialise(const QString &dir, QString *error);
    bool commitOnce(const SourceState &state, const QVector<ItemRecord> &seen, QString *error);
    bool migrate(QString *error);
    bool importFolder(const QString &dir, QString *error);
    bool store(const SourceState &state, QString *error);
    void close();

    QString connection;
    QStringList warnings;
    bool busy = false;
    std::unique_ptr<QSqlQuery> claim, items, source, item, prune;
};

bool SqliteStateStore::Private::exec(const QString &statement, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    return query.exec(statement) || failed(query.lastError(), error);
}

bool SqliteStateStore::Private::failed(const QSqlError &error, QString *text)
{
    const int code = error.nativeErrorCode().toInt();
    busy = (code & 0xff) == sqliteBusy || (code & 0xff) == sqliteLocked;
    *text = error.text();
    return false;
}

bool SqliteStateStore::Private::retrying(const std::function<bool(QString *)> &attempt, QString *error)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        busy = false;
        if (attempt(error))
            return true;
        const bool again = busy && clock.elapsed() < busyTimeout;
        QString ignored;
        exec(QStringLiteral("ROLLBACK"), &ignored);
        if (!again)
            return false;
        QThread::msleep(10);
    }
}

void SqliteStateStore::Private::close()
{
    if (connection.isEmpty())
        return;
    claim.reset();
    items.reset();
    source.reset();
    item.reset();
    prune.reset();
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
    connection.clear();
}

bool SqliteStateStore::Private::migrate(QString *error)
{
    QSqlQuery version(QSqlDatabase::database(connection, false));
    if (!version.exec(QStringLiteral("PRAGMA user_version")) || !version.next()) {
        return failed(version.lastError(), error);
    }
    const int found = version.value(0).toInt();
    const auto run = [this](const QString &statement, QString *why) { return exec(statement, why); };
    if (!StateColumns::migrate(found, schemaVersion, migrations, run, error))
        return false;
    return found == schemaVersion || exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion), error);
}

bool SqliteStateStore::Private::importFolder(const QString &dir, QString *error)
{
    QSqlQuery done(QSqlDatabase::database(connection, false));
    if (!done.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'json-imported'"))) {
        return failed(done.lastError(), error);
    }
    if (done.next())
        return true;
    // Links, FIFOs and devices are listed too, to be refused by name.
    const QStringList names = QDir(dir).entryList(
        {QStringLiteral("*.json")}, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = QDir(dir).filePath(name);
        QByteArray data;
        QString why;
        SourceState state;
        if (!readRegularFile(path, maximumEntrySize, &data, &why)) {
            warnings.append(QStringLiteral("ignoring the cache entry %1: %2").arg(path, why));
            continue;
        }
        if (!readJsonEntry(data, &state)) {
            warnings.append(QStringLiteral("ignoring the damaged cache entry %1").arg(path));
            continue;
        }
        if (!store(state, error))
            return false;
    }
    return exec(QStringLiteral("INSERT INTO meta(key, value) VALUES('json-imported', '1')"), error);
}

bool SqliteStateStore::Private::store(const SourceState &state, QString *error)
{
    QSqlQuery &query = *source;
    const QVariantList values = StateColumns::values(state);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return query.exec() || failed(query.lastError(), error);
}

SqliteStateStore::SqliteStateStore()
    : d(new Private)
{
}

SqliteStateStore::~SqliteStateStore() = default;

QString SqliteStateStore::fileName()
{
    return QStringLiteral("state.sqlite");
}

bool SqliteStateStore::open(const QString &dir, QString *error)
{
    d->close();
    if (!QFileInfo::exists(dir)) {
        if (!QDir().mkpath(dir)
            || !QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            *error = QStringLiteral("cannot create the folder %1").arg(dir);
            return false;
        }
    }
    if (!QFileInfo(dir).isDir() || !QFileInfo(dir).isWritable()) {
        *error = QStringLiteral("cannot write to the folder %1").arg(dir);
        return false;
    }
    const QString path = QDir(dir).filePath(fileName());
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(suffix);
        const QString why = untrusted(file);
        if (!why.isEmpty()) {
            *error = QStringLiteral("refusing %1: %2").arg(file, why);
            return false;
        }
    }
    d->connection = QStringLiteral("rivora-state-%1").arg(connections.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout));
    if (!db.open()) {
        *error = QStringLiteral("cannot open %1: %2").arg(path, db.lastError().text());
        d->close();
        return false;
    }
    QString problem;
    if (!d->retrying([&](QString *why) { return d->initialise(dir, why); }, &problem)) {
        *error = QStringLiteral("cannot use %1: %2").arg(path, problem);
        d->close();
        return false;
    }
    return true;
}

bool SqliteStateStore::Private::initialise(const QString &dir, QString *error)
{
    warnings.clear();
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    // WAL lets readers and one writer work at once; NORMAL syncs at
    // checkpoints only, which WAL keeps consistent. A file someone else
    // made may hold triggers and views: they run no function of ours.
    if (!exec(QStringLiteral("PRAGMA trusted_schema = OFF"), error)
        || !exec(QStringLiteral("PRAGMA journal_mode = WAL"), error)
        || !exec(QStringLiteral("PRAGMA synchronous = NORMAL"), error)
        || !exec(QStringLiteral("BEGIN IMMEDIATE"), error) || !migrate(error))
        return false;
    const auto prepare = [&](std::unique_ptr<QSqlQuery> *query, const QString &statement) {
        query->reset(new QSqlQuery(db));
        return (*query)->prepare(statement) || failed((*query)->lastError(), error);
    };
    return prepare(
               &claim, QStringLiteral("SELECT %1 FROM sources WHERE url = ?").arg(QLatin1String(StateColumns::sources)))
        && prepare(&items,
            QStringLiteral("SELECT key, hash FROM items WHERE source = ? ORDER BY last_seen DESC LIMIT %1")
                .arg(maximumItemsRead))
        && prepare(&source,
            QStringLiteral("INSERT OR REPLACE INTO sources(%1) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?)")
                .arg(QLatin1String(StateColumns::sources)))
        && prepare(&item,
            QStringLiteral("INSERT INTO items(source, key, first_seen, last_seen, hash) VALUES(?, ?, ?, ?, ?) "
                           "ON CONFLICT(source, key) DO UPDATE SET last_seen = excluded.last_seen, "
                           "hash = excluded.hash"))
        && prepare(&prune,
            QStringLiteral("DELETE FROM items WHERE source = ? AND last_seen < ? AND key NOT IN "
                           "(SELECT key FROM items WHERE source = ? ORDER BY last_seen DESC LIMIT %1)")
                .arg(keptItems))
        && importFolder(dir, error) && exec(QStringLiteral("COMMIT"), error);
}

QStringList SqliteStateStore::takeWarnings()
{
    QStringList warnings;
    warnings.swap(d->warnings);
    return warnings;
}

QList<SourceState> SqliteStateStore::sources()
{
    QList<SourceState> states;
    if (d->connection.isEmpty())
        return states;
    QSqlQuery query(QSqlDatabase::database(d->connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM sources ORDER BY url").arg(QLatin1String(StateColumns::sources))))
        return states;
    while (query.next())
        states.append(StateColumns::read(query));
    return states;
}

SourceState SqliteStateStore::claim(const QUrl &url, QString *warning)
{
    SourceState state;
    state.url = url;
    if (!d->claim)
        return state;
    QSqlQuery &query = *d->claim;
    query.bindValue(0, key(url));
    if (!query.exec()) {
        *warning = QStringLiteral("cannot read the state of %1: %2").arg(key(url), query.lastError().text());
        return state;
    }
    if (query.next())
        state = StateColumns::read(query);
    query.finish();
    state.url = url;
    return state;
}

QHash<QString, QByteArray> SqliteStateStore::items(const QUrl &url, QString *warning)
{
    QHash<QString, QByteArray> known;
    if (!d->items)
        return known;
    QSqlQuery &query = *d->items;
    query.bindValue(0, key(url));
    if (!query.exec()) {
        *warning = QStringLiteral("cannot read the items of %1: %2").arg(key(url), query.lastError().text());
        return known;
    }
    return StateColumns::readItems(query);
}

bool SqliteStateStore::commit(const SourceState &state, const QVector<ItemRecord> &seen, QString *error)
{
    if (!d->source) {
        *error = QStringLiteral("the state database is not open");
        return false;
    }
    QString problem;
    if (d->retrying([&](QString *why) { return d->commitOnce(state, seen, why); }, &problem))
        return true;
    *error = QStringLiteral("cannot store the state of %1: %2").arg(key(state.url), problem);
    return false;
}

bool SqliteStateStore::Private::commitOnce(const SourceState &state, const QVector<ItemRecord> &seen, QString *error)
{
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), error) || !store(state, error))
        return false;
    const QDateTime when = state.checked.isValid() ? state.checked : QDateTime::currentDateTimeUtc();
    const qint64 seconds = when.toSecsSinceEpoch();
    for (const ItemRecord &record : seen) {
        const QVariantList values{key(state.url), record.key, seconds, seconds, record.hash};
        for (int v = 0; v < values.size(); ++v)
            item->bindValue(v, values.at(v));
        if (!item->exec())
            return failed(item->lastError(), error);
    }
    if (!seen.isEmpty()) {
        prune->bindValue(0, key(state.url));
        prune->bindValue(1, seconds - qint64(pruneDays) * 24 * 3600);
        prune->bindValue(2, key(state.url));
        if (!prune->exec())
            return failed(prune->lastError(), error);
    }
    return exec(QStringLiteral("COMMIT"), error);
}

} // namespace Rivora

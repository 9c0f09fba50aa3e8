/*
 * Runs a set of feed fetches on a private thread and hands each source's result, as compact JSON,
 * to whichever thread asks for it. The constructor starts the thread and blocks while start()
 * opens the cache, queues results already recorded for the run and gives the remaining sources to
 * the fetcher. As each source finishes, add() writes its JSON, commits it through the journal if
 * the run has a name, and queues it; next() takes from that queue. The queue is shared under a
 * mutex, while fetcher, journal and store are created, used and destroyed on the private thread.
 */
#include "fetch.h"

#include <resultjson.h>

#include <rivora/feed.h>
#include <rivora/network/postgresstatestore.h>
#include <rivora/network/sqlitestatestore.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

namespace {

// Qt's event loops need an application object; a Python process has none.
// Made once and never freed: it must outlive every fetch of the process.
void ensureApplication()
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, so both need static storage to stay
    // valid after this function returns.
    static int argc = 1;
    static char name[] = "rivora";
    static char *argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

QByteArray userAgent()
{
    return QByteArrayLiteral("rivora/" RIVORA_PYTHON_VERSION " (Python)");
}

} // namespace

// Holds each commit of the fetcher until the source's result is written,
// then commits state and result in one transaction: a run lost half way
// leaves neither for its sources, so running it again gives what it would
// have given.
class JournalStore : public Rivora::FetchStateStore
{
public:
    explicit JournalStore(Rivora::PostgresStateStore *store)
        : m_store(store)
    {
    }

    Rivora::SourceState claim(const QUrl &url, QString *warning) override { return m_store->claim(url, warning); }
    QHash<QString, QByteArray> items(const QUrl &url, QString *warning) override
    {
        return m_store->items(url, warning);
    }
    void release(const QUrl &url) override { m_store->release(url); }
    bool commit(const Rivora::SourceState &state, const QVector<Rivora::ItemRecord> &seen, QString *) override
    {
        // Reports success although nothing is written yet; the record waits here until the
        // overload below is called with its URL.
        m_pending.append({state, seen});
        return true;
    }

    // Commits what was held for the sources at urls, the result with the last.
    void commit(const QList<QUrl> &urls, const QString &run, const QString &source, const QByteArray &result)
    {
        QList<Pending> mine;
        for (const QUrl &url : urls) {
            // Takes at most one held record per URL, so a further record for the same URL stays
            // for a later call.
            for (int i = 0; i < m_pending.size(); ++i) {
                if (m_pending.at(i).state.url == url) {
                    mine.append(m_pending.takeAt(i));
                    break;
                }
            }
        }
        QString ignored;
        for (int i = 0; i < mine.size(); ++i) {
            // With two held records, the first is committed alone and the second together with the
            // result, so the result is never written ahead of the other state.
            if (i + 1 < mine.size())
                m_store->commit(mine.at(i).state, mine.at(i).seen, &ignored);
            else
                m_store->commit(mine.at(i).state, mine.at(i).seen, run, source, result, &ignored);
        }
    }

private:
    struct Pending {
        Rivora::SourceState state;
        QVector<Rivora::ItemRecord> seen;
    };
    // Not owned: FetchRun keeps the store and destroys it after the journal.
    Rivora::PostgresStateStore *m_store;
    QList<Pending> m_pending;
};

FetchRun::FetchRun(const QStringList &sources, const FetchSettings &settings)
    : m_settings(settings)
{
    // A refused source stays in the list with its reason, so that indexes and the count of results
    // still match what the caller gave.
    for (const QString &given : sources) {
        Rivora::FetchSource source;
        source.name = given;
        source.url = QUrl(given, QUrl::StrictMode);
        if (!Rivora::isWebUrl(source.url))
            source.refused = QStringLiteral("only http:// and https:// URLs are read, not '%1'").arg(given);
        else if (!source.url.isValid() || source.url.host().isEmpty())
            source.refused = QStringLiteral("not a valid URL: '%1'").arg(given);
        m_sources.append(source);
    }
    m_remaining = m_sources.size();
    ensureApplication();
    // The fetcher, its store's connection and its sockets live in a thread
    // of their own, whatever thread reads the results.
    m_thread.reset(new QThread);
    m_thread->start();
    m_context.reset(new QObject);
    m_context->moveToThread(m_thread.data());
    QString error;
    // The call blocks until start() has returned on the other thread, which is what makes
    // capturing the local error by reference valid.
    QMetaObject::invokeMethod(
        m_context.data(), [this, &error] { error = start(); }, Qt::BlockingQueuedConnection);
    // A null string means success. The destructor does not run when a constructor throws, so the
    // thread has to be stopped here.
    if (!error.isNull()) {
        stop();
        throw FetchError(error);
    }
}

FetchRun::~FetchRun()
{
    stop();
}

QString FetchRun::start()
{
    if (m_settings.threadSetup)
        m_settings.threadSetup();
    QString problem;
    Rivora::PostgresStateStore *postgres = nullptr;
    if (Rivora::PostgresStateStore::isDatabaseUrl(m_settings.cache)) {
        postgres = new Rivora::PostgresStateStore;
        m_store.reset(postgres);
        if (!postgres->open(m_settings.cache, &problem))
            return QStringLiteral("cache: %1").arg(problem);
    } else if (!m_settings.cache.isEmpty()) {
        auto *store = new Rivora::SqliteStateStore;
        m_store.reset(store);
        if (!store->open(m_settings.cache, &problem))
            return QStringLiteral("cache: %1").arg(problem);
    }
    QHash<QString, QByteArray> recorded;
    if (!m_settings.run.isEmpty()) {
        if (!postgres)
            return QStringLiteral("a run that can be run again needs a PostgreSQL cache");
        // Results are looked up by source name; one that is found is queued as it was stored, and
        // its source is not fetched again.
        recorded = postgres->results(m_settings.run, &problem);
        if (!problem.isEmpty())
            return QStringLiteral("cache: %1").arg(problem);
        m_journal.reset(new JournalStore(postgres));
    }
    QList<Rivora::FetchSource> fetched;
    for (int i = 0; i < m_sources.size(); ++i) {
        const auto found = recorded.constFind(m_sources.at(i).name);
        if (found != recorded.constEnd()) {
            QMutexLocker lock(&m_mutex);
            m_ready.enqueue(*found);
        } else {
            fetched.append(m_sources.at(i));
            // Maps the fetcher's indexes back to m_sources: of three sources with the second
            // recorded, m_fetched is {0, 2}, and the fetcher's index 1 means source 2.
            m_fetched.append(i);
        }
    }
    m_fetcher.reset(new Rivora::FeedFetcher);
    m_fetcher->setJobs(m_settings.jobs);
    m_fetcher->setPerHost(m_settings.perHost);
    m_fetcher->setTimeout(m_settings.timeoutMs);
    m_fetcher->setUserAgent(userAgent());
    if (m_store) {
        m_fetcher->setStateStore(m_journal ? m_journal.get() : m_store.get());
        m_fetcher->setOnlyNew(m_settings.onlyNew);
        m_fetcher->setOnlyDue(m_settings.onlyDue);
    }
    QObject::connect(m_fetcher.get(), &Rivora::FeedFetcher::sourceFinished,
        [this](int index, const Rivora::FetchResult &result) { add(m_fetched.at(index), result); });
    if (!fetched.isEmpty())
        m_fetcher->fetch(fetched);
    return QString();
}

void FetchRun::add(int index, const Rivora::FetchResult &result)
{
    const Rivora::FetchSource &source = m_sources.at(index);
    QByteArray json;
    {
        // The inner block ends the writer and the buffer before json is used below.
        QBuffer buffer(&json);
        buffer.open(QIODevice::WriteOnly);
        JsonWriter writer(&buffer, JsonWriter::Compact);
        const OutputSettings settings = resultOutputSettings(source.url, result, false, false, m_settings.onlyNew);
        writeResultJson(writer, source.name, result, result.feed, settings);
        writer.flush();
    }
    // Committed before it is queued, so a reader does not receive a result ahead of the attempt to
    // store it.
    if (m_journal)
        m_journal->commit({source.url, result.discovered}, m_settings.run, source.name, json);
    QMutexLocker lock(&m_mutex);
    m_ready.enqueue(json);
    m_arrived.wakeAll();
}

std::optional<QByteArray> FetchRun::next()
{
    // Results come in the order they were queued, recorded ones first, not in the order of the
    // sources. The count falls by one per result taken, and at zero the call returns nullopt
    // instead of waiting.
    QMutexLocker lock(&m_mutex);
    if (m_remaining == 0)
        return std::nullopt;
    while (m_ready.isEmpty())
        m_arrived.wait(&m_mutex);
    --m_remaining;
    return m_ready.dequeue();
}

void FetchRun::stop()
{
    // A second call finds no thread and does nothing.
    if (!m_thread)
        return;
    // Deleting a fetcher that still fetches aborts its transfers.
    QMetaObject::invokeMethod(
        m_context.data(),
        [this] {
            // The fetcher goes first because it holds a plain pointer to the journal or store, and
            // the journal holds one to the store.
            m_fetcher.reset();
            m_journal.reset();
            m_store.reset();
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_context.reset();
    m_thread.reset();
}

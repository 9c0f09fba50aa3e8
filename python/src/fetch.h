#ifndef RIVORA_PYTHON_FETCH_H
#define RIVORA_PYTHON_FETCH_H

#include <rivora/network/feedfetcher.h>

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QQueue>
#include <QScopedPointer>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QThread;

struct FetchSettings {
    int jobs = Rivora::FeedFetcher::defaultJobs;
    int perHost = Rivora::FeedFetcher::defaultPerHost;
    int timeoutMs = 30000;
    // The state database's folder; none when empty.
    QString cache;
    bool onlyNew = false;
    bool onlyDue = false;
    // With a PostgreSQL cache: the name of a run that gives the same results
    // when it is run again. Each source's result is recorded in the
    // transaction of its state, and a source recorded already gives the
    // recorded result without a fetch.
    QString run;
    // Called first in the fetch's thread.
    std::function<void()> threadSetup;
};

class JournalStore;

// A fetch that cannot start (the cache cannot be opened).
class FetchError : public std::runtime_error
{
public:
    explicit FetchError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// One rivora.fetch: the library's fetcher in a thread of its own, its
// results as the tool's --jsonl objects in the order they finish. Touches
// no Python object, so it runs with the GIL released.
class FetchRun
{
public:
    FetchRun(const QStringList &sources, const FetchSettings &settings);
    ~FetchRun();
    FetchRun(const FetchRun &) = delete;
    FetchRun &operator=(const FetchRun &) = delete;

    // The JSON of the next result to finish, waiting for it; none when every
    // source has given its result.
    std::optional<QByteArray> next();

    // Ends the fetch, aborting what still runs.
    void stop();

private:
    QString start();
    void add(int index, const Rivora::FetchResult &result);

    FetchSettings m_settings;
    QList<Rivora::FetchSource> m_sources;
    QScopedPointer<QThread> m_thread;
    QScopedPointer<QObject> m_context;
    // Made, used and deleted in m_thread.
    std::unique_ptr<Rivora::FetchStateStore> m_store;
    std::unique_ptr<JournalStore> m_journal;
    // The index in m_sources of each source fetched.
    QVector<int> m_fetched;
    std::unique_ptr<Rivora::FeedFetcher> m_fetcher;

    QMutex m_mutex;
    QWaitCondition m_arrived;
    QQueue<QByteArray> m_ready;
    int m_remaining = 0;
};

#endif

#include "fetch.h"

#include <resultjson.h>

#include <rivora/feed.h>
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

FetchRun::FetchRun(const QStringList &sources, const FetchSettings &settings)
    : m_settings(settings)
{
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
    QMetaObject::invokeMethod(
        m_context.data(), [this, &error] { error = start(); }, Qt::BlockingQueuedConnection);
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
    if (!m_settings.cache.isEmpty()) {
        auto *store = new Rivora::SqliteStateStore;
        m_store.reset(store);
        QString problem;
        if (!store->open(m_settings.cache, &problem))
            return QStringLiteral("cache: %1").arg(problem);
    }
    m_fetcher.reset(new Rivora::FeedFetcher);
    m_fetcher->setJobs(m_settings.jobs);
    m_fetcher->setPerHost(m_settings.perHost);
    m_fetcher->setTimeout(m_settings.timeoutMs);
    m_fetcher->setUserAgent(userAgent());
    if (m_store) {
        m_fetcher->setStateStore(m_store.get());
        m_fetcher->setOnlyNew(m_settings.onlyNew);
        m_fetcher->setOnlyDue(m_settings.onlyDue);
    }
    QObject::connect(m_fetcher.get(), &Rivora::FeedFetcher::sourceFinished,
        [this](int index, const Rivora::FetchResult &result) { add(index, result); });
    if (m_sources.isEmpty())
        return QString();
    m_fetcher->fetch(m_sources);
    return QString();
}

void FetchRun::add(int index, const Rivora::FetchResult &result)
{
    const Rivora::FetchSource &source = m_sources.at(index);
    QByteArray json;
    {
        QBuffer buffer(&json);
        buffer.open(QIODevice::WriteOnly);
        JsonWriter writer(&buffer, JsonWriter::Compact);
        const OutputSettings settings = resultOutputSettings(source.url, result, false, false, m_settings.onlyNew);
        writeResultJson(writer, source.name, result, result.feed, settings);
        writer.flush();
    }
    QMutexLocker lock(&m_mutex);
    m_ready.enqueue(json);
    m_arrived.wakeAll();
}

std::optional<QByteArray> FetchRun::next()
{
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
    if (!m_thread)
        return;
    // Deleting a fetcher that still fetches aborts its transfers.
    QMetaObject::invokeMethod(
        m_context.data(),
        [this] {
            m_fetcher.reset();
            m_store.reset();
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    m_context.reset();
    m_thread.reset();
}

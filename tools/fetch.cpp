#include "fetch.h"

#include "options.h"
#include "scheduler.h"

#include <rivora/feed.h>
#include <rivora/loader.h>

Fetch::Fetch(const Source &source, const Options &options, Scheduler *scheduler,
    const std::function<void(const FetchResult &)> &done)
    : m_source(source)
    , m_options(options)
    , m_scheduler(scheduler)
    , m_done(done)
{
}

void Fetch::start()
{
    if (!m_source.refused.isEmpty()) {
        finish(errorName(Rivora::RetrieverError), ExitRetrieval, m_source.refused);
        return;
    }
    transfer(m_source.name, m_source.url, m_source.web);
}

void Fetch::transfer(const QString &name, const QUrl &url, bool web)
{
    m_current = name;
    m_host = web ? url.host().toLower() : QString();
    m_scheduler->request(m_host, [this, url, web] {
        Rivora::Loader *loader = Rivora::Loader::create();
        QObject::connect(loader, &Rivora::Loader::loadingComplete,
            [this](
                Rivora::Loader *done, Rivora::FeedPtr feed, Rivora::ErrorCode error) { complete(done, feed, error); });
        Rivora::DataRetriever *retriever = nullptr;
        if (web)
            retriever = new HttpRetriever(m_options.timeoutMs, m_options.maxBytes, &m_report);
        else
            retriever = new FileRetriever(m_options.maxBytes, &m_report);
        loader->loadFrom(url, retriever);
    });
}

void Fetch::complete(Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error)
{
    m_scheduler->release(m_host);
    m_result.bytes += m_report.bytes;
    if (error == Rivora::Success && feed) {
        m_result.feed = feed;
        finish(errorName(error), ExitSuccess);
        return;
    }
    if (error == Rivora::RetrieverError) {
        finish(errorName(error), ExitRetrieval,
            QStringLiteral("%1 (retriever error %2)")
                .arg(m_report.reason.isEmpty() ? QStringLiteral("failed") : m_report.reason)
                .arg(loader->retrieverError()));
        return;
    }
    // A success without a feed cannot be shown; it is reported as invalid.
    const QString name = errorName(error == Rivora::Success ? Rivora::InvalidDocument : error);
    const QUrl discovered = loader->discoveredFeedURL();
    if (discovered.isEmpty()) {
        finish(name, ExitNotAFeed);
        return;
    }
    const QString feedUrl = discovered.toString(QUrl::FullyEncoded);
    m_result.messages.append(QStringLiteral("%1 advertises the feed %2").arg(m_current, feedUrl));
    m_result.discovered = discovered;
    if (m_followed) {
        // Discovery is followed once only.
        finish(name, ExitNotAFeed);
    } else if (!m_options.follow) {
        finish(name, ExitFeedNotFollowed, QStringLiteral("not following the feed: --no-follow"));
    } else if (!isWebUrl(discovered)) {
        finish(name, ExitFeedNotFollowed, QStringLiteral("not following the feed: not an http or https URL"));
    } else {
        m_followed = true;
        m_report = RetrievalReport();
        transfer(feedUrl, discovered, true);
    }
}

void Fetch::finish(const QString &outcome, int exitStatus, const QString &error)
{
    m_result.outcome = outcome;
    m_result.exitStatus = exitStatus;
    m_result.error = error;
    if (exitStatus != ExitSuccess) {
        const QString current = m_current.isEmpty() ? m_source.name : m_current;
        if (outcome == errorName(Rivora::RetrieverError))
            m_result.messages.append(QStringLiteral("%1: %2: %3").arg(outcome, current, error));
        else if (error.isEmpty())
            m_result.messages.append(QStringLiteral("%1: %2").arg(outcome, current));
        else
            m_result.messages.append(QStringLiteral("%1: %2 (%3)").arg(outcome, current, error));
    }
    m_done(m_result);
}

QString errorName(Rivora::ErrorCode error)
{
    switch (error) {
    case Rivora::Success:
        return QStringLiteral("Success");
    case Rivora::Aborted:
        return QStringLiteral("Aborted");
    case Rivora::RetrieverError:
        return QStringLiteral("RetrieverError");
    case Rivora::MalformedXml:
        return QStringLiteral("MalformedXml");
    case Rivora::NoParserAccepted:
        return QStringLiteral("NoParserAccepted");
    case Rivora::InvalidDocument:
        return QStringLiteral("InvalidDocument");
    }
    return QString::number(int(error));
}

#include "fetch.h"

#include "diagnostics.h"
#include "discover.h"
#include "options.h"
#include "scheduler.h"

#include <rivora/documentsource.h>
#include <rivora/feed.h>
#include <rivora/loader.h>
#include <rivora/pagediscovery.h>

namespace {

const QString notModified = QStringLiteral("NotModified");

// Statuses that come with a Retry-After worth keeping.
bool asksToWait(int status)
{
    return status == 429 || status == 503;
}

} // namespace

Fetch::Fetch(const Source &source, const FetchContext &context, const std::function<void(const FetchResult &)> &done)
    : m_source(source)
    , m_context(context)
    , m_done(done)
{
}

void Fetch::start()
{
    if (!m_source.refused.isEmpty()) {
        m_current = m_source.name;
        finish(Rivora::errorCodeName(Rivora::RetrieverError), ExitRetrieval, m_source.refused);
        return;
    }
    transfer(m_source.name, m_source.url, m_source.web);
}

void Fetch::transfer(const QString &name, const QUrl &url, bool web)
{
    m_current = name;
    m_url = url;
    m_host = web ? url.host().toLower() : QString();
    m_entry = CacheEntry();
    if (web && m_context.cache) {
        QString warning;
        m_entry = m_context.cache->load(url, &warning);
        if (!warning.isEmpty())
            warn(warning);
        if (m_entry.retryAt.isValid() && m_entry.retryAt > QDateTime::currentDateTimeUtc()) {
            // The server asked us to wait: no request until then.
            finish(QStringLiteral("Deferred"), ExitSuccess,
                QStringLiteral("deferred until %1 (Retry-After)").arg(m_entry.retryAt.toString(Qt::ISODate)));
            return;
        }
    }
    m_context.scheduler->request(m_host, [this, url, web] {
        Rivora::Loader *loader = Rivora::Loader::create();
        loader->setRecovery(!m_context.options->strict);
        QObject::connect(loader, &Rivora::Loader::loadingComplete,
            [this](
                Rivora::Loader *done, Rivora::FeedPtr feed, Rivora::ErrorCode error) { complete(done, feed, error); });
        loader->loadFrom(url, retriever(web));
    });
}

Rivora::DataRetriever *Fetch::retriever(bool web)
{
    m_report = RetrievalReport();
    m_result.hasHttp = false;
    m_result.http = Rivora::NetworkResponse();
    const Options &options = *m_context.options;
    if (!web)
        return new FileRetriever(options.maxBytes, &m_report);
    auto *retriever = new Rivora::NetworkRetriever;
    retriever->setTimeout(options.timeoutMs);
    retriever->setMaximumSize(options.maxBytes);
    retriever->setUserAgent(toolUserAgent());
    retriever->setETag(m_entry.eTag);
    retriever->setLastModified(m_entry.lastModified);
    // The loader deletes the retriever before it reports.
    QObject::connect(retriever, &Rivora::NetworkRetriever::finished, [this](const Rivora::NetworkResponse &response) {
        m_result.hasHttp = true;
        m_result.http = response;
        m_report.bytes = response.bytes;
    });
    return retriever;
}

void Fetch::complete(Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error)
{
    m_context.scheduler->release(m_host);
    m_result.bytes += m_report.bytes;
    const QUrl discovered = loader->discoveredFeedURL();
    remember(error, discovered);
    if (error == Rivora::Success && feed) {
        m_result.feed = feed;
        // Repairs matter for a feed shown; for a page that is no feed they
        // would only be noise.
        for (const QString &warning : repairWarnings(loader->documentSource()))
            warn(warning);
        finish(Rivora::errorCodeName(error), ExitSuccess);
        return;
    }
    if (error == Rivora::RetrieverError) {
        if (m_result.http.notModified) {
            // The page is as it was: so is its feed link, whose feed may not be.
            if (!m_entry.discovered.isEmpty())
                follow(m_entry.discovered, notModified);
            else
                finish(notModified, ExitSuccess);
            return;
        }
        const QString reason = loader->errorString();
        finish(Rivora::errorCodeName(error), ExitRetrieval, reason.isEmpty() ? QStringLiteral("failed") : reason);
        return;
    }
    // A success without a feed cannot be shown; it is reported as invalid.
    const QString name = Rivora::errorCodeName(error == Rivora::Success ? Rivora::InvalidDocument : error);
    // Where and why bytes that are no XML did not parse.
    const QString parseError = error == Rivora::MalformedXml ? parseErrorText(loader->documentSource()) : QString();
    if (discovered.isEmpty())
        finish(name, ExitNotAFeed, describeNonFeed(error, loader->documentSource(), loader->discovery(), parseError));
    else
        follow(discovered, name, parseError);
}

void Fetch::follow(const QUrl &discovered, const QString &outcome, const QString &parseError)
{
    const QString feedUrl = discovered.toString(QUrl::FullyEncoded);
    m_result.messages.append(QStringLiteral("%1 advertises the feed %2").arg(m_current, feedUrl));
    m_result.discovered = discovered;
    if (m_followed) {
        // Discovery is followed once only.
        finish(outcome, ExitNotAFeed, parseError);
    } else if (!m_context.options->follow) {
        finish(outcome, ExitFeedNotFollowed, QStringLiteral("not following the feed: --no-follow"));
    } else if (!isWebUrl(discovered)) {
        finish(outcome, ExitFeedNotFollowed, QStringLiteral("not following the feed: not an http or https URL"));
    } else {
        m_followed = true;
        transfer(feedUrl, discovered, true);
    }
}

void Fetch::remember(Rivora::ErrorCode error, const QUrl &discovered)
{
    const Rivora::NetworkResponse &http = m_result.http;
    if (!m_context.cache || !m_result.hasHttp)
        return;
    CacheEntry entry = m_entry;
    if (http.notModified) {
        entry.eTag = http.eTag;
        entry.lastModified = http.lastModified;
        entry.retryAt = QDateTime();
    } else if (http.errorCode == Rivora::NetworkRetriever::NoError
        && (error == Rivora::Success || !discovered.isEmpty())) {
        // Validators only of what was read, so that a 304 never stands
        // for a copy we could not use.
        entry.eTag = http.eTag;
        entry.lastModified = http.lastModified;
        entry.finalUrl = http.url;
        entry.discovered = error == Rivora::Success ? QUrl() : discovered;
        entry.retryAt = QDateTime();
    } else if (asksToWait(http.status) && http.retryAt.isValid()) {
        entry.retryAt = http.retryAt;
    } else {
        return;
    }
    QString problem;
    if (!m_context.cache->store(m_url, entry, &problem))
        warn(problem);
}

void Fetch::warn(const QString &text)
{
    m_result.warnings.append(text);
}

void Fetch::finish(const QString &outcome, int exitStatus, const QString &error)
{
    m_result.outcome = outcome;
    m_result.exitStatus = exitStatus;
    m_result.error = error;
    if (outcome == notModified)
        m_result.messages.append(QStringLiteral("%1: not modified").arg(m_current));
    else if (exitStatus == ExitSuccess && !error.isEmpty())
        m_result.messages.append(QStringLiteral("%1: %2").arg(m_current, error));
    else if (exitStatus == ExitRetrieval || (exitStatus == ExitNotAFeed && !error.isEmpty()))
        m_result.messages.append(QStringLiteral("%1: %2: %3").arg(outcome, m_current, error));
    else if (exitStatus != ExitSuccess && error.isEmpty())
        m_result.messages.append(QStringLiteral("%1: %2").arg(outcome, m_current));
    else if (exitStatus != ExitSuccess)
        m_result.messages.append(QStringLiteral("%1: %2 (%3)").arg(outcome, m_current, error));
    m_done(m_result);
}

QByteArray toolUserAgent()
{
    return QByteArrayLiteral("rivora/" RIVORA_TOOL_VERSION " (feed reader command-line tool)");
}

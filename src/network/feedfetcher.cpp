/*
 * Fetches a list of sources side by side, within limits per run and per host, and reports a result
 * for each source and then the end of the run. fetch() makes one SourceFetch per source, whose
 * transfer() may claim stored state, stop early on a wait time, or queue a load. complete() takes
 * the loader's report, compares the items with the stored ones, updates the state and then
 * finishes or follows an advertised feed. m_claimed and m_result carry the progress between these
 * steps, and finish() hands the result over.
 */
#include "feedfetcher.h"

#include "fetchdiagnostics.h"
#include "fetchschedule_p.h"
#include "scheduler_p.h"

#include "../documentsource.h"
#include "../feed.h"
#include "../item.h"
#include "../loader.h"
#include "../pagediscovery.h"
#include "../podcastinfo.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace Rivora {

namespace {

// Outcomes with their names and exit statuses: the one place they are kept.
const struct {
    FetchOutcome outcome;
    const char *name;
    // 0 also covers sources that were deliberately not requested, 3 means nothing usable was
    // retrieved, and 4 means that what arrived could not be read as a feed.
    int exitStatus;
} outcomes[] = {
    {FetchOutcome::Success, "Success", 0},
    {FetchOutcome::NotModified, "NotModified", 0},
    {FetchOutcome::Deferred, "Deferred", 0},
    {FetchOutcome::NotDue, "NotDue", 0},
    {FetchOutcome::Aborted, "Aborted", 3},
    {FetchOutcome::RetrieverError, "RetrieverError", 3},
    {FetchOutcome::MalformedXml, "MalformedXml", 4},
    {FetchOutcome::NoParserAccepted, "NoParserAccepted", 4},
    {FetchOutcome::InvalidDocument, "InvalidDocument", 4},
};

// A validator we send again: printable, and not absurdly long.
QByteArray sendable(const QByteArray &validator)
{
    return NetworkRetriever::acceptsValidator(validator) ? validator : QByteArray();
}

// The key under which the store recognises an item between runs. A real id wins. An id starting
// with "hash:" gives way to the item's link, and is used only when there is no link.
QString itemKey(const Item &item)
{
    const QString id = item.id();
    if (!id.isEmpty() && !id.startsWith(QLatin1String("hash:")))
        return id;
    return item.link().isEmpty() ? id : item.link();
}

QByteArray contentHash(const Item &item)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The fields whose change makes a known item count as updated. Others, such as categories or
    // enclosures, do not take part.
    for (const QString &part : {item.title(), item.link(), item.description(), item.content()}) {
        hash.addData(part.toUtf8());
        // The zero byte keeps the fields apart: without it, title "ab" with link "c" would hash
        // like title "a" with link "bc". The length is given because the literal would otherwise
        // end at the zero.
        hash.addData("\0", 1);
    }
    hash.addData(QByteArray::number(item.dateUpdated()));
    return hash.result().toHex();
}

// A feed that shows only some of another's items; the rest it forwards.
class SomeItemsFeed : public Feed
{
public:
    SomeItemsFeed(const FeedPtr &feed, const QList<ItemPtr> &items)
        : m_feed(feed)
        , m_items(items)
    {
    }

    // Still the complete document, so a caller who goes through it sees the items left out of
    // items() too.
    SpecificDocumentPtr specificDocument() const override { return m_feed->specificDocument(); }
    QList<ItemPtr> items() const override { return m_items; }
    QList<CategoryPtr> categories() const override { return m_feed->categories(); }
    QString title() const override { return m_feed->title(); }
    QString link() const override { return m_feed->link(); }
    QString description() const override { return m_feed->description(); }
    ImagePtr image() const override { return m_feed->image(); }
    ImagePtr icon() const override { return m_feed->icon(); }
    QList<PersonPtr> authors() const override { return m_feed->authors(); }
    QString language() const override { return m_feed->language(); }
    QString copyright() const override { return m_feed->copyright(); }
    QMultiMap<QString, QDomElement> extensionElements() const override { return m_feed->extensionElements(); }
    PodcastInfo podcast() const override { return m_feed->podcast(); }

private:
    // Holds the whole feed alive, since everything but the items is asked of it.
    FeedPtr m_feed;
    QList<ItemPtr> m_items;
};

} // namespace

QString fetchOutcomeName(FetchOutcome outcome)
{
    for (const auto &entry : outcomes) {
        if (entry.outcome == outcome)
            return QLatin1String(entry.name);
    }
    // An outcome missing from the table appears as its number, so a message still has something to
    // show.
    return QString::number(int(outcome));
}

int fetchOutcomeExitStatus(FetchOutcome outcome)
{
    for (const auto &entry : outcomes) {
        if (entry.outcome == outcome)
            return entry.exitStatus;
    }
    // An outcome missing from the table counts as a failure, never as success.
    return 3;
}

FetchOutcome fetchOutcome(ErrorCode error)
{
    // There is no default label, so a compiler can warn when a new ErrorCode is not handled.
    // InvalidDocument, and any value outside the enum, reaches the return below.
    switch (error) {
    case Success:
        return FetchOutcome::Success;
    case Aborted:
        return FetchOutcome::Aborted;
    case RetrieverError:
        return FetchOutcome::RetrieverError;
    case MalformedXml:
        return FetchOutcome::MalformedXml;
    case NoParserAccepted:
        return FetchOutcome::NoParserAccepted;
    case InvalidDocument:
        break;
    }
    return FetchOutcome::InvalidDocument;
}

// False for an empty URL as well, which has no scheme; callers use this in place of a separate
// check for emptiness.
bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int FetchResult::exitStatus() const
{
    // A feed that was advertised but deliberately not followed has its own status, which overrides
    // the one of the page's outcome.
    return notFollowed ? fetchNotFollowedExitStatus : fetchOutcomeExitStatus(outcome);
}

FetchStateStore::~FetchStateStore() = default;

// Does nothing by default, so a store that holds nothing between claim() and commit() need not
// override it.
void FetchStateStore::release(const QUrl &) {}

namespace {

// Shared by all fetches of a run. onlyNew and onlyDue take effect only where a state was claimed,
// that is for web URLs with a store set.
struct Settings {
    int timeout = NetworkRetriever::defaultTimeout;
    qint64 maximumSize = NetworkRetriever::defaultMaximumSize;
    QByteArray userAgent;
    bool recovery = true;
    bool follow = true;
    bool onlyNew = false;
    bool onlyDue = false;
    // Not owned: it is never deleted here, and must stay valid while a fetch runs.
    FetchStateStore *store = nullptr;
    // Makes the retriever for URLs that are not http or https. While it is empty, such sources are
    // refused.
    std::function<DataRetriever *(const QUrl &, RetrievalReport *)> localFactory;
};

// Loads one source, following the feed a page advertises once, and calls
// done when it has a result.
class SourceFetch
{
public:
    SourceFetch(const FetchSource &source, const Settings &settings, Scheduler *scheduler,
        const std::function<void(const FetchResult &)> &done)
        : m_source(source)
        , m_settings(settings)
        , m_scheduler(scheduler)
        , m_done(done)
    {
    }

    // A load still running is aborted, unheard: its report would come to
    // a fetch that is gone.
    ~SourceFetch()
    {
        QObject::disconnect(m_completion);
        if (m_loader)
            m_loader->abort();
    }

    void start();

private:
    void transfer(const QString &name, const QUrl &url, bool web);
    DataRetriever *retriever(bool web);
    void complete(Loader *loader, const FeedPtr &feed, ErrorCode error);
    QVector<ItemRecord> classify(const FeedPtr &feed);
    void follow(const QUrl &discovered, FetchOutcome outcome, const QString &parseError = QString());
    void remember(ErrorCode error, const QUrl &discovered, const FeedPtr &feed, const QVector<ItemRecord> &seen);
    void finish(FetchOutcome outcome, const QString &error = QString(), bool notFollowed = false);

    FetchSource m_source;
    // A reference, not a copy: a setter called during a run affects the transfers that have yet to
    // start.
    const Settings &m_settings;
    Scheduler *m_scheduler;
    std::function<void(const FetchResult &)> m_done;
    // The source or, after discovery, the feed it advertises.
    QString m_current;
    QUrl m_url;
    QString m_host;
    // True while the store's claim on m_url is open. It is set by transfer() and cleared before
    // the claim is released or committed, so the claim is not given back twice.
    bool m_claimed = false;
    SourceState m_state;
    // The local retriever gets a pointer to this member, so it has to live as long as the load.
    RetrievalReport m_report;
    // Why the last transfer failed, as its retriever said.
    QString m_reason;
    // Spans both transfers of a followed page: bytes, messages and warnings add up, while the HTTP
    // response is that of the latest one.
    FetchResult m_result;
    bool m_followed = false;
    // Becomes null by itself once the loader is destroyed, which is what the destructor's check
    // relies on.
    QPointer<Loader> m_loader;
    QMetaObject::Connection m_completion;
};

void SourceFetch::start()
{
    // A source refused beforehand is reported without any request. m_current is set first because
    // finish() names it in its message.
    if (!m_source.refused.isEmpty()) {
        m_current = m_source.name;
        finish(FetchOutcome::RetrieverError, m_source.refused);
        return;
    }
    const bool web = isWebUrl(m_source.url);
    if (!web && !m_settings.localFactory) {
        m_current = m_source.name;
        finish(FetchOutcome::RetrieverError,
            QStringLiteral("only http:// and https:// URLs are read, not '%1'").arg(m_source.name));
        return;
    }
    transfer(m_source.name, m_source.url, web);
}

// Begins one load, of the source or of the feed it advertises. It may end in finish() without any
// request when the stored state says to wait.
void SourceFetch::transfer(const QString &name, const QUrl &url, bool web)
{
    m_current = name;
    m_url = url;
    // Left empty for anything local. The same value must be given back to the scheduler in
    // complete().
    m_host = web ? url.host().toLower() : QString();
    m_state = SourceState();
    m_state.url = url;
    m_claimed = web && m_settings.store;
    if (m_claimed) {
        QString warning;
        m_state = m_settings.store->claim(url, &warning);
        m_state.url = url;
        if (!warning.isEmpty())
            m_result.warnings.append(warning);
        // Copied before the early exits below, so that a deferred source still reports when it is
        // next due and where it has moved.
        m_result.nextFetch = m_state.due;
        m_result.movedTo = m_state.movedTo;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Holds whether or not onlyDue is set. A time that has just been reached no longer defers.
        if (m_state.retryAt.isValid() && m_state.retryAt > now) {
            // The server asked us to wait: no request until then.
            m_settings.store->release(url);
            m_claimed = false;
            finish(FetchOutcome::Deferred,
                QStringLiteral("deferred until %1 (Retry-After)").arg(m_state.retryAt.toString(Qt::ISODate)));
            return;
        }
        // Unlike the server's wait time, the due time is respected only on request; without a
        // valid one the source is fetched.
        if (m_settings.onlyDue && m_state.due.isValid() && m_state.due > now) {
            m_settings.store->release(url);
            m_claimed = false;
            finish(FetchOutcome::NotDue, QStringLiteral("not due until %1").arg(m_state.due.toString(Qt::ISODate)));
            return;
        }
    }
    // The callback may run only when a slot is free, so it captures the URL by value instead of
    // the caller's reference.
    m_scheduler->request(m_host, [this, url, web] {
        Loader *loader = Loader::create();
        loader->setRecovery(m_settings.recovery);
        m_loader = loader;
        // A lambda connected without a context object is not cut off when this fetch dies. The
        // handle is kept so that the destructor can do it.
        m_completion = QObject::connect(loader, &Loader::loadingComplete,
            [this](Loader *done, FeedPtr feed, ErrorCode error) { complete(done, feed, error); });
        loader->loadFrom(url, retriever(web));
    });
}

DataRetriever *SourceFetch::retriever(bool web)
{
    // Clears what an earlier transfer left, so the page's response is never taken for the feed's.
    // If no HTTP response follows, hasHttp stays false and remember() records nothing.
    m_report = RetrievalReport();
    m_result.hasHttp = false;
    m_result.http = NetworkResponse();
    // The factory is known to be set here: start() turns local sources away without it, and a
    // followed feed is always a web URL.
    if (!web)
        return m_settings.localFactory(m_url, &m_report);
    auto *retriever = new NetworkRetriever;
    retriever->setTimeout(m_settings.timeout);
    retriever->setMaximumSize(m_settings.maximumSize);
    if (!m_settings.userAgent.isEmpty())
        retriever->setUserAgent(m_settings.userAgent);
    // Without a claimed state these are the defaults of a fresh SourceState.
    retriever->setETag(m_state.eTag);
    retriever->setLastModified(m_state.lastModified);
    // The loader deletes the retriever before it reports.
    QObject::connect(retriever, &NetworkRetriever::finished, [this](const NetworkResponse &response) {
        m_result.hasHttp = true;
        m_result.http = response;
        m_report.bytes = response.bytes;
    });
    return retriever;
}

// Handles the loader's report. The order matters: the slot is freed while m_host still names this
// transfer's host, and the state is stored before follow() can replace it with the next
// transfer's.
void SourceFetch::complete(Loader *loader, const FeedPtr &feed, ErrorCode error)
{
    m_scheduler->release(m_host);
    m_result.bytes += m_report.bytes;
    m_reason = loader->errorString();
    const QUrl discovered = loader->discoveredFeedURL();
    const bool success = error == Success && feed;
    // Has to come before remember(), which ends the claim that classify() depends on.
    const QVector<ItemRecord> seen = success ? classify(feed) : QVector<ItemRecord>();
    remember(error, discovered, success ? feed : FeedPtr(), seen);
    if (success) {
        // Repairs matter for a feed shown; for a page that is no feed they
        // would only be noise.
        for (const QString &warning : repairWarnings(loader->documentSource()))
            m_result.warnings.append(warning);
        finish(FetchOutcome::Success);
        return;
    }
    if (error == RetrieverError) {
        if (m_result.http.notModified) {
            // The page is as it was: so is its feed link, whose feed may not be.
            if (!m_state.discovered.isEmpty())
                follow(m_state.discovered, FetchOutcome::NotModified);
            else
                finish(FetchOutcome::NotModified);
            return;
        }
        finish(FetchOutcome::RetrieverError, m_reason.isEmpty() ? QStringLiteral("failed") : m_reason);
        return;
    }
    // A success without a feed cannot be shown; it is reported as invalid.
    const FetchOutcome outcome = fetchOutcome(error == Success ? InvalidDocument : error);
    // Where and why bytes that are no XML did not parse.
    const QString parseError = error == MalformedXml ? parseErrorText(loader->documentSource()) : QString();
    // Without an advertised feed the source ends here, with an explanation of what was found.
    // Otherwise the page's outcome goes along, for use if the feed is not followed.
    if (discovered.isEmpty())
        finish(outcome, describeNonFeed(error, loader->documentSource(), loader->discovery(), parseError));
    else
        follow(discovered, outcome, parseError);
}

// Marks items as new, updated or seen against the store, and returns a record for each non-null
// item. Without a claim there is nothing to compare with: the feed is passed on whole and no
// states are set.
QVector<ItemRecord> SourceFetch::classify(const FeedPtr &feed)
{
    m_result.feed = feed;
    m_result.itemStates.clear();
    if (!m_claimed)
        return QVector<ItemRecord>();
    QString warning;
    const QHash<QString, QByteArray> known = m_settings.store->items(m_url, &warning);
    if (!warning.isEmpty())
        m_result.warnings.append(warning);
    QVector<ItemRecord> seen;
    QList<ItemPtr> kept;
    for (const ItemPtr &item : feed->items()) {
        if (!item)
            continue;
        const ItemRecord record{itemKey(*item), contentHash(*item)};
        const auto found = known.constFind(record.key);
        // An unknown key is new, a known key with another hash is updated, and the same hash is
        // seen. The stored set is not changed in the loop, so two new items with one key both
        // count as new.
        const ItemState state = found == known.constEnd() ? ItemState::New
            : found.value() != record.hash                ? ItemState::Updated
                                                          : ItemState::Seen;
        // Recorded before the filter, so the store learns of the items that onlyNew leaves out of
        // the result as well.
        seen.append(record);
        if (m_settings.onlyNew && state == ItemState::Seen)
            continue;
        kept.append(item);
        // Kept in step with the list of kept items: a skipped item adds to neither.
        m_result.itemStates.append(state);
    }
    if (m_settings.onlyNew)
        m_result.feed = FeedPtr(new SomeItemsFeed(feed, kept));
    return seen;
}

void SourceFetch::follow(const QUrl &discovered, FetchOutcome outcome, const QString &parseError)
{
    const QString feedUrl = discovered.toString(QUrl::FullyEncoded);
    // Both texts are filled in by one arg() call. With chained calls, a "%1" inside an encoded
    // URL, as in "%1F", could be taken for a place marker.
    m_result.messages.append(QStringLiteral("%1 advertises the feed %2").arg(m_current, feedUrl));
    m_result.discovered = discovered;
    if (m_followed) {
        // Discovery is followed once only.
        finish(outcome, parseError);
    } else if (!m_settings.follow) {
        // The last argument sets notFollowed, which changes the exit status but leaves the page's
        // outcome as it was.
        finish(outcome, QStringLiteral("not following the feed: --no-follow"), true);
    } else if (!isWebUrl(discovered)) {
        finish(outcome, QStringLiteral("not following the feed: not an http or https URL"), true);
    } else {
        // Set before the transfer, so that a second advertised feed ends in the first branch and
        // pages pointing at each other cannot loop.
        m_followed = true;
        transfer(feedUrl, discovered, true);
    }
}

// Writes what this transfer taught about the source and ends the claim. The three cases are read,
// not modified and failed; each updates only the fields it has news for.
void SourceFetch::remember(
    ErrorCode error, const QUrl &discovered, const FeedPtr &feed, const QVector<ItemRecord> &seen)
{
    if (!m_claimed)
        return;
    m_claimed = false;
    // Without an HTTP response there is no status or validator to store, so the claim is given
    // back with the state unchanged.
    if (!m_result.hasHttp) {
        m_settings.store->release(m_url);
        return;
    }
    const NetworkResponse &http = m_result.http;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Works on a copy, so m_state still holds what was claimed when complete() goes on.
    SourceState state = m_state;
    state.checked = now;
    state.status = http.status;
    // A page that is no feed still counts as read if it advertises one. A page without a feed link
    // is a failure, even if it was retrieved without error.
    const bool read = http.errorCode == NetworkRetriever::NoError && (error == Success || !discovered.isEmpty());
    if (http.notModified || read) {
        // Validators only of what was read, so that a 304 never stands for
        // a copy we could not use.
        state.eTag = sendable(http.eTag);
        state.lastModified = sendable(http.lastModified);
        state.retryAt = QDateTime();
        state.failures = 0;
        state.lastError.clear();
    }
    const QUrl permanent = http.permanentUrl;
    if (read) {
        state.finalUrl = http.url;
        // A source that is now a feed itself loses the link stored when it was a page.
        state.discovered = error == Success ? QUrl() : discovered;
        // Overwritten even with an empty URL, so an old move is forgotten once a full answer no
        // longer confirms it. The not-modified case below only ever adds one.
        state.movedTo = permanent;
        state.feedInterval = 0;
        state.skipHours = state.skipDays = 0;
        if (feed) {
            state.title = feed->title();
            state.siteLink = feed->link();
            readFeedHints(feed, &state);
            // The feed's own announcement of a new address outranks an HTTP redirect. Strict
            // parsing turns a malformed text into an empty URL, which isWebUrl() rejects, and a
            // feed naming the URL just fetched has not moved.
            const QUrl newFeed(feed->podcast().newFeedUrl().trimmed(), QUrl::StrictMode);
            if (isWebUrl(newFeed) && newFeed != m_url)
                state.movedTo = newFeed;
        }
    } else if (http.notModified) {
        if (!permanent.isEmpty())
            state.movedTo = permanent;
    } else {
        // Validators, title and the stored link stay as they were, so one failed attempt loses
        // nothing learned earlier.
        ++state.failures;
        state.lastError = m_reason;
        state.retryAt = retryAt(http, now);
    }
    // Computed last, since it takes the state with the interval, failure count and retry time set
    // above.
    state.due = nextDue(state, http, http.notModified || read, now);
    m_result.nextFetch = state.due;
    m_result.movedTo = state.movedTo;
    QString problem;
    // A failed write adds a warning but does not change the outcome: the feed was read all the
    // same.
    if (!m_settings.store->commit(state, seen, &problem))
        m_result.warnings.append(problem);
}

void SourceFetch::finish(FetchOutcome outcome, const QString &error, bool notFollowed)
{
    // Stored before exitStatus() is called, which reads outcome and notFollowed from m_result.
    m_result.outcome = outcome;
    m_result.notFollowed = notFollowed;
    m_result.error = error;
    const QString name = fetchOutcomeName(outcome);
    const int exitStatus = m_result.exitStatus();
    // The wording depends on the status. A deferral has status 0 with a text and reads "name:
    // text"; a retrieval error reads "RetrieverError: name: text"; a status 4 without a text is
    // just "InvalidDocument: name". The last branch, with the text in brackets, is left for other
    // non-zero statuses, as when a feed is not followed.
    if (outcome == FetchOutcome::NotModified)
        m_result.messages.append(QStringLiteral("%1: not modified").arg(m_current));
    else if (exitStatus == 0 && !error.isEmpty())
        m_result.messages.append(QStringLiteral("%1: %2").arg(m_current, error));
    else if (exitStatus == 3 || (exitStatus == 4 && !error.isEmpty()))
        m_result.messages.append(QStringLiteral("%1: %2: %3").arg(name, m_current, error));
    else if (exitStatus != 0 && error.isEmpty())
        m_result.messages.append(QStringLiteral("%1: %2").arg(name, m_current));
    else if (exitStatus != 0)
        m_result.messages.append(QStringLiteral("%1: %2 (%3)").arg(name, m_current, error));
    if (!m_result.movedTo.isEmpty())
        m_result.messages.append(
            QStringLiteral("%1 moved to %2").arg(m_current, m_result.movedTo.toString(QUrl::FullyEncoded)));
    // The result, feed and all, is the receiver's now: kept here it would
    // hold every feed's DOM until the whole fetch ends.
    FetchResult result;
    // Leaves m_result empty, so nothing may read it after this point.
    std::swap(result, m_result);
    m_done(result);
}

} // namespace

class FeedFetcher::Private
{
public:
    Settings settings;
    int jobs = defaultJobs;
    int perHost = defaultPerHost;
    // Declared after the settings and before the fetches. Members are destroyed in reverse order,
    // so the fetches go first, while the scheduler and settings they refer to still exist.
    std::unique_ptr<Scheduler> scheduler;
    std::vector<std::unique_ptr<SourceFetch>> fetches;
    // Sources whose result has not yet been announced, not those still loading.
    int remaining = 0;
};

FeedFetcher::FeedFetcher(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
}

FeedFetcher::~FeedFetcher() = default;

void FeedFetcher::setJobs(int jobs)
{
    // 0 or a negative number becomes 1, so at least one transfer is allowed. The value is read
    // when a run starts, so a change during a run counts for the next.
    d->jobs = qMax(1, jobs);
}

void FeedFetcher::setPerHost(int perHost)
{
    d->perHost = qMax(1, perHost);
}

void FeedFetcher::setTimeout(int milliseconds)
{
    d->settings.timeout = milliseconds;
}

void FeedFetcher::setMaximumSize(qint64 bytes)
{
    d->settings.maximumSize = bytes;
}

void FeedFetcher::setUserAgent(const QByteArray &userAgent)
{
    d->settings.userAgent = userAgent;
}

void FeedFetcher::setRecovery(bool on)
{
    d->settings.recovery = on;
}

void FeedFetcher::setFollowDiscovery(bool on)
{
    d->settings.follow = on;
}

void FeedFetcher::setLocalRetrieverFactory(
    const std::function<DataRetriever *(const QUrl &, RetrievalReport *)> &factory)
{
    d->settings.localFactory = factory;
}

void FeedFetcher::setStateStore(FetchStateStore *store)
{
    // Ownership stays with the caller. Null turns off stored state, and with it the filters for
    // new and due.
    d->settings.store = store;
}

void FeedFetcher::setOnlyNew(bool on)
{
    d->settings.onlyNew = on;
}

void FeedFetcher::setOnlyDue(bool on)
{
    d->settings.onlyDue = on;
}

bool FeedFetcher::isRunning() const
{
    return d->remaining > 0;
}

bool FeedFetcher::fetch(const QList<FetchSource> &sources)
{
    if (isRunning())
        return false;
    // The old fetches go before the scheduler they point to is replaced.
    d->fetches.clear();
    d->scheduler.reset(new Scheduler(d->jobs, d->perHost));
    // Set before any fetch starts, so that isRunning() is already true while they do.
    d->remaining = sources.size();
    for (int i = 0; i < sources.size(); ++i) {
        d->fetches.emplace_back(
            new SourceFetch(sources.at(i), d->settings, d->scheduler.get(), [this, i](const FetchResult &result) {
                // Announced from the event loop: start() may finish at once.
                QTimer::singleShot(0, this, [this, i, result] {
                    // The count drops after the signal, so a slot for the last source still finds
                    // isRunning() true. By the time finished() is emitted it is false, and a slot
                    // may start the next run.
                    emit sourceFinished(i, result);
                    if (--d->remaining == 0)
                        emit finished();
                });
            }));
    }
    // Started only when all have been made, so the vector does not grow while fetches are at work.
    for (const auto &fetch : d->fetches)
        fetch->start();
    // An empty list also ends with finished(), and also from the event loop, so callers may
    // connect after the call. isRunning() stays false meanwhile.
    if (sources.isEmpty())
        QTimer::singleShot(0, this, [this] { emit finished(); });
    return true;
}

} // namespace Rivora

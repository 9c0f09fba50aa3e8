#ifndef RIVORA_NETWORK_FEEDFETCHER_H
#define RIVORA_NETWORK_FEEDFETCHER_H

#include "networkretriever.h"
#include "rivoranetwork_export.h"

#include "../global.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>

namespace Rivora {

class DataRetriever;
class FetchStateStore;

// What a local retriever read, readable after the loader deleted it; why it
// failed is its errorString().
struct RetrievalReport {
    qint64 bytes = 0;
};

// What became of one source. The names and exit statuses are in one table,
// fetchOutcomeName() and fetchOutcomeExitStatus() read it.
enum class FetchOutcome {
    Success,
    NotModified,
    // The server asked us to wait (Retry-After) and the time has not come.
    Deferred,
    // Fetching only what is due, and this source is not yet.
    NotDue,
    // The ErrorCode names.
    Aborted,
    RetrieverError,
    MalformedXml,
    NoParserAccepted,
    InvalidDocument
};

// "Success", "NotModified", ... as the enumerator is spelt.
RIVORA_NETWORK_EXPORT QString fetchOutcomeName(FetchOutcome outcome);
// 0 for the outcomes that are no failure, 3 for retrieval errors, 4 for
// documents that are no feed.
RIVORA_NETWORK_EXPORT int fetchOutcomeExitStatus(FetchOutcome outcome);
// The outcome of a load that ended with error.
RIVORA_NETWORK_EXPORT FetchOutcome fetchOutcome(ErrorCode error);

// Exit status of a page that advertises a feed that was not loaded.
constexpr int fetchNotFollowedExitStatus = 5;

// One source to fetch: an http or https URL, or any other URL the local
// retriever factory reads (an empty one is standard input in the tool).
struct FetchSource {
    // As given; the name results and messages use.
    QString name;
    QUrl url;
    // Why the source cannot be fetched; it then fails at once with this.
    QString refused;
};

// Whether url is http or https.
RIVORA_NETWORK_EXPORT bool isWebUrl(const QUrl &url);

// What an item of a fetched feed is to the state store.
enum class ItemState {
    // Not seen in an earlier run.
    New,
    // Seen before with other content.
    Updated,
    // Seen before as it is.
    Seen
};

// What a state store remembers of one source between runs.
struct SourceState {
    // The source as given, the key of the record.
    QUrl url;
    // Where the last answer came from, after redirects.
    QUrl finalUrl;
    // The feed the page at url advertised, for a 304 to the page.
    QUrl discovered;
    QByteArray eTag;
    QByteArray lastModified;
    // HTTP status of the last answer; 0 when none came.
    int status = 0;
    QDateTime checked;
    // When the source is next due (see FeedFetcher::setOnlyDue()).
    QDateTime due;
    // Until when the server asked us to wait (Retry-After with 429 or 503).
    QDateTime retryAt;
    // A permanent redirect or a podcast's new feed URL.
    QUrl movedTo;
    QString title;
    QString siteLink;
    int failures = 0;
    QString lastError;
    // The feed's own hints, kept for answers that carry no feed (304):
    // seconds between updates (0: none), the hours (bit n: hour n UTC) and
    // days (bit 0: Monday) to skip.
    qint64 feedInterval = 0;
    int skipHours = 0;
    int skipDays = 0;
};

// What a state store remembers of one item of a source.
struct ItemRecord {
    // The item's id, else its link, else a hash of its content.
    QString key;
    // A hash of the item's content; a change makes the item Updated.
    QByteArray hash;
};

// Where a FeedFetcher keeps what it learnt between runs. For each source it
// fetches it calls claim() before the request, items() when a feed came,
// and then commit() once, or release() when no request was made, so a store can keep
// one transaction per source (and a shared store can lock the source's row
// between claim and commit). All calls come from the fetcher's thread.
class RIVORA_NETWORK_EXPORT FetchStateStore
{
public:
    virtual ~FetchStateStore();

    // The state of url; an empty one (url set) when the store has none. A
    // record that cannot be trusted reads as none, with *warning set.
    virtual SourceState claim(const QUrl &url, QString *warning) = 0;

    // Key to content hash of the items of url seen in earlier runs.
    virtual QHash<QString, QByteArray> items(const QUrl &url, QString *warning) = 0;

    // Stores state and marks seen (the items of the feed that came, empty
    // when none came) as seen at state.checked, all at once. False with
    // *error set when nothing was stored.
    virtual bool commit(const SourceState &state, const QVector<ItemRecord> &seen, QString *error) = 0;

    // Ends a claim without a commit: nothing was asked for the source.
    virtual void release(const QUrl &url);
};

// The result of one source.
struct RIVORA_NETWORK_EXPORT FetchResult {
    FetchOutcome outcome = FetchOutcome::Success;
    // A page that advertises a feed that was not loaded (following was off,
    // was done already or the feed URL is not http or https).
    bool notFollowed = false;
    // fetchOutcomeExitStatus(), or fetchNotFollowedExitStatus.
    int exitStatus() const;
    bool failed() const { return exitStatus() != 0; }

    // Why it failed or was deferred, without the source's name; null
    // otherwise.
    QString error;
    // Lines for a log, in the order they happened, with the source's name.
    QStringList messages;
    QStringList warnings;
    QUrl discovered;
    // With setOnlyNew(), only the new and updated items are in the feed.
    FeedPtr feed;
    // With a state store: the state of each item of feed, in its order.
    QVector<ItemState> itemStates;
    // The answer of the last HTTP transfer; none for other URLs or when no
    // request was made (a status of 0: no answer came).
    bool hasHttp = false;
    NetworkResponse http;
    qint64 bytes = 0;
    // With a state store: when the source is next due; invalid otherwise.
    QDateTime nextFetch;
    // Where the feed moved (a permanent redirect or a podcast's new feed
    // URL); empty when it did not.
    QUrl movedTo;
};

// Fetches many sources at once: at most jobs transfers, at most perHost to
// one host, each source followed once to the feed a page advertises. Each
// result is announced by sourceFinished() as it comes, and finished() when
// all are done.
//
// With a state store the fetcher asks conditionally, defers sources the
// server asked to wait, knows which items are new and when each source is
// next due: the latest of Retry-After (at most 7 days ahead), the HTTP
// freshness (Cache-Control max-age, Expires; at most 7 days ahead) and the
// feed's hints (ttl, the update period, skipped hours and days; at most 24
// hours ahead).
class RIVORA_NETWORK_EXPORT FeedFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultJobs = 8;
    static constexpr int defaultPerHost = 2;

    explicit FeedFetcher(QObject *parent = nullptr);
    ~FeedFetcher() override;

    void setJobs(int jobs);
    void setPerHost(int perHost);
    // For each transfer; see NetworkRetriever.
    void setTimeout(int milliseconds);
    void setMaximumSize(qint64 bytes);
    void setUserAgent(const QByteArray &userAgent);
    // Repair documents that are not well-formed (on by default).
    void setRecovery(bool on);
    // Load the feed a page advertises (on by default).
    void setFollowDiscovery(bool on);
    // Makes the retriever of a URL that is not http or https, which fills
    // report before it reports (the loader deletes it then); without one
    // such sources fail as refused.
    void setLocalRetrieverFactory(const std::function<DataRetriever *(const QUrl &, RetrievalReport *)> &factory);
    // The store must outlive the fetcher; none by default.
    void setStateStore(FetchStateStore *store);
    // Keep only the new and updated items of each feed (needs a store).
    void setOnlyNew(bool on);
    // Skip sources not yet due, as NotDue and without a request (needs a
    // store). Off, only Retry-After defers.
    void setOnlyDue(bool on);

    // Starts fetching; results come from the event loop. False, and
    // nothing done, while an earlier fetch runs.
    bool fetch(const QList<FetchSource> &sources);
    bool isRunning() const;

Q_SIGNALS:
    void sourceFinished(int index, const Rivora::FetchResult &result);
    void finished();

private:
    Q_DISABLE_COPY(FeedFetcher)

    class Private;
    QScopedPointer<Private> d;
};

} // namespace Rivora

#endif

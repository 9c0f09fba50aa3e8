/*
 * Carries a run from parsed options to exit status: it opens a state store if a cache was given,
 * hands the sources to a FeedFetcher and runs the event loop until that reports the end. A result
 * reaches the report and the subscriptions under its index in sources, so these lists must keep
 * the same order. After the loop the report gives the status, and the subscriptions are completed
 * from the store and exported if an export was asked for.
 */
#include "fetch.h"

#include "fileretriever.h"
#include "opmlexport.h"
#include "options.h"
#include "report.h"
#include "console.h"

#include <rivora/feed.h>
#include <rivora/network/postgresstatestore.h>
#include <rivora/network/sqlitestatestore.h>

#include <QCoreApplication>
#include <QHash>

int fetchSources(const Options &options, const QList<Source> &sources)
{
    // A folder holds an SQLite database; a database URL names a PostgreSQL
    // server shared by many fetchers.
    Rivora::SqliteStateStore sqlite;
    // Both stores are built, but at most one is opened. They stand before the fetcher, which may
    // get a pointer to one of them, so they are destroyed after it.
    Rivora::PostgresStateStore postgres;
    const bool shared = Rivora::PostgresStateStore::isDatabaseUrl(options.cacheDir);
    Rivora::FetchStateStore &store = shared ? static_cast<Rivora::FetchStateStore &>(postgres) : sqlite;
    QString problem;
    if (!options.cacheDir.isEmpty()
        && !(shared ? postgres.open(options.cacheDir, &problem) : sqlite.open(options.cacheDir, &problem))) {
        // The store says which file it refused and why, but not why a folder
        // would not do.
        const QString refusal = shared ? QString() : folderRefusal(options.cacheDir);
        return usageError(
            QStringLiteral("--cache: %1").arg(refusal.isEmpty() ? problem : problem + QStringLiteral(": ") + refusal));
    }
    if (!options.quiet) {
        for (const QString &warning : sqlite.takeWarnings())
            writeError(QStringLiteral("warning: %1").arg(warning));
    }

    Rivora::FeedFetcher fetcher;
    fetcher.setJobs(options.jobs);
    fetcher.setPerHost(Options::jobsPerHost);
    fetcher.setTimeout(options.timeoutMs);
    fetcher.setMaximumSize(options.maxBytes);
    fetcher.setUserAgent(toolUserAgent());
    fetcher.setRecovery(!options.strict);
    fetcher.setFollowDiscovery(options.follow);
    fetcher.setLocalRetrieverFactory([&options](const QUrl &, Rivora::RetrievalReport *report) {
        return new FileRetriever(options.maxBytes, report);
    });
    if (!options.cacheDir.isEmpty()) {
        fetcher.setStateStore(&store);
        fetcher.setOnlyNew(options.onlyNew);
        fetcher.setOnlyDue(options.onlyDue);
    }

    QList<Rivora::FetchSource> fetchSources;
    for (const Source &source : sources)
        fetchSources.append(Rivora::FetchSource{source.name, source.url, source.refused});
    Report report(options, sources);
    QVector<Subscription> subscriptions(sources.size());
    // Connected before fetch() so that no result is missed. Transfers may end in another order
    // than they were given, so index says which source this is; subscriptions has its full size
    // already.
    QObject::connect(&fetcher, &Rivora::FeedFetcher::sourceFinished, [&](int index, const Rivora::FetchResult &result) {
        subscriptions[index] = subscriptionOf(result);
        report.add(index, result);
    });
    QObject::connect(&fetcher, &Rivora::FeedFetcher::finished, [] { QCoreApplication::exit(0); });
    fetcher.fetch(fetchSources);
    QCoreApplication::exec();
    const int status = report.finish();
    if (options.exportOpml.isEmpty())
        return status;
    // Sources not read this run (not modified, not due) keep what the
    // store knows of them.
    QHash<QString, Rivora::SourceState> known;
    for (const Rivora::SourceState &state : shared ? postgres.sources() : sqlite.sources())
        known.insert(state.url.toString(QUrl::FullyEncoded), state);
    for (int i = 0; i < sources.size(); ++i) {
        // A source the store does not know yields a default state, whose empty fields change
        // nothing. What this run found wins over the store, and a recorded move wins over a
        // discovered feed.
        const Rivora::SourceState state = known.value(sources.at(i).url.toString(QUrl::FullyEncoded));
        Subscription &subscription = subscriptions[i];
        if (subscription.title.isEmpty())
            subscription.title = state.title;
        if (subscription.siteLink.isEmpty())
            subscription.siteLink = state.siteLink;
        if (subscription.feedUrl.isEmpty())
            subscription.feedUrl = !state.movedTo.isEmpty() ? state.movedTo : state.discovered;
    }
    if (exportOpml(options, sources, subscriptions, &problem))
        return status;
    writeError(QStringLiteral("--export-opml: %1").arg(problem));
    // A failed export turns success into a usage error, but the status of a failed source is kept.
    return status == ExitSuccess ? ExitUsage : status;
}

QByteArray toolUserAgent()
{
    return QByteArrayLiteral("rivora/" RIVORA_TOOL_VERSION " (feed reader command-line tool)");
}

#ifndef RIVORA_TOOL_FETCH_H
#define RIVORA_TOOL_FETCH_H

#include "cache.h"
#include "fileretriever.h"
#include "sources.h"

#include <rivora/global.h>
#include <rivora/network/networkretriever.h>

#include <QStringList>

#include <functional>

struct Options;
class Scheduler;

namespace Rivora {
class Loader;
}

// What every fetch of a run shares.
struct FetchContext {
    const Options *options = nullptr;
    Scheduler *scheduler = nullptr;
    // Null without --cache.
    const Cache *cache = nullptr;
};

// What became of one source.
struct FetchResult {
    // "Success", "NotModified", "Deferred" or the name of an ErrorCode.
    QString outcome;
    int exitStatus = 0;
    // Why it failed or was deferred, without the source's name; null
    // otherwise.
    QString error;
    // Lines for standard error, in the order they happened.
    QStringList messages;
    QStringList warnings;
    QUrl discovered;
    Rivora::FeedPtr feed;
    // The answer of the last HTTP transfer; none for files or when no
    // request was made (a status of 0: no answer came).
    bool hasHttp = false;
    Rivora::NetworkResponse http;
    qint64 bytes = 0;
};

// Loads one source, following the feed a page advertises once, and calls
// done when it has a result.
class Fetch
{
public:
    Fetch(const Source &source, const FetchContext &context, const std::function<void(const FetchResult &)> &done);

    void start();

private:
    void transfer(const QString &name, const QUrl &url, bool web);
    Rivora::DataRetriever *retriever(bool web);
    void complete(Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error);
    // parseError: where and why the page did not parse, if it did not.
    void follow(const QUrl &discovered, const QString &outcome, const QString &parseError = QString());
    void remember(Rivora::ErrorCode error, const QUrl &discovered);
    void warn(const QString &text);
    void finish(const QString &outcome, int exitStatus, const QString &error = QString());

    Source m_source;
    FetchContext m_context;
    std::function<void(const FetchResult &)> m_done;
    // The source or, after discovery, the feed it advertises.
    QString m_current;
    QUrl m_url;
    QString m_host;
    CacheEntry m_entry;
    RetrievalReport m_report;
    FetchResult m_result;
    bool m_followed = false;
};

// The tool's User-Agent.
QByteArray toolUserAgent();

#endif

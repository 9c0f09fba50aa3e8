#ifndef RIVORA_TOOL_FETCH_H
#define RIVORA_TOOL_FETCH_H

#include "retrievers.h"
#include "sources.h"

#include <rivora/global.h>

#include <QObject>
#include <QStringList>

#include <functional>

struct Options;
class Scheduler;

namespace Rivora {
class Loader;
}

// What became of one source.
struct FetchResult {
    // "Success", "NotModified", "Deferred" or the name of an ErrorCode.
    QString outcome;
    int exitStatus = 0;
    // Why it failed, without the source's name; null when it did not.
    QString error;
    // Lines for standard error, in the order they happened.
    QStringList messages;
    QUrl discovered;
    Rivora::FeedPtr feed;
    QStringList warnings;
    qint64 bytes = 0;
};

// Loads one source, following the feed a page advertises once, and calls
// done when it has a result.
class Fetch
{
public:
    Fetch(const Source &source, const Options &options, Scheduler *scheduler,
        const std::function<void(const FetchResult &)> &done);

    void start();

private:
    void transfer(const QString &name, const QUrl &url, bool web);
    void complete(Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error);
    void finish(const QString &outcome, int exitStatus, const QString &error = QString());

    Source m_source;
    const Options &m_options;
    Scheduler *m_scheduler;
    std::function<void(const FetchResult &)> m_done;
    // The source or, after discovery, the feed it advertises.
    QString m_current;
    QString m_host;
    RetrievalReport m_report;
    FetchResult m_result;
    bool m_followed = false;
};

// The name of an ErrorCode, as the tool prints it.
QString errorName(Rivora::ErrorCode error);

#endif

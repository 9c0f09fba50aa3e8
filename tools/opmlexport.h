#ifndef RIVORA_TOOL_OPMLEXPORT_H
#define RIVORA_TOOL_OPMLEXPORT_H

#include "sources.h"

#include <rivora/network/feedfetcher.h>

#include <QList>
#include <QString>
#include <QUrl>
#include <QVector>

struct Options;

// What the exported list says of one source.
struct Subscription {
    QString title;
    QString siteLink;
    // Where it is fetched from now: moved, or the feed a page advertised.
    QUrl feedUrl;
};

Subscription subscriptionOf(const Rivora::FetchResult &result);

// Writes the http and https sources to options.exportOpml as OPML 2.0, in
// the folders of the --opml file they came from; the others after them.
// False with *error set when the file cannot be written.
bool exportOpml(
    const Options &options, const QList<Source> &sources, const QVector<Subscription> &subscriptions, QString *error);

#endif

#ifndef RIVORA_TOOL_SOURCES_H
#define RIVORA_TOOL_SOURCES_H

#include <rivora/network/feedfetcher.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

struct Options;

// One source to fetch.
struct Source {
    // As given: the argument, the line of the --sources file or the xmlUrl.
    QString name;
    // Empty for standard input.
    QUrl url;
    bool web = false;
    // Why an entry of a list cannot be fetched; empty when it can.
    QString refused;
};

using Rivora::isWebUrl;

// Turns a SOURCE as given into a source, or sets refused; webOnly refuses
// everything but http and https URLs.
Source toSource(const QString &given, bool webOnly = false);

// The sources of the arguments, then of the --sources and --opml files, each
// once. Returns -1, or ExitUsage after printing why.
int collectSources(const Options &options, QList<Source> *sources);

#endif

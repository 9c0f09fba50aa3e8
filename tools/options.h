#ifndef RIVORA_TOOL_OPTIONS_H
#define RIVORA_TOOL_OPTIONS_H

#include <rivora/network/networkretriever.h>

#include <QString>
#include <QStringList>

// Exit statuses, as --help lists them. A fetched source's comes from its
// outcome (Rivora::fetchOutcomeExitStatus()); --discover uses these names.
enum ExitStatus { ExitSuccess = 0, ExitUsage = 2, ExitRetrieval = 3, ExitNotAFeed = 4 };

enum class Output { Summary, Json, JsonLines, Dump, Specific };

// What the command line asks for; every default is written here once.
struct Options {
    Output output = Output::Summary;
    bool follow = true;
    // --discover lists what a page advertises instead of loading a feed;
    // --probe adds the common feed paths when it advertises nothing.
    bool discover = false;
    bool probe = false;
    bool sanitize = false;
    bool plain = false;
    // Documents that are not well-formed are repaired unless --strict;
    // --quiet prints only failures on standard error, a line each (--jsonl
    // still has the warnings).
    bool strict = false;
    bool quiet = false;
    // The table of counts at the end, wherever standard error goes.
    bool summary = false;
    int timeoutMs = Rivora::NetworkRetriever::defaultTimeout;
    qint64 maxBytes = Rivora::NetworkRetriever::defaultMaximumSize;
    int jobs = 8;
    // Transfers to one host at once, whatever --jobs says.
    static constexpr int jobsPerHost = 2;
    QString cacheDir;
    // Only the items not seen before (--new); only the sources due (--due).
    bool onlyNew = false;
    bool onlyDue = false;
    QString exportOpml;
    // SOURCE arguments, then the --sources and --opml files, as given.
    QStringList sources;
    QString sourcesFile;
    QString opmlFile;
};

// Reads the command line into options. Returns -1 to go on, or the exit
// status after --help, --version or a usage error (already printed).
int parseCommandLine(const QStringList &arguments, Options *options);

// Prints "rivora: message" and the hint to --help; returns ExitUsage.
int usageError(const QString &message);

#endif

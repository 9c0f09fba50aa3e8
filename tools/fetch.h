#ifndef RIVORA_TOOL_FETCH_H
#define RIVORA_TOOL_FETCH_H

#include "sources.h"

#include <rivora/network/feedfetcher.h>

#include <QList>

struct Options;

// Fetches the sources with the library's fetcher, as the options say, and
// prints them as they finish; the exit status of the run.
int fetchSources(const Options &options, const QList<Source> &sources);

// The tool's User-Agent.
QByteArray toolUserAgent();

#endif

#ifndef RIVORA_TOOL_RESULTJSON_H
#define RIVORA_TOOL_RESULTJSON_H

#include "feedoutput.h"

#include <rivora/network/feedfetcher.h>

#include <QString>
#include <QUrl>

// The --jsonl object of a result, with the keys in their documented order.
// The Python package writes its fetch results with it too.
void writeResultJson(JsonWriter &out, const QString &name, const Rivora::FetchResult &result,
    const Rivora::FeedPtr &feed, const OutputSettings &settings);

// How the feed of a result is written: relative URLs against where it came
// from, and with onlyNew the state of each item.
OutputSettings resultOutputSettings(
    const QUrl &sourceUrl, const Rivora::FetchResult &result, bool sanitize, bool plain, bool onlyNew);

#endif

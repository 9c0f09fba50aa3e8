#ifndef RIVORA_NETWORK_FETCHSCHEDULE_P_H
#define RIVORA_NETWORK_FETCHSCHEDULE_P_H

#include "feedfetcher.h"

#include <QDateTime>

namespace Rivora {

// How far ahead the server's words (Retry-After, max-age, Expires) and the
// feed's (its hints) may put a source.
constexpr qint64 maximumServerDelay = 7 * 24 * 3600;
constexpr qint64 maximumFeedDelay = 24 * 3600;

// Reads the feed's own hints into state: ttl, the syndication module's
// update period and frequency, skipped hours and days.
void readFeedHints(const FeedPtr &feed, SourceState *state);

// Until when the server asked us to wait (Retry-After with 429 or 503, at
// most maximumServerDelay ahead); invalid when it did not.
QDateTime retryAt(const NetworkResponse &http, const QDateTime &now);

// When a source is next due after the answer http at now: the latest of
// state's retryAt, the answer's freshness when it is usable (a 304, or a
// copy that was read) and the feed's hints kept in state; never before now.
QDateTime nextDue(const SourceState &state, const NetworkResponse &http, bool usable, const QDateTime &now);

} // namespace Rivora

#endif

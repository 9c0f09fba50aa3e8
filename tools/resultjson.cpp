/*
 * Writes a fetch result as one JSON object and works out the settings its feed is written with.
 * The caller gets the settings from resultOutputSettings() first and hands them to
 * writeResultJson(), which writes the same top-level keys for each result, so that a reader need
 * not test whether one is there.
 */
#include "resultjson.h"

using Rivora::FetchResult;

namespace {

// A header as sent; null when it was not.
void header(JsonWriter &out, const QByteArray &value)
{
    // A header sent with an empty value also gives null. Latin-1 maps each byte to one character,
    // so no header byte fails to decode.
    if (value.isEmpty())
        out.null();
    else
        out.value(QString::fromLatin1(value));
}

void httpJson(JsonWriter &out, const Rivora::NetworkResponse &http)
{
    out.beginObject();
    out.key("status");
    out.value(http.status);
    out.key("etag");
    header(out, http.eTag);
    out.key("lastModified");
    header(out, http.lastModified);
    out.key("maxAge");
    out.value(http.maxAge);
    // Retry-After as sent: a number of seconds, or the text of a date.
    out.key("retryAfter");
    // "120" becomes the number 120; "-5" and a date stay strings; an absent header fails the
    // conversion and ends as null in header().
    bool seconds = false;
    const qint64 retryAfter = http.retryAfter.toLongLong(&seconds);
    if (seconds && retryAfter >= 0)
        out.value(retryAfter);
    else
        header(out, http.retryAfter);
    out.endObject();
}

// Written in UTC whatever the zone of the value: 14:00 at two hours ahead of UTC gives 12:00 with
// a "Z".
void instantOrNull(JsonWriter &out, const QDateTime &when)
{
    if (when.isValid())
        out.value(when.toUTC().toString(Qt::ISODate));
    else
        out.null();
}

void urlOrNull(JsonWriter &out, const QUrl &url)
{
    if (url.isEmpty())
        out.null();
    else
        out.value(url.toString(QUrl::FullyEncoded));
}

} // namespace

// The feed comes as its own argument because Report::print() has already cleared the one in the
// result; result.feed is not read here.
void writeResultJson(JsonWriter &out, const QString &name, const FetchResult &result, const Rivora::FeedPtr &feed,
    const OutputSettings &settings)
{
    out.beginObject();
    out.key("source");
    out.value(name);
    out.key("outcome");
    out.value(Rivora::fetchOutcomeName(result.outcome));
    out.key("error");
    out.value(result.error);
    out.key("discovered");
    urlOrNull(out, result.discovered);
    out.key("feed");
    if (feed)
        writeFeedJson(out, feed, settings);
    else
        out.null();
    out.key("warnings");
    out.beginArray();
    for (const QString &warning : result.warnings)
        out.value(warning);
    out.endArray();
    out.key("http");
    // A status of 0 gives null as well, so an http object has a nonzero status.
    if (result.hasHttp && result.http.status != 0)
        httpJson(out, result.http);
    else
        out.null();
    out.key("nextFetch");
    instantOrNull(out, result.nextFetch);
    out.key("movedTo");
    urlOrNull(out, result.movedTo);
    out.endObject();
}

OutputSettings resultOutputSettings(
    const QUrl &sourceUrl, const FetchResult &result, bool sanitize, bool plain, bool onlyNew)
{
    OutputSettings settings;
    settings.sanitize = sanitize;
    settings.plain = plain;
    // Item states are news only to one who asked for the new items.
    if (onlyNew) {
        // The states keep the order of result.itemStates; whatever is neither New nor Updated
        // counts as seen.
        for (Rivora::ItemState state : result.itemStates)
            settings.itemStates.append(state == Rivora::ItemState::New ? QStringLiteral("new")
                    : state == Rivora::ItemState::Updated              ? QStringLiteral("updated")
                                                                       : QStringLiteral("seen"));
    }
    // Relative URLs in the feed are relative to where it came from: the
    // last answer's URL, after redirects.
    QUrl from = result.hasHttp ? result.http.url : QUrl();
    // Without an answer's URL, the discovered feed's address goes before the source's own, which
    // is then the page that led to it.
    if (from.isEmpty())
        from = result.discovered.isEmpty() ? sourceUrl : result.discovered;
    // For a local file or standard input baseUrl stays unset, so no local path is offered as a
    // base.
    if (Rivora::isWebUrl(from))
        settings.baseUrl = from.toString(QUrl::FullyEncoded);
    return settings;
}

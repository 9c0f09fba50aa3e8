/*
 * Works out when a source should next be asked, from the feed's own hints and from the HTTP
 * answer. readFeedHints() writes the hints into a SourceState, which can outlast the feed, and
 * nextDue() weighs them against the server's wishes. nextDue() takes the wait from state.retryAt,
 * not from the response, so the state has to be filled in before the call. An invalid QDateTime
 * means "no wish" throughout.
 */
#include "fetchschedule_p.h"

#include "../documentvisitor.h"
#include "../feed.h"
#include "../rdf/document.h"
#include "../rdf/resource.h"
#include "../rdf/rivorainfo.h"
#include "../rdf/rivoravocab.h"
#include "../rss2/document.h"
#include "../specificdocument.h"

#include <QDomElement>

namespace Rivora {

namespace {

const QString syndication = QStringLiteral("http://purl.org/rss/1.0/modules/syndication/");

// The later of two instants, either possibly invalid.
QDateTime later(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return b;
    return b.isValid() && b > a ? b : a;
}

// Invalid stays invalid, so that later() can still pass over it.
QDateTime capped(const QDateTime &when, const QDateTime &now, qint64 seconds)
{
    return when.isValid() ? qMin(when, now.addSecs(seconds)) : when;
}

// Seconds of an update period ("hourly", ...) divided by its frequency.
qint64 periodSeconds(const QString &period, int frequency)
{
    // "daily" with frequency 2 gives 86400 / 2 = 43200 seconds. A frequency below 1 counts as 1,
    // which also rules out a division by zero; an unknown period gives 0, no hint.
    static const struct {
        const char *name;
        qint64 seconds;
    } periods[] = {{"hourly", 3600}, {"daily", 24 * 3600}, {"weekly", 7 * 24 * 3600}, {"monthly", 30 * 24 * 3600},
        {"yearly", 365 * 24 * 3600}};
    for (const auto &entry : periods) {
        if (period.trimmed() == QLatin1String(entry.name))
            return entry.seconds / qMax(1, frequency);
    }
    return 0;
}

// The feed's own hints of when to ask again.
class HintVisitor : public DocumentVisitor
{
public:
    bool visitRSS2Document(RSS2::Document *document) override
    {
        // Widened before multiplying, so a huge ttl in minutes cannot overflow int.
        if (document->ttl() > 0)
            interval = qint64(document->ttl()) * 60;
        for (int hour : document->skipHours()) {
            // The range check keeps the shift inside the 24 bits that feedDue() tests.
            if (hour >= 0 && hour < 24)
                skipHours |= 1 << hour;
        }
        for (RSS2::Document::Weekday day : document->skipDays())
            skipDays |= 1 << int(day);
        return true;
    }

    bool visitRDFDocument(RDF::Document *document) override
    {
        const RDF::RivoraInfo info = document->riv();
        const RDF::RivoraVocab *vocab = RDF::RivoraVocab::self();
        // Without either property the interval stays 0, so what the accessors return for absent
        // values does not become a hint.
        if (info.resource()->hasProperty(vocab->updatePeriod())
            || info.resource()->hasProperty(vocab->updateFrequency()))
            interval = periodSeconds(RDF::RivoraInfo::periodToString(info.updatePeriod()), info.updateFrequency());
        return true;
    }

    qint64 interval = 0;
    int skipHours = 0;
    int skipDays = 0;
};

// When the feed's hints allow the next look, from now.
QDateTime feedDue(const SourceState &state, const QDateTime &now)
{
    if (state.feedInterval <= 0 && !state.skipHours && !state.skipDays)
        return QDateTime();
    // With now at 10:20 UTC, an interval of 3600 and hour 11 skipped, due starts at 11:20, is
    // found skipped and moves to 12:00. The loop is bounded because a feed may skip every hour or
    // day; the cap then limits the result.
    QDateTime due = now.addSecs(state.feedInterval);
    // Skipped hours and days are in UTC; step to the first full hour that is
    // neither, within the cap.
    for (int hours = 0; hours <= 24; ++hours) {
        const QDateTime utc = due.toUTC();
        // dayOfWeek() runs from 1 for Monday to 7, hence the minus 1 to reach bit 0.
        const bool skipped =
            (state.skipHours & (1 << utc.time().hour())) || (state.skipDays & (1 << (utc.date().dayOfWeek() - 1)));
        if (!skipped)
            break;
        const QDateTime hour(utc.date(), QTime(utc.time().hour(), 0), Qt::UTC);
        due = hour.addSecs(3600);
    }
    return capped(due, now, maximumFeedDelay);
}

} // namespace

void readFeedHints(const FeedPtr &feed, SourceState *state)
{
    HintVisitor visitor;
    if (const SpecificDocumentPtr document = feed->specificDocument())
        document->accept(&visitor);
    const QMultiMap<QString, QDomElement> extensions = feed->extensionElements();
    const QDomElement period = extensions.value(syndication + QLatin1String("updatePeriod"));
    const QDomElement frequency = extensions.value(syndication + QLatin1String("updateFrequency"));
    // Either element alone is enough: a frequency of 4 without a period means daily, 86400 / 4 =
    // 21600 seconds. Text that is no number reads as 0 and becomes 1.
    if (!period.isNull() || !frequency.isNull()) {
        const int perPeriod = frequency.isNull() ? 1 : frequency.text().trimmed().toInt();
        const qint64 seconds =
            periodSeconds(period.isNull() ? QStringLiteral("daily") : period.text(), perPeriod > 0 ? perPeriod : 1);
        // The slower hint wins: a ttl of 60 minutes beside a daily period gives 86400.
        visitor.interval = qMax(visitor.interval, seconds);
    }
    // Overwrites all three, zeros included, so hints the feed has dropped do not linger from an
    // earlier run.
    state->feedInterval = visitor.interval;
    state->skipHours = visitor.skipHours;
    state->skipDays = visitor.skipDays;
}

QDateTime retryAt(const NetworkResponse &http, const QDateTime &now)
{
    // Statuses that come with a Retry-After worth keeping.
    if ((http.status != 429 && http.status != 503) || !http.retryAt.isValid())
        return QDateTime();
    return capped(http.retryAt, now, maximumServerDelay);
}

QDateTime nextDue(const SourceState &state, const NetworkResponse &http, bool usable, const QDateTime &now)
{
    // Freshness counts only for an answer we can use again.
    QDateTime fresh;
    if (usable) {
        // Limited before it is added, so an enormous max-age never reaches the date arithmetic.
        if (http.maxAge)
            fresh = now.addSecs(qMin(*http.maxAge, maximumServerDelay));
        fresh = later(fresh, capped(http.expires, now, maximumServerDelay));
    }
    // The latest wish wins: a retryAt 120 seconds ahead, a max-age of 600 and a feedInterval of
    // 1800 give now plus 1800 seconds, if no hour or day is skipped.
    const QDateTime due = later(later(state.retryAt, fresh), feedDue(state, now));
    // Wishes that are absent or already past become now, so the result is never earlier than now.
    return due.isValid() && due > now ? due : now;
}

} // namespace Rivora

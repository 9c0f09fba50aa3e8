/*
 * Reads a channel's update schedule from its RDF resource. Each accessor looks up one property
 * with the shared RivoraVocab terms and turns its text into an enum value, a number or a time,
 * falling back to a default when the text is unusable. Nothing parsed is kept, so every call
 * parses again.
 */
#include "rivorainfo.h"

#include "../dump_p.h"
#include "../tools.h"
#include "propertytext_p.h"
#include "property.h"
#include "resource.h"
#include "rivoravocab.h"
#include "statement.h"

namespace Rivora {
namespace RDF {

RivoraInfo::RivoraInfo(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

RivoraInfo::~RivoraInfo() = default;

RivoraInfo::Period RivoraInfo::stringToPeriod(const QString &text)
{
    if (text.isEmpty())
        return Daily;
    // The match is case-sensitive and does not trim: "Hourly" falls through to Daily.
    if (text == QLatin1String("hourly"))
        return Hourly;
    if (text == QLatin1String("monthly"))
        return Monthly;
    if (text == QLatin1String("weekly"))
        return Weekly;
    if (text == QLatin1String("yearly"))
        return Yearly;
    // Takes "daily" itself, which has no test of its own, and every unknown word.
    return Daily;
}

QString RivoraInfo::periodToString(Period period)
{
    switch (period) {
    case Hourly:
        return QStringLiteral("hourly");
    case Daily:
        return QStringLiteral("daily");
    case Weekly:
        return QStringLiteral("weekly");
    case Monthly:
        return QStringLiteral("monthly");
    case Yearly:
        return QStringLiteral("yearly");
    }
    return QString();
}

RivoraInfo::Period RivoraInfo::updatePeriod() const
{
    return stringToPeriod(propertyText(resource(), RivoraVocab::self()->updatePeriod()));
}

int RivoraInfo::updateFrequency() const
{
    const QString text = propertyText(resource(), RivoraVocab::self()->updateFrequency());
    if (text.isEmpty())
        return 1;
    bool ok = false;
    // The whole text must be a base-10 integer: "2" gives 2, while "2x" clears ok and gives 1.
    const int frequency = text.toInt(&ok, 10);
    return ok ? frequency : 1;
}

uint RivoraInfo::updateBase() const
{
    return parseDate(propertyText(resource(), RivoraVocab::self()->updateBase()), ISODate);
}

QString RivoraInfo::debugInfo() const
{
    QString info;
    // Daily is also the fallback, so a dump without this line can mean a daily, a missing or an
    // unknown period.
    const Period period = updatePeriod();
    if (period != Daily)
        appendDumpLine(info, "riv:updatePeriod: #", periodToString(period));
    appendDumpLine(info, "riv:updateFrequency: #", QString::number(updateFrequency()));
    appendDumpLine(info, "riv:updateBase: #", dateTimeToString(updateBase()));
    return info;
}

} // namespace RDF
} // namespace Rivora

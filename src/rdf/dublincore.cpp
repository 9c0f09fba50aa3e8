/*
 * Reads Dublin Core values off the wrapped resource. Each getter takes its property from the
 * shared DublinCoreVocab and looks it up when called, as the class adds no fields of its own.
 * Single getters go through propertyText() and list getters through textsOf(); the date is also
 * parsed into seconds, and debugInfo() builds its dump from the single getters.
 */
#include "dublincore.h"

#include "../dump_p.h"
#include "../tools.h"
#include "dublincorevocab.h"
#include "propertytext_p.h"
#include "property.h"
#include "resource.h"
#include "statement.h"

namespace Rivora {
namespace RDF {

namespace {

// Keeps the order propertyTexts() gives but drops null texts, while empty ones that are not null
// stay: "Ann", null, "" becomes "Ann", "". An index in the result therefore need not match the
// index of the statement.
QStringList textsOf(const ResourcePtr &resource, const PropertyPtr &property)
{
    QStringList result;
    const QList<QString> texts = propertyTexts(resource, property);
    for (const QString &text : texts) {
        if (!text.isNull())
            result.append(text);
    }
    return result;
}

} // namespace

DublinCore::DublinCore(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

DublinCore::~DublinCore() = default;

QString DublinCore::contributor() const
{
    return propertyText(resource(), DublinCoreVocab::self()->contributor());
}

QStringList DublinCore::contributors() const
{
    return textsOf(resource(), DublinCoreVocab::self()->contributor());
}

QString DublinCore::coverage() const
{
    return propertyText(resource(), DublinCoreVocab::self()->coverage());
}

QString DublinCore::creator() const
{
    return propertyText(resource(), DublinCoreVocab::self()->creator());
}

QStringList DublinCore::creators() const
{
    return textsOf(resource(), DublinCoreVocab::self()->creator());
}

uint DublinCore::date() const
{
    // The text is read as an ISO date, so 2000-01-01T00:00:00Z gives 946684800. The unsigned
    // result cannot express a time before 1970, and 0 stands for no date as well as for the epoch
    // itself.
    return parseDate(propertyText(resource(), DublinCoreVocab::self()->date()), ISODate);
}

QString DublinCore::description() const
{
    return propertyText(resource(), DublinCoreVocab::self()->description());
}

QString DublinCore::format() const
{
    return propertyText(resource(), DublinCoreVocab::self()->format());
}

QString DublinCore::identifier() const
{
    return propertyText(resource(), DublinCoreVocab::self()->identifier());
}

QString DublinCore::language() const
{
    return propertyText(resource(), DublinCoreVocab::self()->language());
}

QString DublinCore::publisher() const
{
    return propertyText(resource(), DublinCoreVocab::self()->publisher());
}

QString DublinCore::relation() const
{
    return propertyText(resource(), DublinCoreVocab::self()->relation());
}

QString DublinCore::rights() const
{
    return propertyText(resource(), DublinCoreVocab::self()->rights());
}

QString DublinCore::source() const
{
    return propertyText(resource(), DublinCoreVocab::self()->source());
}

QString DublinCore::subject() const
{
    return propertyText(resource(), DublinCoreVocab::self()->subject());
}

QStringList DublinCore::subjects() const
{
    return textsOf(resource(), DublinCoreVocab::self()->subject());
}

QString DublinCore::title() const
{
    return propertyText(resource(), DublinCoreVocab::self()->title());
}

QString DublinCore::type() const
{
    return propertyText(resource(), DublinCoreVocab::self()->type());
}

QString DublinCore::debugInfo() const
{
    QString info;
    appendDumpLine(info, "dc:contributor: #", contributor());
    appendDumpLine(info, "dc:coverage: #", coverage());
    appendDumpLine(info, "dc:creator: #", creator());
    // Shows the parsed seconds turned back into text rather than the feed's own wording, so a date
    // that could not be read reaches dateTimeToString() as 0.
    appendDumpLine(info, "dc:date: #", dateTimeToString(date()));
    appendDumpLine(info, "dc:description: #", description());
    appendDumpLine(info, "dc:format: #", format());
    appendDumpLine(info, "dc:identifier: #", identifier());
    appendDumpLine(info, "dc:language: #", language());
    appendDumpLine(info, "dc:publisher: #", publisher());
    appendDumpLine(info, "dc:relation: #", relation());
    appendDumpLine(info, "dc:rights: #", rights());
    appendDumpLine(info, "dc:source: #", source());
    appendDumpLine(info, "dc:subject: #", subject());
    appendDumpLine(info, "dc:title: #", title());
    appendDumpLine(info, "dc:type: #", type());
    return info;
}

} // namespace RDF
} // namespace Rivora

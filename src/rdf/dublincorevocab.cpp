#include "dublincorevocab.h"

#include "../constants.h"
#include "property.h"
#include "resource.h"

#include <QCoreApplication>

namespace Rivora {
namespace RDF {

class DublinCoreVocab::DublinCoreVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr contributor;
    PropertyPtr coverage;
    PropertyPtr creator;
    PropertyPtr date;
    PropertyPtr description;
    PropertyPtr format;
    PropertyPtr identifier;
    PropertyPtr language;
    PropertyPtr publisher;
    PropertyPtr relation;
    PropertyPtr rights;
    PropertyPtr source;
    PropertyPtr subject;
    PropertyPtr title;
    PropertyPtr type;
};

DublinCoreVocab *DublinCoreVocab::s_self = nullptr;

void DublinCoreVocab::cleanup()
{
    delete s_self;
}

DublinCoreVocab *DublinCoreVocab::self()
{
    if (!s_self) {
        s_self = new DublinCoreVocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

DublinCoreVocab::DublinCoreVocab()
    : d(new DublinCoreVocabPrivate)
{
    d->namespaceURI = dublinCoreNamespace();
    d->contributor = PropertyPtr(new Property(d->namespaceURI + QLatin1String("contributor")));
    d->coverage = PropertyPtr(new Property(d->namespaceURI + QLatin1String("coverage")));
    d->creator = PropertyPtr(new Property(d->namespaceURI + QLatin1String("creator")));
    d->date = PropertyPtr(new Property(d->namespaceURI + QLatin1String("date")));
    d->description = PropertyPtr(new Property(d->namespaceURI + QLatin1String("description")));
    d->format = PropertyPtr(new Property(d->namespaceURI + QLatin1String("format")));
    d->identifier = PropertyPtr(new Property(d->namespaceURI + QLatin1String("identifier")));
    d->language = PropertyPtr(new Property(d->namespaceURI + QLatin1String("language")));
    d->publisher = PropertyPtr(new Property(d->namespaceURI + QLatin1String("publisher")));
    d->relation = PropertyPtr(new Property(d->namespaceURI + QLatin1String("relation")));
    d->rights = PropertyPtr(new Property(d->namespaceURI + QLatin1String("rights")));
    d->source = PropertyPtr(new Property(d->namespaceURI + QLatin1String("source")));
    d->subject = PropertyPtr(new Property(d->namespaceURI + QLatin1String("subject")));
    d->title = PropertyPtr(new Property(d->namespaceURI + QLatin1String("title")));
    d->type = PropertyPtr(new Property(d->namespaceURI + QLatin1String("type")));
}

DublinCoreVocab::~DublinCoreVocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
}

const QString &DublinCoreVocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr DublinCoreVocab::contributor() const
{
    return d->contributor;
}

PropertyPtr DublinCoreVocab::coverage() const
{
    return d->coverage;
}

PropertyPtr DublinCoreVocab::creator() const
{
    return d->creator;
}

PropertyPtr DublinCoreVocab::date() const
{
    return d->date;
}

PropertyPtr DublinCoreVocab::description() const
{
    return d->description;
}

PropertyPtr DublinCoreVocab::format() const
{
    return d->format;
}

PropertyPtr DublinCoreVocab::identifier() const
{
    return d->identifier;
}

PropertyPtr DublinCoreVocab::language() const
{
    return d->language;
}

PropertyPtr DublinCoreVocab::publisher() const
{
    return d->publisher;
}

PropertyPtr DublinCoreVocab::relation() const
{
    return d->relation;
}

PropertyPtr DublinCoreVocab::rights() const
{
    return d->rights;
}

PropertyPtr DublinCoreVocab::source() const
{
    return d->source;
}

PropertyPtr DublinCoreVocab::subject() const
{
    return d->subject;
}

PropertyPtr DublinCoreVocab::title() const
{
    return d->title;
}

PropertyPtr DublinCoreVocab::type() const
{
    return d->type;
}

} // namespace RDF
} // namespace Rivora

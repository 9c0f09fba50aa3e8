#include "rdfvocab.h"

#include "property.h"
#include "resource.h"

#include <QCoreApplication>

namespace Rivora {
namespace RDF {

class RDFVocab::RDFVocabPrivate
{
public:
    QString namespaceURI;
    ResourcePtr seq;
    PropertyPtr type;
    PropertyPtr li;
};

RDFVocab *RDFVocab::s_self = nullptr;

void RDFVocab::cleanup()
{
    delete s_self;
}

RDFVocab *RDFVocab::self()
{
    if (!s_self) {
        s_self = new RDFVocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

RDFVocab::RDFVocab()
    : d(new RDFVocabPrivate)
{
    d->namespaceURI = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    d->seq = ResourcePtr(new Resource(d->namespaceURI + QLatin1String("Seq")));
    d->type = PropertyPtr(new Property(d->namespaceURI + QLatin1String("type")));
    d->li = PropertyPtr(new Property(d->namespaceURI + QLatin1String("li")));
}

RDFVocab::~RDFVocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
}

QString RDFVocab::namespaceURI()
{
    return d->namespaceURI;
}

ResourcePtr RDFVocab::seq()
{
    return d->seq;
}

PropertyPtr RDFVocab::type()
{
    return d->type;
}

PropertyPtr RDFVocab::li()
{
    return d->li;
}

} // namespace RDF
} // namespace Rivora

/*
 * Builds the RDF terms once, in the constructor; the accessors then hand out those same shared
 * nodes.
 */
#include "rdfvocab.h"

#include "vocabulary_p.h"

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

RDFVocab *RDFVocab::self()
{
    // The constructor is private, so the lambda, written inside a member, makes the call for
    // Vocabulary.
    return Vocabulary::instance<RDFVocab>([] { return new RDFVocab; });
}

RDFVocab::RDFVocab()
    : d(new RDFVocabPrivate)
{
    d->namespaceURI = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    d->seq = Vocabulary::term<Resource>(d->namespaceURI, "Seq");
    // Predicates are held as properties, while Seq above is a plain resource.
    d->type = Vocabulary::term(d->namespaceURI, "type");
    d->li = Vocabulary::term(d->namespaceURI, "li");
}

RDFVocab::~RDFVocab()
{
    Vocabulary::forget(this);
    // Owned raw pointer; copying is deleted, so it is freed once.
    delete d;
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

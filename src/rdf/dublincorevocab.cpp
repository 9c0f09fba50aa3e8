/*
 * Looks up one shared property handle for each Dublin Core element and hands the same handles out
 * on every call. The constructor passes the namespace URI and each element's local name to
 * Vocabulary::term() once; after that the getters just copy a stored pointer, so reading a term
 * builds no strings. self() is the way in, as the constructor is private, and no method here
 * writes the private data once it is filled.
 */
#include "dublincorevocab.h"

#include "../constants.h"
#include "vocabulary_p.h"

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

DublinCoreVocab *DublinCoreVocab::self()
{
    // The maker is a lambda because the constructor is private: code inside this member may call
    // it, while the helper template could not.
    return Vocabulary::instance<DublinCoreVocab>([] { return new DublinCoreVocab; });
}

DublinCoreVocab::DublinCoreVocab()
    : d(new DublinCoreVocabPrivate)
{
    // Has to come first, as the calls below read the URI back from d.
    d->namespaceURI = dublinCoreNamespace();
    d->contributor = Vocabulary::term(d->namespaceURI, "contributor");
    d->coverage = Vocabulary::term(d->namespaceURI, "coverage");
    d->creator = Vocabulary::term(d->namespaceURI, "creator");
    d->date = Vocabulary::term(d->namespaceURI, "date");
    d->description = Vocabulary::term(d->namespaceURI, "description");
    d->format = Vocabulary::term(d->namespaceURI, "format");
    d->identifier = Vocabulary::term(d->namespaceURI, "identifier");
    d->language = Vocabulary::term(d->namespaceURI, "language");
    d->publisher = Vocabulary::term(d->namespaceURI, "publisher");
    d->relation = Vocabulary::term(d->namespaceURI, "relation");
    d->rights = Vocabulary::term(d->namespaceURI, "rights");
    d->source = Vocabulary::term(d->namespaceURI, "source");
    d->subject = Vocabulary::term(d->namespaceURI, "subject");
    d->title = Vocabulary::term(d->namespaceURI, "title");
    d->type = Vocabulary::term(d->namespaceURI, "type");
}

DublinCoreVocab::~DublinCoreVocab()
{
    // Runs while the object is still whole. Deleting d then drops this object's references only,
    // so a caller that kept a PropertyPtr still owns its term.
    Vocabulary::forget(this);
    delete d;
}

const QString &DublinCoreVocab::namespaceURI() const
{
    // Refers into the private data, so it is valid no longer than the vocabulary itself; take a
    // copy to outlast it.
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

/*
 * Supplies the content module's namespace URI and its "encoded" property, both set up once in the
 * constructor that self() reaches through Vocabulary::instance().
 */
#include "contentvocab.h"

#include "../constants.h"
#include "vocabulary_p.h"

namespace Rivora {
namespace RDF {

class ContentVocab::ContentVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr encoded;
};

ContentVocab *ContentVocab::self()
{
    return Vocabulary::instance<ContentVocab>([] { return new ContentVocab; });
}

ContentVocab::ContentVocab()
    : d(new ContentVocabPrivate)
{
    // Set first, because the term below is built from it.
    d->namespaceURI = contentNameSpace();
    d->encoded = Vocabulary::term(d->namespaceURI, "encoded");
}

ContentVocab::~ContentVocab()
{
    Vocabulary::forget(this);
    delete d;
}

const QString &ContentVocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr ContentVocab::encoded() const
{
    return d->encoded;
}

} // namespace RDF
} // namespace Rivora

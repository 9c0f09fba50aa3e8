#include "contentvocab.h"

#include "../constants.h"
#include "property.h"
#include "resource.h"

#include <QCoreApplication>

namespace Rivora {
namespace RDF {

class ContentVocab::ContentVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr encoded;
};

ContentVocab *ContentVocab::s_self = nullptr;

void ContentVocab::cleanup()
{
    delete s_self;
}

ContentVocab *ContentVocab::self()
{
    if (!s_self) {
        s_self = new ContentVocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

ContentVocab::ContentVocab()
    : d(new ContentVocabPrivate)
{
    d->namespaceURI = contentNameSpace();
    d->encoded = PropertyPtr(new Property(d->namespaceURI + QLatin1String("encoded")));
}

ContentVocab::~ContentVocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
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

/*
 * Builds the three property terms of the update schedule once and hands out shared pointers to
 * them. RivoraInfo uses them as lookup keys; self() leaves creation and locking to
 * Vocabulary::instance().
 */
#include "rivoravocab.h"

#include "vocabulary_p.h"

namespace Rivora {
namespace RDF {

class RivoraVocab::RivoraVocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr updatePeriod;
    PropertyPtr updateFrequency;
    PropertyPtr updateBase;
};

RivoraVocab *RivoraVocab::self()
{
    return Vocabulary::instance<RivoraVocab>([] { return new RivoraVocab; });
}

RivoraVocab::RivoraVocab()
    : d(new RivoraVocabPrivate)
{
    // Set first, because every term below is built from this prefix.
    d->namespaceURI = QStringLiteral("http://purl.org/rss/1.0/modules/syndication/");
    d->updatePeriod = Vocabulary::term(d->namespaceURI, "updatePeriod");
    d->updateFrequency = Vocabulary::term(d->namespaceURI, "updateFrequency");
    d->updateBase = Vocabulary::term(d->namespaceURI, "updateBase");
}

RivoraVocab::~RivoraVocab()
{
    // Withdraws the shared pointer before the data goes, so self() cannot return an object whose d
    // is deleted.
    Vocabulary::forget(this);
    delete d;
}

const QString &RivoraVocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr RivoraVocab::updatePeriod() const
{
    return d->updatePeriod;
}

PropertyPtr RivoraVocab::updateFrequency() const
{
    return d->updateFrequency;
}

PropertyPtr RivoraVocab::updateBase() const
{
    return d->updateBase;
}

} // namespace RDF
} // namespace Rivora

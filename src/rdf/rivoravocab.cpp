#include "rivoravocab.h"

#include "property.h"
#include "resource.h"

#include <QCoreApplication>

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

RivoraVocab *RivoraVocab::s_self = nullptr;

void RivoraVocab::cleanup()
{
    delete s_self;
}

RivoraVocab *RivoraVocab::self()
{
    if (!s_self) {
        s_self = new RivoraVocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

RivoraVocab::RivoraVocab()
    : d(new RivoraVocabPrivate)
{
    d->namespaceURI = QStringLiteral("http://purl.org/rss/1.0/modules/syndication/");
    d->updatePeriod = PropertyPtr(new Property(d->namespaceURI + QLatin1String("updatePeriod")));
    d->updateFrequency = PropertyPtr(new Property(d->namespaceURI + QLatin1String("updateFrequency")));
    d->updateBase = PropertyPtr(new Property(d->namespaceURI + QLatin1String("updateBase")));
}

RivoraVocab::~RivoraVocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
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

#ifndef RIVORA_RDF_RIVORAVOCAB_H
#define RIVORA_RDF_RIVORAVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 update-schedule module: how often a channel is updated.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT RivoraVocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
    static RivoraVocab *self();

    ~RivoraVocab();

    const QString &namespaceURI() const;

    PropertyPtr updatePeriod() const;
    PropertyPtr updateFrequency() const;
    PropertyPtr updateBase() const;

private:
    RivoraVocab();
    RivoraVocab(const RivoraVocab &) = delete;
    RivoraVocab &operator=(const RivoraVocab &) = delete;

    class RivoraVocabPrivate;
    RivoraVocabPrivate *d;
};

} // namespace RDF
} // namespace Rivora

#endif

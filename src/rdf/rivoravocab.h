#ifndef RIVORA_RDF_RIVORAVOCAB_H
#define RIVORA_RDF_RIVORAVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 update-schedule module: how often a channel is updated.
// Process-wide; the term nodes belong to no model until a model adopts them.
class RIVORA_EXPORT RivoraVocab
{
public:
    // Created on first use, deleted when the application object goes.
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
    static void cleanup();
    static RivoraVocab *s_self;
};

} // namespace RDF
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_RDFVOCAB_H
#define RIVORA_RDF_RDFVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RDF vocabulary: the terms the reader itself needs.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT RDFVocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
    static RDFVocab *self();

    ~RDFVocab();

    QString namespaceURI();

    ResourcePtr seq();
    PropertyPtr type();
    PropertyPtr li();

private:
    RDFVocab();
    RDFVocab(const RDFVocab &) = delete;
    RDFVocab &operator=(const RDFVocab &) = delete;

    class RDFVocabPrivate;
    RDFVocabPrivate *d;
};

} // namespace RDF
} // namespace Rivora

#endif

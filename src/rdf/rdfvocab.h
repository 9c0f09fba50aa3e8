#ifndef RIVORA_RDF_RDFVOCAB_H
#define RIVORA_RDF_RDFVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RDF vocabulary: the terms the reader itself needs.
// Process-wide; the term nodes belong to no model until a model adopts them.
class RIVORA_EXPORT RDFVocab
{
public:
    // Created on first use, deleted when the application object goes.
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
    static void cleanup();
    static RDFVocab *s_self;
};

} // namespace RDF
} // namespace Rivora

#endif

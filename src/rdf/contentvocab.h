#ifndef RIVORA_RDF_CONTENTVOCAB_H
#define RIVORA_RDF_CONTENTVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 content module.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT ContentVocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
    static ContentVocab *self();

    ~ContentVocab();

    const QString &namespaceURI() const;

    PropertyPtr encoded() const;

private:
    ContentVocab();
    ContentVocab(const ContentVocab &) = delete;
    ContentVocab &operator=(const ContentVocab &) = delete;

    class ContentVocabPrivate;
    ContentVocabPrivate *d;
};

} // namespace RDF
} // namespace Rivora

#endif

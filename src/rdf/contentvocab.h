#ifndef RIVORA_RDF_CONTENTVOCAB_H
#define RIVORA_RDF_CONTENTVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 content module.
// Process-wide; the term nodes belong to no model until a model adopts them.
class RIVORA_EXPORT ContentVocab
{
public:
    // Created on first use, deleted when the application object goes.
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
    static void cleanup();
    static ContentVocab *s_self;
};

} // namespace RDF
} // namespace Rivora

#endif

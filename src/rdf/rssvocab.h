#ifndef RIVORA_RDF_RSSVOCAB_H
#define RIVORA_RDF_RSSVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 vocabulary.
// Process-wide; the term nodes belong to no model until a model adopts them.
class RIVORA_EXPORT RSSVocab
{
public:
    // Created on first use, deleted when the application object goes.
    static RSSVocab *self();

    ~RSSVocab();

    const QString &namespaceURI() const;

    PropertyPtr title() const;
    PropertyPtr link() const;
    PropertyPtr description() const;
    PropertyPtr name() const;
    PropertyPtr url() const;
    PropertyPtr image() const;
    PropertyPtr textinput() const;
    PropertyPtr items() const;
    ResourcePtr channel() const;
    ResourcePtr item() const;

private:
    RSSVocab();
    RSSVocab(const RSSVocab &) = delete;
    RSSVocab &operator=(const RSSVocab &) = delete;

    class RSSVocabPrivate;
    RSSVocabPrivate *d;
    static void cleanup();
    static RSSVocab *s_self;
};

} // namespace RDF
} // namespace Rivora

#endif

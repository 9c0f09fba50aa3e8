#ifndef RIVORA_RDF_RSSVOCAB_H
#define RIVORA_RDF_RSSVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// RSS 1.0 vocabulary.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT RSSVocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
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
};

} // namespace RDF
} // namespace Rivora

#endif

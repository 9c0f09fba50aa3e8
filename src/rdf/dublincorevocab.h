#ifndef RIVORA_RDF_DUBLINCOREVOCAB_H
#define RIVORA_RDF_DUBLINCOREVOCAB_H

#include "node.h"

#include <QString>

namespace Rivora {
namespace RDF {

// Dublin Core element set 1.1.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT DublinCoreVocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
    static DublinCoreVocab *self();

    ~DublinCoreVocab();

    const QString &namespaceURI() const;

    PropertyPtr contributor() const;
    PropertyPtr coverage() const;
    PropertyPtr creator() const;
    PropertyPtr date() const;
    PropertyPtr description() const;
    PropertyPtr format() const;
    PropertyPtr identifier() const;
    PropertyPtr language() const;
    PropertyPtr publisher() const;
    PropertyPtr relation() const;
    PropertyPtr rights() const;
    PropertyPtr source() const;
    PropertyPtr subject() const;
    PropertyPtr title() const;
    PropertyPtr type() const;

private:
    DublinCoreVocab();
    DublinCoreVocab(const DublinCoreVocab &) = delete;
    DublinCoreVocab &operator=(const DublinCoreVocab &) = delete;

    class DublinCoreVocabPrivate;
    DublinCoreVocabPrivate *d;
};

} // namespace RDF
} // namespace Rivora

#endif

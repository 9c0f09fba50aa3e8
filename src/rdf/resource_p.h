#ifndef RIVORA_RDF_RESOURCE_P_H
#define RIVORA_RDF_RESOURCE_P_H

#include "property.h"
#include "resource.h"
#include "sequence.h"

#include <QHash>
#include <QString>
#include <QWeakPointer>

#include <typeinfo>

namespace Rivora {
namespace RDF {

class ModelPrivate;

class Resource::ResourcePrivate
{
public:
    QString uri;
    QWeakPointer<ModelPrivate> model;
    bool isAnon = false;
    // A vocabulary's term, read by every thread: nothing writes to it, and
    // a graph that takes it in enters a copy.
    bool isTerm = false;
    // Filled by the graph's const lookups, like the slot below.
    bool uriHashed = false;
    unsigned int id = 0;
    // Where the graph with id slotModelId keeps the statements filed under
    // uri. A graph never drops a slot and the URI never changes, so the
    // pair holds for good.
    int slot = -1;
    uint uriHash = 0;
    long slotModelId = -1;

    // A hash of uri, to tell predicates apart without comparing URIs.
    uint hashOfUri()
    {
        if (!uriHashed) {
            uriHash = qHash(uri);
            uriHashed = true;
        }
        return uriHash;
    }
};

// Our own resource classes answer uri(), model(), operator== and the
// lookups from the resource's data alone; a subclass from elsewhere may not.
inline bool isPlainResource(const Node &node)
{
    // The addresses first: comparing type_info objects may compare their
    // names character by character.
    const std::type_info &type = typeid(node);
    if (&type == &typeid(Resource) || &type == &typeid(Property) || &type == &typeid(Sequence))
        return true;
    return type == typeid(Resource) || type == typeid(Property) || type == typeid(Sequence);
}

} // namespace RDF
} // namespace Rivora

#endif

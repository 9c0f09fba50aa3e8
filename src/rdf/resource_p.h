#ifndef RIVORA_RDF_RESOURCE_P_H
#define RIVORA_RDF_RESOURCE_P_H

#include "resource.h"

#include <QHash>
#include <QString>
#include <QWeakPointer>

namespace Rivora {
namespace RDF {

class ModelPrivate;

class Resource::ResourcePrivate
{
public:
    QString uri;
    QWeakPointer<ModelPrivate> model;
    bool isAnon = false;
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

} // namespace RDF
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_RESOURCEWRAPPER_H
#define RIVORA_RDF_RESOURCEWRAPPER_H

#include "node.h"

namespace Rivora {
namespace RDF {

class Model;

// Base of the views on a resource. It holds the resource's graph strongly,
// so a view keeps working after the document it came from is gone.
class RIVORA_EXPORT ResourceWrapper
{
public:
    // A null resource in a new, empty model.
    ResourceWrapper();
    // A null pointer stands for the null resource.
    ResourceWrapper(ResourcePtr resource);
    ResourceWrapper(const ResourceWrapper &other);
    virtual ~ResourceWrapper();
    ResourceWrapper &operator=(const ResourceWrapper &other);

    // The wrapped resources are equal.
    bool operator==(const ResourceWrapper &other) const;

    bool isNull() const;

    // Never a null pointer.
    ResourcePtr resource() const;

private:
    class ResourceWrapperPrivate;
    QSharedPointer<ResourceWrapperPrivate> d;
};

} // namespace RDF
} // namespace Rivora

#endif

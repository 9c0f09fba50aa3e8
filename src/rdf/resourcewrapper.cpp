#include "resourcewrapper.h"

#include "model.h"
#include "resource.h"

namespace Rivora {
namespace RDF {

class ResourceWrapper::ResourceWrapperPrivate
{
public:
    // A null resource with a new empty model.
    ResourceWrapperPrivate() = default;
    // The model comes straight from the resource: a default Model first
    // would build and drop a whole empty graph for every view, and views
    // are made for nearly every field read.
    explicit ResourceWrapperPrivate(const ResourcePtr &wrapped)
        : resource(wrapped)
        , model(wrapped->model())
    {
    }

    ResourcePtr resource;
    Model model;
};

ResourceWrapper::ResourceWrapper()
    : d(new ResourceWrapperPrivate)
{
    d->resource = ResourcePtr(new Resource());
}

ResourceWrapper::ResourceWrapper(ResourcePtr resource)
    : d(new ResourceWrapperPrivate(resource ? resource : ResourcePtr(new Resource())))
{
}

ResourceWrapper::ResourceWrapper(const ResourceWrapper &other) = default;

ResourceWrapper::~ResourceWrapper() = default;

ResourceWrapper &ResourceWrapper::operator=(const ResourceWrapper &other)
{
    d = other.d;
    return *this;
}

bool ResourceWrapper::operator==(const ResourceWrapper &other) const
{
    return *d->resource == *other.d->resource;
}

bool ResourceWrapper::isNull() const
{
    return d->resource->isNull();
}

ResourcePtr ResourceWrapper::resource() const
{
    return d->resource;
}

} // namespace RDF
} // namespace Rivora

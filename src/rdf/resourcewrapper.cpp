#include "resourcewrapper.h"

#include "model.h"
#include "resource.h"

namespace Rivora {
namespace RDF {

class ResourceWrapper::ResourceWrapperPrivate
{
public:
    ResourcePtr resource;
    Model model;
};

ResourceWrapper::ResourceWrapper()
    : d(new ResourceWrapperPrivate)
{
    d->resource = ResourcePtr(new Resource());
}

ResourceWrapper::ResourceWrapper(ResourcePtr resource)
    : d(new ResourceWrapperPrivate)
{
    d->resource = resource ? resource : ResourcePtr(new Resource());
    d->model = d->resource->model();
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

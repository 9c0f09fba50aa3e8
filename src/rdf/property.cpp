/*
 * Specialises Resource for predicates by changing dispatch, cloning and the kind test; data and
 * comparison stay with the base.
 */
#include "property.h"

#include "nodevisitor.h"

namespace Rivora {
namespace RDF {

Property::Property() = default;

Property::Property(const QString &uri)
    : Resource(uri)
{
}

Property::~Property() = default;

void Property::accept(NodeVisitor *visitor, NodePtr self)
{
    // Unchecked cast: self must point to this node.
    if (!visitor->visitProperty(qSharedPointerCast<Property>(self)))
        Resource::accept(visitor, self);
}

Property *Property::clone() const
{
    return new Property(*this);
}

bool Property::isProperty() const
{
    return true;
}

} // namespace RDF
} // namespace Rivora

#ifndef RIVORA_RDF_PROPERTYTEXT_P_H
#define RIVORA_RDF_PROPERTYTEXT_P_H

#include "node.h"

#include <QList>
#include <QString>

namespace Rivora {
namespace RDF {

// How the views and the neutral mapper read a graph: the texts of a
// resource's properties, as resource->property(property)->asString() and
// the asString() of each of resource->properties(property) give them, but
// without making a statement handle on the way. A view reads a field or two
// of every item, so this is most of what reading a document costs.
QString propertyText(const ResourcePtr &resource, const PropertyPtr &property);
// The same for a property the caller made on the spot; it matches the
// graph's property of the same URI.
QString propertyText(const ResourcePtr &resource, const Property &property);
QList<QString> propertyTexts(const ResourcePtr &resource, const PropertyPtr &property);

} // namespace RDF
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_PROPERTY_H
#define RIVORA_RDF_PROPERTY_H

#include "resource.h"

namespace Rivora {
namespace RDF {

// A resource used as a predicate.
class RIVORA_EXPORT Property : public Resource
{
public:
    // The null property.
    Property();
    Property(const QString &uri);
    ~Property() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Property *clone() const override;
    bool isProperty() const override;
};

} // namespace RDF
} // namespace Rivora

#endif

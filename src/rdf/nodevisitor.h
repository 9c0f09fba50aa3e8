#ifndef RIVORA_RDF_NODEVISITOR_H
#define RIVORA_RDF_NODEVISITOR_H

#include "node.h"

namespace Rivora {
namespace RDF {

// Reaches the concrete kind of a node. Every hook answers false unless
// overridden; true means the node was handled and dispatch stops.
class RIVORA_EXPORT NodeVisitor
{
public:
    virtual ~NodeVisitor();

    virtual void visit(NodePtr node);
    virtual bool visitLiteral(LiteralPtr);
    virtual bool visitNode(NodePtr);
    virtual bool visitProperty(PropertyPtr);
    virtual bool visitResource(ResourcePtr);
    virtual bool visitSequence(SequencePtr);
};

} // namespace RDF
} // namespace Rivora

#endif

#include "node.h"

#include "nodevisitor.h"

namespace Rivora {
namespace RDF {

unsigned int Node::idCounter = 1;

Node::~Node() = default;

void Node::accept(NodeVisitor *visitor, NodePtr self)
{
    visitor->visitNode(self);
}

} // namespace RDF
} // namespace Rivora

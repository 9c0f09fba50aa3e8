/*
 * Hooks that decline every node by default, so a visitor overrides just the kinds it handles;
 * visit() starts the dispatch through the node's own accept().
 */
#include "nodevisitor.h"

namespace Rivora {
namespace RDF {

NodeVisitor::~NodeVisitor() = default;

void NodeVisitor::visit(NodePtr node)
{
    // Dereferenced unchecked, so node must not be null.
    node->accept(this, node);
}

bool NodeVisitor::visitLiteral(LiteralPtr)
{
    return false;
}

bool NodeVisitor::visitNode(NodePtr)
{
    return false;
}

bool NodeVisitor::visitProperty(PropertyPtr)
{
    return false;
}

bool NodeVisitor::visitResource(ResourcePtr)
{
    return false;
}

bool NodeVisitor::visitSequence(SequencePtr)
{
    return false;
}

} // namespace RDF
} // namespace Rivora

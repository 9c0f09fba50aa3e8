#include "node.h"

#include "nodevisitor.h"

#include <atomic>

namespace Rivora {
namespace RDF {

unsigned int Node::takeId()
{
    // Each thread takes ids in blocks: one shared counter step per block
    // keeps threads off one another's cache line, and on a single thread
    // the ids come out exactly in sequence.
    constexpr unsigned int BlockSize = 1u << 16;
    static std::atomic<unsigned int> nextBlock{1};
    thread_local unsigned int next = 0;
    thread_local unsigned int blockEnd = 0;
    if (next == blockEnd) {
        next = nextBlock.fetch_add(BlockSize, std::memory_order_relaxed);
        blockEnd = next + BlockSize;
    }
    return next++;
}

Node::~Node() = default;

void Node::accept(NodeVisitor *visitor, NodePtr self)
{
    visitor->visitNode(self);
}

} // namespace RDF
} // namespace Rivora

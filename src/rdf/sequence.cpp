#include "sequence.h"

#include "nodevisitor.h"

#include <vector>

namespace Rivora {
namespace RDF {

namespace {

// Sequences can list each other in chains of any length (a document may
// name thousands of Seqs, each listing the next), and freeing one member
// list frees the next sequence and its list in turn. Lists that come free
// while another is being freed wait in the outermost call's queue, so a
// chain is released in a loop instead of one stack frame per link.
thread_local std::vector<QList<NodePtr> *> *pendingMemberLists = nullptr;

void deleteMemberList(QList<NodePtr> *members)
{
    if (pendingMemberLists) {
        pendingMemberLists->push_back(members);
        return;
    }
    std::vector<QList<NodePtr> *> pending;
    pendingMemberLists = &pending;
    delete members;
    while (!pending.empty()) {
        QList<NodePtr> *next = pending.back();
        pending.pop_back();
        delete next;
    }
    pendingMemberLists = nullptr;
}

} // namespace

Sequence::Sequence() = default;

Sequence::Sequence(const QString &uri)
    : Resource(uri)
    , m_items(new QList<NodePtr>, deleteMemberList)
{
}

Sequence::Sequence(const Sequence &other) = default;

Sequence::~Sequence() = default;

void Sequence::accept(NodeVisitor *visitor, NodePtr self)
{
    if (!visitor->visitSequence(qSharedPointerCast<Sequence>(self)))
        Resource::accept(visitor, self);
}

Sequence *Sequence::clone() const
{
    return new Sequence(*this);
}

bool Sequence::isSequence() const
{
    return true;
}

Sequence &Sequence::operator=(const Sequence &other)
{
    Resource::operator=(other);
    m_items = other.m_items;
    return *this;
}

void Sequence::append(NodePtr node)
{
    if (m_items)
        m_items->append(node);
}

QList<NodePtr> Sequence::items() const
{
    return m_items ? *m_items : QList<NodePtr>();
}

} // namespace RDF
} // namespace Rivora

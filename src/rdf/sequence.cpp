#include "sequence.h"

#include "nodevisitor.h"

namespace Rivora {
namespace RDF {

Sequence::Sequence() = default;

Sequence::Sequence(const QString &uri)
    : Resource(uri)
    , m_items(new QList<NodePtr>)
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

#ifndef RIVORA_RDF_SEQUENCE_H
#define RIVORA_RDF_SEQUENCE_H

#include "resource.h"

#include <QList>

namespace Rivora {
namespace RDF {

// An rdf:Seq container: a resource with an ordered member list that copies
// and clones share.
class RIVORA_EXPORT Sequence : public Resource
{
public:
    // The null sequence, without a member list.
    Sequence();
    Sequence(const QString &uri);
    Sequence(const Sequence &other);
    ~Sequence() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    Sequence *clone() const override;
    bool isSequence() const override;

    // Shares the other's resource data and member list.
    virtual Sequence &operator=(const Sequence &other);
    // Does nothing on the null sequence.
    virtual void append(NodePtr node);
    virtual QList<NodePtr> items() const;

private:
    QSharedPointer<QList<NodePtr>> m_items;

    // Breaks rings of sequences when their graph goes.
    friend class ModelPrivate;
};

} // namespace RDF
} // namespace Rivora

#endif

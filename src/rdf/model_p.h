#ifndef RIVORA_RDF_MODEL_P_H
#define RIVORA_RDF_MODEL_P_H

#include "model.h"
#include "nodevisitor.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace Rivora {
namespace RDF {

class ModelPrivate
{
public:
    ModelPrivate();
    ~ModelPrivate();
    ModelPrivate(const ModelPrivate &) = delete;
    ModelPrivate &operator=(const ModelPrivate &) = delete;

    // Enters a node in the hashes that fit its kind.
    class AddToHashesVisitor : public NodeVisitor
    {
    public:
        explicit AddToHashesVisitor(ModelPrivate *model);
        bool visitNode(NodePtr node) override;
        bool visitResource(ResourcePtr node) override;
        bool visitProperty(PropertyPtr node) override;
        bool visitSequence(SequencePtr node) override;

    private:
        ModelPrivate *m_model;
    };

    // The ids of a statement's subject, predicate and object.
    struct StatementKey {
        unsigned int subject;
        unsigned int predicate;
        unsigned int object;
        bool operator==(const StatementKey &other) const
        {
            return subject == other.subject && predicate == other.predicate && object == other.object;
        }
    };

    static StatementKey statementKey(unsigned int subjectId, unsigned int predicateId, unsigned int objectId);

    void initialise();
    void breakSequenceRings();
    void enter(const NodePtr &node);

    NodePtr nodeByID(unsigned int id) const;
    ResourcePtr resourceByID(unsigned int id) const;
    PropertyPtr propertyByID(unsigned int id) const;
    LiteralPtr literalByID(unsigned int id) const;

    // What *statement.predicate() == other and *statement.object() == other
    // answer, without a handle per lookup when the statement belongs to
    // self, the handle of this graph.
    bool predicateEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement,
                         const Node &other) const;
    bool objectEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement, const Node &other) const;

    long modelId;
    // Counts the entries made in nodeById (which never loses one), so a
    // lookup noted at one revision still holds at the same revision. Past
    // the last value it stays 0 and lookups are no longer noted.
    quint32 nodeRevision = 1;
    // Counts every change to the graph: nodes entered, statements added or
    // removed. Whatever is derived from the graph can be kept while it stays.
    quint64 revision = 0;
    LiteralPtr emptyLiteral;
    PropertyPtr emptyProperty;
    ResourcePtr emptyResource;
    StatementPtr emptyStatement;
    QHash<StatementKey, StatementPtr> statementByKey;
    // A vector: the pointers of one subject lie together, without a heap
    // node per statement as QList keeps for a type of this size.
    QHash<QString, QVector<StatementPtr>> statementsOfSubject;
    QHash<unsigned int, NodePtr> nodeById;
    QHash<QString, ResourcePtr> resourceByUri;
    QHash<QString, PropertyPtr> propertyByUri;
    QHash<QString, SequencePtr> sequenceByUri;
    bool initialised;
    AddToHashesVisitor *visitor;

    static long modelIdCounter;
};

inline uint qHash(const ModelPrivate::StatementKey &key, uint seed = 0)
{
    uint hash = seed;
    for (const unsigned int id : {key.subject, key.predicate, key.object})
        hash ^= ::qHash(id) + 0x9e3779b9u + (hash << 6) + (hash >> 2);
    return hash;
}

} // namespace RDF
} // namespace Rivora

#endif

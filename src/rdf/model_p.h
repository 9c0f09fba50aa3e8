#ifndef RIVORA_RDF_MODEL_P_H
#define RIVORA_RDF_MODEL_P_H

#include "model.h"
#include "nodevisitor.h"
#include "resource.h"
#include "resource_p.h"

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

    // A statement as its subject's list holds it, with the nodes its
    // predicate and object ids gave at node revision `revision` (0: none),
    // so a lookup reads neither the statement's record nor nodeById.
    // Statements whose predicate is not of our own resource classes are
    // not noted.
    struct SubjectEntry {
        StatementPtr statement;
        mutable const Node *predicate = nullptr;
        mutable const Node *object = nullptr;
        mutable quint32 revision = 0;
    };
    // The node a lookup matches predicates against, and whether its URI
    // hash may decide (one of our named, non-anonymous resources).
    struct PredicateQuery {
        explicit PredicateQuery(const Node &node);
        const Node &node;
        const QString *uri = nullptr;
        uint hash = 0;
    };
    typedef QVector<SubjectEntry> SubjectList;

    // The statements filed under the resource's URI, or null if none.
    const SubjectList *subjectList(const Resource &resource) const;
    // The slot of uri, made if new; holder, when given, names uri and
    // notes the slot.
    int subjectSlot(const QString &uri, const Resource *holder);
    // Files a new statement under the URI its subject() reports.
    void fileStatement(const QSharedPointer<ModelPrivate> &self, const StatementPtr &statement);
    // Notes the entry's nodes; false when the statement resolves elsewhere
    // (or resolutions are no longer noted) and the slow path must answer.
    bool resolve(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry) const;
    bool entryPredicateEquals(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry,
                              const PredicateQuery &query) const;
    // What statement->asString() answers for the entry.
    QString entryText(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry) const;

    // What resource->property(property)->asString() and the texts of
    // resource->properties(property) answer, without the handles between.
    static QString propertyText(const ResourcePtr &resource, const PropertyPtr &property);
    static QList<QString> propertyTexts(const ResourcePtr &resource, const PropertyPtr &property);

    // What resourcesWithType() gives for each type, in one scan; the
    // answers are noted for later calls at the same revision.
    QList<QList<ResourcePtr>> resourcesWithTypes(const QSharedPointer<ModelPrivate> &self,
                                                 const QList<ResourcePtr> &types);
    // The noted answer for type, if there is one at this revision.
    bool findResourcesWithType(const Resource &type, QList<ResourcePtr> *result) const;

    // Something a noted resolution or a derived result may rest on changed
    // outside the graph's own methods.
    void nodesChanged();
    // A statement of this graph was assigned over in place.
    void statementAssigned();

    long modelId;
    // Counts the entries made in nodeById (which never loses one) and the
    // statements assigned over in place, so a lookup noted at one revision
    // still holds at the same revision. Past the last value it stays 0 and
    // lookups are no longer noted.
    quint32 nodeRevision = 1;
    // Counts the entries made in propertyByUri: while it stays, every URI
    // names the property it named before.
    quint64 propertiesEntered = 0;
    // Counts every change to the graph: nodes entered, statements added,
    // removed or assigned over, nodes given other data or another id.
    // Whatever is derived from the graph can be kept while it stays.
    quint64 revision = 0;
    // Set once data of this graph's nodes was taken into another graph (or
    // a node was handed to one): changes to such a node tell that graph,
    // not this one, so the revision alone no longer vouches for results
    // derived from the nodes.
    bool nodesShared = false;
    struct TypedResources {
        QSharedPointer<Resource::ResourcePrivate> type;
        unsigned int typeId;
        quint64 revision;
        QList<ResourcePtr> resources;
    };
    // The last few answers of resourcesWithType().
    QVector<TypedResources> typedResources;
    LiteralPtr emptyLiteral;
    PropertyPtr emptyProperty;
    ResourcePtr emptyResource;
    StatementPtr emptyStatement;
    QHash<StatementKey, StatementPtr> statementByKey;
    // True while every statement in statementByKey holds the ids of its key
    // and resolves in this graph, so a scan can read the keys alone.
    bool statementsMatchKeys = true;
    // The statements of each subject URI lie together in one vector; the
    // hash gives the slot, which the resource's data then remembers, so the
    // URI is hashed about once per resource rather than once per lookup.
    QHash<QString, int> subjectSlotByUri;
    QVector<SubjectList> subjectLists;
    QHash<unsigned int, NodePtr> nodeById;
    QHash<QString, ResourcePtr> resourceByUri;
    QHash<QString, PropertyPtr> propertyByUri;
    QHash<QString, SequencePtr> sequenceByUri;
    bool initialised;
    AddToHashesVisitor *visitor;

    static long modelIdCounter;
};

} // namespace RDF
} // namespace Rivora

Q_DECLARE_TYPEINFO(Rivora::RDF::ModelPrivate::SubjectEntry, Q_MOVABLE_TYPE);

namespace Rivora {
namespace RDF {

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

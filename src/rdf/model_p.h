#ifndef RIVORA_RDF_MODEL_P_H
#define RIVORA_RDF_MODEL_P_H

#include "blockvector_p.h"
#include "model.h"
#include "nodetable_p.h"
#include "nodevisitor.h"
#include "resource.h"
#include "resource_p.h"
#include "statementindex_p.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

namespace Rivora {
namespace RDF {

// The graph behind a Model, one structure per job:
//   records          every statement in the order it came, as the ids of
//                    its nodes (StatementRecord); its Statement handle is
//                    made only when one is handed out (handles);
//   statementIndex   the records by key, so a statement added twice is
//                    found (statementindex_p.h);
//   subjectChains    the records by subject URI, in order, for the lookups;
//                    subjectSlotByUri gives the chain, and a resource's data
//                    remembers it;
//   nodes            the nodes by id (nodetable_p.h);
//   *ByUri           the resources, properties and sequences by URI, so
//                    that one URI names one node.
//
// One counter says what may be kept: every change to the graph counts a
// revision (changed()), and whatever a lookup keeps (the nodes a record
// resolved to, typedResources, a document's item order) holds while the
// revision it noted stays; what rests on the nodes' data also stops holding
// once that data went into another graph (unchangedSince()). The
// element-name cache in front of propertyByUri (elementPredicates) belongs
// to that table and is cleared where the table changes.
class ModelPrivate
{
public:
    ModelPrivate();
    ~ModelPrivate();
    ModelPrivate(const ModelPrivate &) = delete;
    ModelPrivate &operator=(const ModelPrivate &) = delete;

    // Enters a node in the tables that fit its kind.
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

    void breakSequenceRings();
    void enter(const NodePtr &node);

    NodePtr nodeByID(unsigned int id) const;
    ResourcePtr resourceByID(unsigned int id) const;
    PropertyPtr propertyByID(unsigned int id) const;
    LiteralPtr literalByID(unsigned int id) const;

    // A statement of the graph. The graph keeps its ids and makes the
    // Statement handle only when one is handed out: a document's graph holds
    // a statement per field of every item, and most are only ever read
    // through the lookups below. Once made, the handle speaks for the
    // statement (it can be assigned over in place).
    struct StatementRecord {
        enum { NoHandle = -1, Removed = -2 };
        // The ids it was added with; the index stays keyed by them.
        StatementKey key;
        // The next statement filed under the same subject URI, or -1.
        int nextOfSubject = -1;
        // The handle's place in handles, NoHandle, or Removed once the
        // statement is removed. Records are kept small (40 bytes): a large
        // graph's lookups read them from memory.
        mutable int handle = NoHandle;
        // The nodes the predicate and object ids gave at revision `noted`
        // (0: none), so a lookup reads neither the handle nor the node
        // table; object is null for a literal held as text. Statements
        // whose predicate is not of our own resource classes are not noted.
        mutable quint32 noted = 0;
        mutable const Node *predicate = nullptr;
        mutable const Node *object = nullptr;

        bool removed() const { return handle == Removed; }
        bool hasHandle() const { return handle >= 0; }
    };
    // The ids a statement holds now, and whether it resolves in this graph.
    struct Triple {
        unsigned int subject;
        unsigned int predicate;
        unsigned int object;
        bool resolvesHere;
    };
    Triple tripleOf(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;
    // The handle of a record that has one.
    const StatementPtr &handleAt(const StatementRecord &record) const { return handles.at(record.handle); }
    // The handle of the statement, made on first use.
    StatementPtr handleOf(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;

    // The statements filed under one subject URI, in the order they came.
    struct SubjectChain {
        int first = -1;
        int last = -1;
    };
    // The node a lookup matches predicates against, with its URI and the
    // URI's hash when those decide (one of our named resources).
    struct PredicateQuery {
        explicit PredicateQuery(const Node &node);
        const Node &node;
        const QString *uri = nullptr;
        uint hash = 0;
    };

    // Adds the statement unless it is there; the record's index, or -1 when
    // a node is null.
    int insertStatement(
        const QSharedPointer<ModelPrivate> &self, ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    // Adds a statement whose object is a new literal of text, as
    // createLiteral() followed by insertStatement() would, holding the
    // literal as text while it can.
    int insertLiteralStatement(const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject,
        PropertyPtr predicate, const QString &text);
    // Makes node one of this graph's if it is not.
    template<typename NodeHandle>
    void adopt(NodeHandle &node, const Model &model);
    // The record part of insertStatement(), for nodes that are in the
    // graph; makeStatement() makes the handle of a statement that resolves
    // elsewhere.
    template<typename MakeStatement>
    int insertKey(const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject, const StatementKey &key,
        MakeStatement makeStatement);
    void removeRecord(int index);
    void compactRecords();

    // The first statement filed under the resource's URI, or -1 if none.
    int firstOfSubject(const Resource &resource) const;
    // The place in subjectChains of uri, made if new.
    int subjectSlot(const QString &uri);
    // The place the resource's data remembers for this graph, or -1; the
    // graph never drops one and a URI never changes, so it holds for good.
    int rememberedSlot(const Resource &resource) const;
    void rememberSlot(const Resource &resource, int slot) const;
    // Files the record under the URI its statement's subject() reports.
    void fileStatement(const QSharedPointer<ModelPrivate> &self, int index);
    // Notes the record's nodes; false when the statement resolves elsewhere
    // (or the revision is past what a record notes) and the slow path must
    // answer. Inline: a lookup asks this of every statement of the subject.
    bool resolve(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
    {
        if (revision != noRevision && record.noted == revision)
            return true;
        return resolveAfresh(self, record);
    }
    bool resolveAfresh(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;
    bool recordPredicateEquals(
        const QSharedPointer<ModelPrivate> &self, const StatementRecord &record, const PredicateQuery &query) const
    {
        if (!resolve(self, record))
            return unresolvedPredicateEquals(record, query);
        // Both named: Resource::operator== would compare the URIs. The data
        // is read afresh, the node may have taken other data since.
        Resource::ResourcePrivate *data = static_cast<const Resource *>(record.predicate)->d.data();
        if (query.uri && data && !data->isAnon)
            return data->hashOfUri() == query.hash && data->uri == *query.uri;
        return *record.predicate == query.node;
    }
    bool unresolvedPredicateEquals(const StatementRecord &record, const PredicateQuery &query) const;
    // What asString() of the record's statement answers.
    QString recordText(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;
    // Calls f(record), in the order they came, for each statement filed
    // under the resource's URI with a predicate equal to property, until f
    // returns false.
    template<typename F>
    void forEachProperty(
        const QSharedPointer<ModelPrivate> &self, const Resource &resource, const Node &property, F f) const
    {
        const PredicateQuery query(property);
        for (int i = firstOfSubject(resource); i >= 0; i = records.at(i).nextOfSubject) {
            const StatementRecord &record = records.at(i);
            if (!record.removed() && recordPredicateEquals(self, record, query) && !f(record))
                return;
        }
    }

    // See propertytext_p.h.
    static QString propertyText(const ResourcePtr &resource, const PropertyPtr &property);
    static QString propertyText(const ResourcePtr &resource, const Property &property);
    static QList<QString> propertyTexts(const ResourcePtr &resource, const PropertyPtr &property);

    // What resourcesWithType() gives for each type, in one scan; the
    // answers are kept for later calls.
    QList<QList<ResourcePtr>> resourcesWithTypes(
        const QSharedPointer<ModelPrivate> &self, const QList<ResourcePtr> &types);
    // The kept answer for type, if it still holds.
    bool findResourcesWithType(const Resource &type, QList<ResourcePtr> *result) const;

    // The property an element's name gives, as createProperty() of its
    // namespace URI and local name would.
    PropertyPtr predicateOf(Model &model, const QDomElement &element);

    // Counts a change: a node entered or given other data or another id, a
    // statement added, removed or assigned over in place.
    void changed()
    {
        // Past what a record notes, records are no longer noted.
        revision = revision < maximumNotedRevision ? revision + 1 : noRevision;
    }
    // Whether what was kept at revision `kept` still holds. Once the data of
    // this graph's nodes went into another graph (or a node was handed to
    // one), their changes count in that graph, not here, so nothing kept
    // holds any more; nor anything past the last revision.
    bool unchangedSince(quint32 kept) const { return !nodesShared && kept == revision && kept != noRevision; }

    long modelId;
    // The graph's revision, 1 on; noRevision once past
    // maximumNotedRevision.
    static constexpr quint32 noRevision = 0;
    static constexpr quint32 maximumNotedRevision = 0xffffffffu;
    quint32 revision = 1;
    // Set once data of this graph's nodes was taken into another graph.
    bool nodesShared = false;
    struct TypedResources {
        QSharedPointer<Resource::ResourcePrivate> type;
        unsigned int typeId;
        quint32 revision;
        QList<ResourcePtr> resources;
    };
    // The last few answers of resourcesWithType().
    static constexpr int keptTypes = 4;
    QVector<TypedResources> typedResources;
    LiteralPtr emptyLiteral;
    PropertyPtr emptyProperty;
    ResourcePtr emptyResource;
    StatementPtr emptyStatement;
    // Every statement in the order it came, removed ones until the next
    // compaction (when at least compactionMinimum records are half removed).
    static constexpr int compactionMinimum = 64;
    BlockVector<StatementRecord> records;
    int liveStatements = 0;
    // The handles made so far, where their records say.
    mutable QVector<StatementPtr> handles;
    StatementIndex statementIndex;
    // The hash gives the slot, which the resource's data then remembers, so
    // the URI is hashed about once per resource rather than once per lookup.
    QHash<QString, int> subjectSlotByUri;
    QVector<SubjectChain> subjectChains;
    NodeTable nodes;
    QHash<QString, ResourcePtr> resourceByUri;
    QHash<QString, PropertyPtr> propertyByUri;
    QHash<QString, SequencePtr> sequenceByUri;
    // The last few element names that predicateOf() answered, and where
    // the next search starts: items repeat one sequence of elements.
    struct ElementPredicate {
        QString namespaceURI;
        QString localName;
        PropertyPtr predicate;
    };
    static constexpr int keptElementPredicates = 32;
    QVector<ElementPredicate> elementPredicates;
    int nextElementPredicate = 0;
    AddToHashesVisitor visitor{this};
};

} // namespace RDF
} // namespace Rivora

Q_DECLARE_TYPEINFO(Rivora::RDF::ModelPrivate::SubjectChain, Q_MOVABLE_TYPE);

#endif

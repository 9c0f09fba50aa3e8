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

#include <atomic>
#include <memory>
#include <vector>

namespace Rivora {
namespace RDF {

// A vector in blocks of a fixed size: growing never moves what it holds,
// so a large graph is neither copied as it grows nor touches twice the
// memory it keeps.
template<typename T>
class BlockVector
{
public:
    BlockVector() = default;
    BlockVector(const BlockVector &) = delete;
    BlockVector &operator=(const BlockVector &) = delete;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &at(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_blocks[size_t(i) >> BlockBits][i & (BlockSize - 1)];
    }
    T &operator[](int i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_blocks[size_t(i) >> BlockBits][i & (BlockSize - 1)];
    }
    void append(const T &value)
    {
        resize(m_size + 1);
        (*this)[m_size - 1] = value;
    }
    // Grows only; new elements are default-constructed.
    void resize(int size)
    {
        while ((qint64(m_blocks.size()) << BlockBits) < size)
            m_blocks.emplace_back(new T[BlockSize]);
        m_size = qMax(m_size, size);
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    void swap(BlockVector &other)
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

    class const_iterator
    {
    public:
        const_iterator(const BlockVector *vector, int i)
            : m_vector(vector)
            , m_i(i)
        {
        }
        const T &operator*() const { return m_vector->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_i != other.m_i; }

    private:
        const BlockVector *m_vector;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    static const int BlockBits = 8;
    static const int BlockSize = 1 << BlockBits;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    int m_size = 0;
};

struct NodeTableEntry {
    NodePtr node;
    QString text;
    // Set once a statement key held the id.
    bool inKey = false;
    // A node, or the text of a literal that has none yet; neither when
    // the id is not in the table.
    bool used() const { return node || !text.isNull(); }
};

// The nodes of a graph by id. The ids a graph enters come mostly from the
// one node counter in sequence, so those sit in a vector from the first one
// on; ids far outside it (terms of the vocabularies, ids set by hand) go to
// a hash. An entry is never removed, only replaced.
//
// A literal read from a document may be held as its text alone: its node
// is made, under its id, the first time someone asks for the node. Until
// then nobody can hold or change it, so the text is all there is to it.
class NodeTable
{
public:
    // The node under id, made now if a text stands for it; null if none.
    const NodePtr *find(unsigned int id) const
    {
        if (Entry *entry = denseEntry(id)) {
            if (!entry->node)
                entry->node = makeLiteral(entry->text, id);
            return &entry->node;
        }
        return findOther(id);
    }
    // The node under id without making one: null also for a literal held
    // as text (which is neither a resource nor a property).
    const NodePtr *findNode(unsigned int id) const
    {
        if (const Entry *entry = denseEntry(id))
            return entry->node ? &entry->node : nullptr;
        return findOther(id);
    }
    bool contains(unsigned int id) const { return denseEntry(id) || findOther(id); }
    // True if id holds a literal still held as text.
    bool holdsText(unsigned int id) const
    {
        const Entry *entry = denseEntry(id);
        return entry && !entry->node;
    }
    // The text of the literal under id, read from its node once it has one.
    QString textAt(unsigned int id) const
    {
        if (const Entry *entry = denseEntry(id))
            return entry->node ? entry->node->text() : entry->text;
        const NodePtr *node = findOther(id);
        return node ? (*node)->text() : QString();
    }
    void insert(unsigned int id, const NodePtr &node);
    // Holds a literal as its text under a new id; false if id cannot be
    // held so (then a node must be entered).
    bool insertText(unsigned int id, const QString &text);
    // Notes that a statement key holds id; false if no key held it before
    // (as far as the table knows: ids in the hash may always have been).
    bool noteInKey(unsigned int id)
    {
        const unsigned int offset = id - m_first;
        if (offset < unsigned(m_dense.size())) {
            Entry &entry = m_dense[int(offset)];
            if (entry.used()) {
                const bool before = entry.inKey;
                entry.inKey = true;
                return before;
            }
        }
        return true;
    }
    // Calls f for each node; literals held as text are not nodes yet.
    template<typename F>
    void forEach(F f) const
    {
        for (const Entry &entry : m_dense) {
            if (entry.node)
                f(entry.node);
        }
        for (const NodePtr &node : m_others)
            f(node);
    }

private:
    typedef NodeTableEntry Entry;
    Entry *denseEntry(unsigned int id) const
    {
        const unsigned int offset = id - m_first;
        if (offset < unsigned(m_dense.size()) && m_dense.at(int(offset)).used())
            return &m_dense[int(offset)];
        return nullptr;
    }
    const NodePtr *findOther(unsigned int id) const
    {
        if (m_others.isEmpty())
            return nullptr;
        const auto it = m_others.constFind(id);
        return it != m_others.constEnd() ? &it.value() : nullptr;
    }
    static NodePtr makeLiteral(QString &text, unsigned int id);
    bool reaches(unsigned int id);

    unsigned int m_first = 0;
    int m_denseCount = 0;
    mutable BlockVector<Entry> m_dense;
    QHash<unsigned int, NodePtr> m_others;
};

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
    bool predicateEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement, const Node &other) const;
    bool objectEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement, const Node &other) const;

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
        // statement is removed. Records are kept small: a large graph's
        // lookups read them from memory.
        mutable int handle = NoHandle;
        // The nodes the predicate and object ids gave at node revision
        // `revision` (0: none), so a lookup reads neither the handle nor
        // nodeById; object is null for a literal held as text. Statements
        // whose predicate is not of our own resource classes are not noted.
        mutable quint32 revision = 0;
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
    // The node a lookup matches predicates against, and whether its URI
    // hash may decide (one of our named, non-anonymous resources).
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
    // The record added with key, or -1.
    int findStatement(const StatementKey &key);
    // The record part of insertStatement(), for nodes that are in the
    // graph; makeStatement() makes the handle of a statement that resolves
    // elsewhere.
    template<typename MakeStatement>
    int insertKey(const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject, const StatementKey &key,
        MakeStatement makeStatement);
    void removeRecord(int index);
    void rebuildStatementIndex();
    // Enters the records added since the index last took them.
    void indexNewRecords();
    void compactRecords();

    // The first statement filed under the resource's URI, or -1 if none.
    int firstOfSubject(const Resource &resource) const;
    // The slot of uri, made if new; holder, when given, names uri and
    // notes the slot.
    int subjectSlot(const QString &uri, const Resource *holder);
    // Files the record under the URI its statement's subject() reports.
    void fileStatement(const QSharedPointer<ModelPrivate> &self, int index);
    // Notes the record's nodes; false when the statement resolves elsewhere
    // (or resolutions are no longer noted) and the slow path must answer.
    // Inline: a lookup asks this of every statement of the subject.
    bool resolve(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
    {
        if (nodeRevision != 0 && record.revision == nodeRevision)
            return true;
        return resolveAfresh(self, record);
    }
    bool resolveAfresh(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;
    bool recordPredicateEquals(
        const QSharedPointer<ModelPrivate> &self, const StatementRecord &record, const PredicateQuery &query) const
    {
        if (!resolve(self, record))
            return unresolvedPredicateEquals(self, record, query);
        // Both named: Resource::operator== would compare the URIs. The data
        // is read afresh, the node may have taken other data since.
        Resource::ResourcePrivate *data = static_cast<const Resource *>(record.predicate)->d.data();
        if (query.uri && data && !data->isAnon)
            return data->hashOfUri() == query.hash && data->uri == *query.uri;
        return *record.predicate == query.node;
    }
    bool unresolvedPredicateEquals(
        const QSharedPointer<ModelPrivate> &self, const StatementRecord &record, const PredicateQuery &query) const;
    // What asString() of the record's statement answers.
    QString recordText(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const;
    // Calls f(record) for each statement filed under the resource's URI
    // until it returns false.
    template<typename F>
    void forEachOfSubject(const Resource &resource, F f) const
    {
        for (int i = firstOfSubject(resource); i >= 0; i = records.at(i).nextOfSubject) {
            const StatementRecord &record = records.at(i);
            if (!record.removed() && !f(record))
                return;
        }
    }

    // What resource->property(property)->asString() and the texts of
    // resource->properties(property) answer, without the handles between.
    static QString propertyText(const ResourcePtr &resource, const PropertyPtr &property);
    // The same for a property the caller holds itself.
    static QString propertyText(const ResourcePtr &resource, const Property &property);
    static QList<QString> propertyTexts(const ResourcePtr &resource, const PropertyPtr &property);

    // What resourcesWithType() gives for each type, in one scan; the
    // answers are noted for later calls at the same revision.
    QList<QList<ResourcePtr>> resourcesWithTypes(
        const QSharedPointer<ModelPrivate> &self, const QList<ResourcePtr> &types);
    // The noted answer for type, if there is one at this revision.
    bool findResourcesWithType(const Resource &type, QList<ResourcePtr> *result) const;

    // A node was entered, or something a noted resolution or a derived
    // result may rest on changed: a node's data or id, a statement assigned
    // over in place.
    void nodesChanged();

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
    // Every statement in the order it came, removed ones until the next
    // compaction.
    BlockVector<StatementRecord> records;
    int liveStatements = 0;
    // The handles made so far, where their records say.
    mutable QVector<StatementPtr> handles;
    // Open addressing over records by key: -1 free, -2 a removed entry.
    // Records join it when a lookup needs it: a statement holding a node
    // that no key held before is new for sure, and a document read adds
    // almost only such statements.
    QVector<int> statementIndex;
    int statementIndexUsed = 0;
    int indexedRecords = 0;
    // The hash gives the slot, which the resource's data then remembers, so
    // the URI is hashed about once per resource rather than once per lookup.
    QHash<QString, int> subjectSlotByUri;
    QVector<SubjectChain> subjectChains;
    NodeTable nodeById;
    QHash<QString, ResourcePtr> resourceByUri;
    QHash<QString, PropertyPtr> propertyByUri;
    QHash<QString, SequencePtr> sequenceByUri;
    bool initialised;
    AddToHashesVisitor *visitor;
};

} // namespace RDF
} // namespace Rivora

Q_DECLARE_TYPEINFO(Rivora::RDF::ModelPrivate::SubjectChain, Q_MOVABLE_TYPE);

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

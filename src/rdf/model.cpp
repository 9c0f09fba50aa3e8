#include "model.h"
#include "model_p.h"

#include "literal.h"
#include "property.h"
#include "rdfvocab.h"
#include "resource.h"
#include "resource_p.h"
#include "sequence.h"
#include "statement.h"
#include "statement_p.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

namespace Rivora {
namespace RDF {

namespace {

// Graphs are made on any thread.
std::atomic<long> modelIdCounter{0};

} // namespace

ModelPrivate::ModelPrivate()
    : modelId(modelIdCounter.fetch_add(1, std::memory_order_relaxed))
    , initialised(false)
    , visitor(new AddToHashesVisitor(this))
{
    // The empty objects take no node id, so making them now instead of on
    // the first statement changes nothing a caller can see.
    initialise();
}

ModelPrivate::~ModelPrivate()
{
    delete visitor;
    breakSequenceRings();
}

void ModelPrivate::breakSequenceRings()
{
    // A sequence that lists itself, directly or through other sequences,
    // would keep its member list alive for ever. The graph breaks such rings
    // when it goes; sequences outside a ring keep their members for whoever
    // still holds them.
    QList<SequencePtr> all = sequenceByUri.values();
    nodeById.forEach([&all](const NodePtr &node) {
        if (node->isSequence())
            all.append(qSharedPointerCast<Sequence>(node));
    });
    if (all.isEmpty())
        return;

    enum Colour { White, Grey, Black };
    struct Frame {
        SequencePtr sequence;
        int next;
    };
    QHash<const QList<NodePtr> *, int> colour;
    QHash<const QList<NodePtr> *, SequencePtr> ring;
    for (const SequencePtr &start : qAsConst(all)) {
        if (!start->m_items || colour.value(start->m_items.data(), White) != White)
            continue;
        // Depth first without recursion: member lists can be long chains.
        QList<Frame> stack;
        stack.append(Frame{start, 0});
        colour.insert(start->m_items.data(), Grey);
        while (!stack.isEmpty()) {
            Frame &top = stack.last();
            const QList<NodePtr> &members = *top.sequence->m_items;
            if (top.next >= members.size()) {
                colour.insert(top.sequence->m_items.data(), Black);
                stack.removeLast();
                continue;
            }
            const NodePtr member = members.at(top.next++);
            if (!member || !member->isSequence())
                continue;
            const SequencePtr child = qSharedPointerCast<Sequence>(member);
            if (!child->m_items)
                continue;
            const int c = colour.value(child->m_items.data(), White);
            if (c == Grey) {
                for (int i = stack.size() - 1; i >= 0; --i) {
                    const SequencePtr &onRing = stack.at(i).sequence;
                    ring.insert(onRing->m_items.data(), onRing);
                    if (onRing->m_items == child->m_items)
                        break;
                }
            } else if (c == White) {
                colour.insert(child->m_items.data(), Grey);
                stack.append(Frame{child, 0});
            }
        }
    }
    // The values keep every list of the ring alive until all are cleared.
    for (const SequencePtr &sequence : qAsConst(ring))
        sequence->m_items->clear();
}

void ModelPrivate::initialise()
{
    if (initialised)
        return;
    emptyLiteral = LiteralPtr(new Literal());
    emptyProperty = PropertyPtr(new Property());
    emptyResource = ResourcePtr(new Resource());
    emptyStatement = StatementPtr(new Statement());
    initialised = true;
}

ModelPrivate::StatementKey ModelPrivate::statementKey(
    unsigned int subjectId, unsigned int predicateId, unsigned int objectId)
{
    // Numbers, not text: every statement of a document is keyed once when
    // it is read, and the keys live as long as the graph.
    return StatementKey{subjectId, predicateId, objectId};
}

void ModelPrivate::enter(const NodePtr &node)
{
    // Our own node classes take the visitor's path without its handle
    // copies and double dispatch; a graph enters a node per field read.
    const std::type_info &type = typeid(*node);
    if (type == typeid(Literal)) {
        visitor->visitNode(node);
    } else if (type == typeid(Resource)) {
        visitor->visitResource(qSharedPointerCast<Resource>(node));
    } else if (type == typeid(Property)) {
        visitor->visitProperty(qSharedPointerCast<Property>(node));
    } else if (type == typeid(Sequence)) {
        visitor->visitSequence(qSharedPointerCast<Sequence>(node));
    } else {
        visitor->visit(node);
    }
}

NodePtr ModelPrivate::nodeByID(unsigned int id) const
{
    const NodePtr *node = nodeById.find(id);
    return node ? *node : NodePtr(emptyLiteral);
}

ResourcePtr ModelPrivate::resourceByID(unsigned int id) const
{
    const NodePtr *node = nodeById.findNode(id);
    if (node && (*node)->isResource())
        return qSharedPointerCast<Resource>(*node);
    return emptyResource;
}

PropertyPtr ModelPrivate::propertyByID(unsigned int id) const
{
    const NodePtr *node = nodeById.findNode(id);
    if (node && (*node)->isProperty())
        return qSharedPointerCast<Property>(*node);
    return emptyProperty;
}

LiteralPtr ModelPrivate::literalByID(unsigned int id) const
{
    const NodePtr *node = nodeById.find(id);
    if (node && (*node)->isLiteral())
        return qSharedPointerCast<Literal>(*node);
    return emptyLiteral;
}

bool ModelPrivate::predicateEquals(
    const QSharedPointer<ModelPrivate> &self, const Statement &statement, const Node &other) const
{
    Statement::StatementPrivate *data = statement.d.data();
    // A statement keyed to another graph (ids can be set by hand) resolves
    // there, as its accessors do.
    if (!(data->model == self))
        return *statement.predicate() == other;
    if (nodeRevision == 0 || data->predicateRevision != nodeRevision) {
        const NodePtr *node = nodeById.findNode(data->predicateId);
        data->predicateNode = node && (*node)->isProperty() ? node->data() : emptyProperty.data();
        data->predicateRevision = nodeRevision;
    }
    return *data->predicateNode == other;
}

bool ModelPrivate::objectEquals(
    const QSharedPointer<ModelPrivate> &self, const Statement &statement, const Node &other) const
{
    Statement::StatementPrivate *data = statement.d.data();
    if (!(data->model == self))
        return *statement.object() == other;
    const NodePtr *node = nodeById.find(data->objectId);
    return *(node ? node->data() : emptyLiteral.data()) == other;
}

namespace {

// Remembers a small answer (a bit set) per node id, in a few direct-mapped
// slots; a clash just forgets the older answer.
class IdMemo
{
public:
    IdMemo() { std::fill(std::begin(m_answers), std::end(m_answers), -1); }
    // The answer noted for id, or -1.
    int find(unsigned int id) const
    {
        const unsigned int slot = id % Size;
        return m_answers[slot] >= 0 && m_ids[slot] == id ? m_answers[slot] : -1;
    }
    int insert(unsigned int id, int answer)
    {
        const unsigned int slot = id % Size;
        m_ids[slot] = id;
        m_answers[slot] = answer;
        return answer;
    }

private:
    static const unsigned int Size = 64;
    unsigned int m_ids[Size];
    int m_answers[Size];
};

} // namespace

int ModelPrivate::firstOfSubject(const Resource &resource) const
{
    Resource::ResourcePrivate *data = resource.d.data();
    const bool plain = data && isPlainResource(resource);
    if (plain && data->slotModelId == modelId)
        return subjectChains.at(data->slot).first;
    const auto it = subjectSlotByUri.constFind(resource.uri());
    if (it == subjectSlotByUri.constEnd())
        return -1;
    if (plain && !data->isTerm) {
        data->slot = it.value();
        data->slotModelId = modelId;
    }
    return subjectChains.at(it.value()).first;
}

int ModelPrivate::subjectSlot(const QString &uri, const Resource *holder)
{
    Resource::ResourcePrivate *data = holder && holder->d && !holder->d->isTerm ? holder->d.data() : nullptr;
    if (data && data->slotModelId == modelId)
        return data->slot;
    auto it = subjectSlotByUri.find(uri);
    if (it == subjectSlotByUri.end()) {
        it = subjectSlotByUri.insert(uri, subjectChains.size());
        subjectChains.append(SubjectChain());
    }
    if (data) {
        data->slot = it.value();
        data->slotModelId = modelId;
    }
    return it.value();
}

void ModelPrivate::fileStatement(const QSharedPointer<ModelPrivate> &self, int index)
{
    // The statement's subject() decides; when it resolves here, through
    // nodeById directly.
    const Triple triple = tripleOf(self, records.at(index));
    int slot;
    if (triple.resolvesHere) {
        const NodePtr *node = nodeById.findNode(triple.subject);
        if (node && (*node)->isResource()) {
            const Resource &subject = static_cast<const Resource &>(**node);
            const bool plain = subject.d && isPlainResource(subject);
            // The slot the data remembers spares copying the URI.
            if (plain && subject.d->slotModelId == modelId)
                slot = subject.d->slot;
            else
                slot = subjectSlot(subject.uri(), plain ? &subject : nullptr);
        } else {
            slot = subjectSlot(emptyResource->uri(), nullptr);
        }
    } else {
        slot = subjectSlot(handleAt(records.at(index))->subject()->uri(), nullptr);
    }
    SubjectChain &chain = subjectChains[slot];
    if (chain.last >= 0)
        records[chain.last].nextOfSubject = index;
    else
        chain.first = index;
    chain.last = index;
}

ModelPrivate::Triple ModelPrivate::tripleOf(
    const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    if (!record.hasHandle())
        return Triple{record.key.subject, record.key.predicate, record.key.object, true};
    const Statement::StatementPrivate *data = handleAt(record)->d.data();
    return Triple{data->subjectId, data->predicateId, data->objectId, data->model == self};
}

StatementPtr ModelPrivate::handleOf(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    if (!record.hasHandle()) {
        // What the constructor makes of a subject of this graph.
        const StatementPtr handle = StatementPtr::create();
        Statement::StatementPrivate *data = handle->d.data();
        data->model = self;
        data->subjectId = record.key.subject;
        data->predicateId = record.key.predicate;
        data->objectId = record.key.object;
        record.handle = handles.size();
        handles.append(handle);
    }
    return handleAt(record);
}

namespace {

int indexBucket(const ModelPrivate::StatementKey &key, int buckets)
{
    return int(qHash(key) & uint(buckets - 1));
}

} // namespace

int ModelPrivate::findStatement(const StatementKey &key)
{
    indexNewRecords();
    if (statementIndex.isEmpty())
        return -1;
    const int mask = statementIndex.size() - 1;
    for (int i = indexBucket(key, statementIndex.size());; i = (i + 1) & mask) {
        const int at = statementIndex.at(i);
        if (at == -1)
            return -1;
        if (at >= 0 && records.at(at).key == key)
            return at;
    }
}

void ModelPrivate::rebuildStatementIndex()
{
    // At most half full: probes stay short and a free bucket always ends
    // them.
    int buckets = 16;
    while (buckets < 4 * liveStatements)
        buckets *= 2;
    statementIndex.fill(-1, buckets);
    statementIndexUsed = 0;
    const int mask = buckets - 1;
    for (int r = 0; r < records.size(); ++r) {
        if (records.at(r).removed())
            continue;
        int i = indexBucket(records.at(r).key, buckets);
        while (statementIndex.at(i) != -1)
            i = (i + 1) & mask;
        statementIndex[i] = r;
        ++statementIndexUsed;
    }
    indexedRecords = records.size();
}

void ModelPrivate::indexNewRecords()
{
    if (indexedRecords == records.size())
        return;
    if (2 * (statementIndexUsed + records.size() - indexedRecords) > statementIndex.size()) {
        rebuildStatementIndex();
        return;
    }
    const int mask = statementIndex.size() - 1;
    for (int r = indexedRecords; r < records.size(); ++r) {
        if (records.at(r).removed())
            continue;
        int i = indexBucket(records.at(r).key, statementIndex.size());
        while (statementIndex.at(i) >= 0)
            i = (i + 1) & mask;
        if (statementIndex.at(i) == -1)
            ++statementIndexUsed;
        statementIndex[i] = r;
    }
    indexedRecords = records.size();
}

template<typename MakeStatement>
int ModelPrivate::insertKey(const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject,
    const StatementKey &key, MakeStatement makeStatement)
{
    const bool subjectInKey = nodeById.noteInKey(key.subject);
    const bool predicateInKey = nodeById.noteInKey(key.predicate);
    const bool objectInKey = nodeById.noteInKey(key.object);
    if (subjectInKey && predicateInKey && objectInKey) {
        const int found = findStatement(key);
        if (found >= 0)
            return found;
    }

    const int index = records.size();
    StatementRecord record;
    record.key = key;
    // A subject whose data names another graph (or one of a class from
    // elsewhere) makes a statement that resolves there: that one is made
    // now, as the constructor makes it.
    if (!(subject->d && isPlainResource(*subject) && subject->d->model == self)) {
        record.handle = handles.size();
        handles.append(makeStatement());
    }
    records.append(record);
    ++liveStatements;
    ++revision;
    fileStatement(self, index);
    return index;
}

template<typename NodeHandle>
void ModelPrivate::adopt(NodeHandle &node, const Model &model)
{
    // Nodes of no model or of another one join this graph as clones; the
    // clone shares the node's data, so the node passed in now reports this
    // model too. A vocabulary's term is shared by every thread: the clone
    // gets data of its own.
    if (nodeById.contains(node->id()))
        return;
    node = NodeHandle(node->clone());
    if (isPlainResource(*node)) {
        Resource &resource = static_cast<Resource &>(*node);
        if (resource.d && resource.d->isTerm) {
            resource.d = QSharedPointer<Resource::ResourcePrivate>::create(*resource.d);
            resource.d->isTerm = false;
        }
    }
    node->setModel(model);
    enter(node);
}

int ModelPrivate::insertStatement(
    const QSharedPointer<ModelPrivate> &self, ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    initialise();
    // A triple with a null node would be a null statement, and entering a
    // null node would file it under id 0 and the empty URI.
    if (!subject || !predicate || !object || subject->isNull() || predicate->isNull() || object->isNull())
        return -1;

    const Model model(self);
    adopt(subject, model);
    adopt(predicate, model);
    adopt(object, model);
    const StatementKey key = statementKey(subject->id(), predicate->id(), object->id());
    return insertKey(self, subject, key, [&] { return StatementPtr::create(subject, predicate, object); });
}

int ModelPrivate::insertLiteralStatement(
    const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject, PropertyPtr predicate, const QString &text)
{
    // The literal takes its id first, as createLiteral() would.
    const unsigned int id = Literal::takeId();
    if (!nodeById.insertText(id, text)) {
        const LiteralPtr literal(new Literal(text, id));
        enter(literal);
        return insertStatement(self, subject, predicate, literal);
    }
    // What entering its node would count.
    nodesChanged();

    initialise();
    if (!subject || !predicate || subject->isNull() || predicate->isNull())
        return -1;
    ResourcePtr graphSubject = subject;
    const Model model(self);
    adopt(graphSubject, model);
    adopt(predicate, model);
    const StatementKey key = statementKey(graphSubject->id(), predicate->id(), id);
    return insertKey(
        self, graphSubject, key, [&] { return StatementPtr::create(graphSubject, predicate, *nodeById.find(id)); });
}

void ModelPrivate::removeRecord(int index)
{
    indexNewRecords();
    StatementRecord &record = records[index];
    const int mask = statementIndex.size() - 1;
    int bucket = indexBucket(record.key, statementIndex.size());
    while (statementIndex.at(bucket) != index)
        bucket = (bucket + 1) & mask;
    statementIndex[bucket] = -2;
    if (record.hasHandle())
        handles[record.handle].reset();
    record.handle = StatementRecord::Removed;
    --liveStatements;
    ++revision;
    if (records.size() >= 64 && 2 * liveStatements < records.size())
        compactRecords();
}

void ModelPrivate::compactRecords()
{
    // Removed records go; each subject keeps its statements in order.
    QVector<int> moved(records.size(), -1);
    int kept = 0;
    for (int i = 0; i < records.size(); ++i) {
        if (!records.at(i).removed())
            moved[i] = kept++;
    }
    for (SubjectChain &chain : subjectChains) {
        int previous = -1;
        int first = -1;
        for (int i = chain.first; i >= 0; i = records.at(i).nextOfSubject) {
            if (moved.at(i) < 0)
                continue;
            if (previous >= 0)
                records[previous].nextOfSubject = moved.at(i);
            else
                first = moved.at(i);
            previous = i;
        }
        if (previous >= 0)
            records[previous].nextOfSubject = -1;
        chain.first = first;
        chain.last = previous >= 0 ? moved.at(previous) : -1;
    }
    BlockVector<StatementRecord> live;
    QVector<StatementPtr> liveHandles;
    for (const StatementRecord &record : qAsConst(records)) {
        if (record.removed())
            continue;
        live.append(record);
        if (record.hasHandle()) {
            live[live.size() - 1].handle = liveHandles.size();
            liveHandles.append(handleAt(record));
        }
    }
    records.swap(live);
    handles.swap(liveHandles);
    rebuildStatementIndex();
}

bool ModelPrivate::resolveAfresh(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    if (nodeRevision == 0)
        return false;
    const Triple triple = tripleOf(self, record);
    if (!triple.resolvesHere)
        return false;
    const NodePtr *predicate = nodeById.findNode(triple.predicate);
    const bool found = predicate && (*predicate)->isProperty();
    if (found && !isPlainResource(**predicate))
        return false;
    const NodePtr *object = nodeById.findNode(triple.object);
    record.predicate = found ? predicate->data() : emptyProperty.data();
    record.object = object ? object->data() : nodeById.holdsText(triple.object) ? nullptr : emptyLiteral.data();
    record.revision = nodeRevision;
    return true;
}

ModelPrivate::PredicateQuery::PredicateQuery(const Node &other)
    : node(other)
{
    if (!isPlainResource(other))
        return;
    Resource::ResourcePrivate *data = static_cast<const Resource &>(other).d.data();
    if (!data || data->isAnon)
        return;
    uri = &data->uri;
    hash = data->hashOfUri();
}

bool ModelPrivate::unresolvedPredicateEquals(
    const QSharedPointer<ModelPrivate> &self, const StatementRecord &record, const PredicateQuery &query) const
{
    if (record.hasHandle())
        return predicateEquals(self, *handleAt(record), query.node);
    const NodePtr *node = nodeById.findNode(record.key.predicate);
    return *(node && (*node)->isProperty() ? node->data() : emptyProperty.data()) == query.node;
}

QString ModelPrivate::recordText(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    // A resolved statement belongs to this live graph, so asString() would
    // read the object's text, unless the statement is null.
    if (!resolve(self, record)) {
        if (record.hasHandle())
            return handleAt(record)->asString();
        return record.key.subject == 0 ? QString() : nodeById.textAt(record.key.object);
    }
    if ((record.hasHandle() ? handleAt(record)->d->subjectId : record.key.subject) == 0)
        return QString();
    if (record.object)
        return record.object->text();
    return nodeById.textAt(record.hasHandle() ? handleAt(record)->d->objectId : record.key.object);
}

QString ModelPrivate::propertyText(const ResourcePtr &resource, const PropertyPtr &property)
{
    if (!isPlainResource(*resource))
        return resource->property(property)->asString();
    return property ? propertyText(resource, *property) : QString();
}

QString ModelPrivate::propertyText(const ResourcePtr &resource, const Property &property)
{
    // A copy shares the property's data, id included: as good as the
    // caller's own handle.
    if (!isPlainResource(*resource))
        return resource->property(PropertyPtr(property.clone()))->asString();
    const QSharedPointer<ModelPrivate> live =
        resource->d ? resource->d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live)
        return QString();
    const PredicateQuery query(property);
    QString text;
    live->forEachOfSubject(*resource, [&](const StatementRecord &record) {
        if (!live->recordPredicateEquals(live, record, query))
            return true;
        text = live->recordText(live, record);
        return false;
    });
    return text;
}

QList<QString> ModelPrivate::propertyTexts(const ResourcePtr &resource, const PropertyPtr &property)
{
    QList<QString> result;
    if (!isPlainResource(*resource)) {
        const QList<StatementPtr> statements = resource->properties(property);
        for (const StatementPtr &statement : statements)
            result.append(statement->asString());
        return result;
    }
    const QSharedPointer<ModelPrivate> live =
        resource->d ? resource->d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live || !property)
        return result;
    const PredicateQuery query(*property);
    live->forEachOfSubject(*resource, [&](const StatementRecord &record) {
        if (live->recordPredicateEquals(live, record, query))
            result.append(live->recordText(live, record));
        return true;
    });
    return result;
}

QList<QList<ResourcePtr>> ModelPrivate::resourcesWithTypes(
    const QSharedPointer<ModelPrivate> &self, const QList<ResourcePtr> &types)
{
    QList<QList<ResourcePtr>> result;
    for (int i = 0; i < types.size(); ++i)
        result.append(QList<ResourcePtr>());
    const PropertyPtr typeProperty = RDFVocab::self()->type();
    // A graph names few distinct predicates and types: the comparisons are
    // remembered by id, so the scan reads the records and no handles.
    IdMemo predicateMatches;
    IdMemo objectMatches;
    for (const StatementRecord &record : qAsConst(records)) {
        if (record.removed())
            continue;
        const Triple triple = tripleOf(self, record);
        if (!triple.resolvesHere) {
            const Statement &statement = *handleAt(record);
            if (!(*statement.predicate() == *typeProperty))
                continue;
            for (int i = 0; i < types.size(); ++i) {
                if (*statement.object() == *types.at(i))
                    result[i].append(statement.subject());
            }
            continue;
        }
        int matches = predicateMatches.find(triple.predicate);
        if (matches < 0) {
            const NodePtr *node = nodeById.findNode(triple.predicate);
            const Node &predicate = node && (*node)->isProperty() ? **node : *emptyProperty;
            matches = predicateMatches.insert(triple.predicate, predicate == *typeProperty ? 1 : 0);
        }
        if (!matches)
            continue;
        matches = objectMatches.find(triple.object);
        if (matches < 0) {
            const NodePtr *node = nodeById.find(triple.object);
            const Node &object = node ? **node : *emptyLiteral;
            int bits = 0;
            for (int i = 0; i < types.size(); ++i) {
                if (object == *types.at(i))
                    bits |= 1 << i;
            }
            matches = objectMatches.insert(triple.object, bits);
        }
        if (!matches)
            continue;
        const ResourcePtr subject = resourceByID(triple.subject);
        for (int i = 0; i < types.size(); ++i) {
            if (matches & (1 << i))
                result[i].append(subject);
        }
    }

    // Noted only while the revision says all the answers rest on.
    if (nodesShared)
        return result;
    for (int i = 0; i < types.size(); ++i) {
        const ResourcePtr &type = types.at(i);
        if (!isPlainResource(*type) || !type->d)
            continue;
        if (typedResources.size() >= 4)
            typedResources.removeFirst();
        typedResources.append(TypedResources{type->d, type->d->id, revision, result.at(i)});
    }
    return result;
}

bool ModelPrivate::findResourcesWithType(const Resource &type, QList<ResourcePtr> *result) const
{
    // A plain type compares by its data alone: its URI, anonymity and id.
    if (nodesShared || !type.d || !isPlainResource(type))
        return false;
    for (const TypedResources &noted : typedResources) {
        if (noted.type == type.d && noted.typeId == type.d->id && noted.revision == revision) {
            *result = noted.resources;
            return true;
        }
    }
    return false;
}

void ModelPrivate::nodesChanged()
{
    ++revision;
    if (nodeRevision != 0)
        ++nodeRevision;
}

ModelPrivate::AddToHashesVisitor::AddToHashesVisitor(ModelPrivate *model)
    : m_model(model)
{
}

bool NodeTable::reaches(unsigned int id)
{
    if (m_dense.isEmpty())
        m_first = id;
    // A hole costs an empty entry: the vector grows over gaps no wider than
    // what it holds (or 1024), and starts afresh while it holds only a few.
    const auto beyondReach = [this](quint64 offset) {
        const quint64 size = quint64(m_dense.size());
        return offset >= size + qMax<quint64>(size, 1024);
    };
    quint64 offset = id - m_first;
    if (beyondReach(offset) && m_denseCount <= 16) {
        for (int i = 0; i < m_dense.size(); ++i) {
            Entry &entry = m_dense[i];
            const unsigned int entryId = m_first + unsigned(i);
            if (entry.used())
                m_others.insert(entryId, entry.node ? entry.node : makeLiteral(entry.text, entryId));
        }
        m_dense.clear();
        m_denseCount = 0;
        m_first = id;
        offset = 0;
    }
    if (beyondReach(offset))
        return false;
    if (offset >= quint64(m_dense.size()))
        m_dense.resize(int(offset) + 1);
    return true;
}

void NodeTable::insert(unsigned int id, const NodePtr &node)
{
    if (!reaches(id)) {
        m_others.insert(id, node);
        return;
    }
    Entry &entry = m_dense[int(id - m_first)];
    if (!entry.used()) {
        ++m_denseCount;
        // Coming from the hash, the id may be in keys already.
        if (!m_others.isEmpty() && m_others.remove(id))
            entry.inKey = true;
    }
    entry.node = node;
    entry.text = QString();
}

bool NodeTable::insertText(unsigned int id, const QString &text)
{
    if (text.isNull() || !reaches(id) || m_dense.at(int(id - m_first)).used() || findOther(id))
        return false;
    Entry &entry = m_dense[int(id - m_first)];
    entry.text = text;
    ++m_denseCount;
    return true;
}

NodePtr NodeTable::makeLiteral(QString &text, unsigned int id)
{
    const NodePtr node(new Literal(text, id));
    text = QString();
    return node;
}

bool ModelPrivate::AddToHashesVisitor::visitNode(NodePtr node)
{
    m_model->nodeById.insert(node->id(), node);
    m_model->nodesChanged();
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitResource(ResourcePtr node)
{
    visitNode(node);
    m_model->resourceByUri.insert(node->uri(), node);
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitProperty(PropertyPtr node)
{
    visitResource(node);
    m_model->propertyByUri.insert(node->uri(), node);
    ++m_model->propertiesEntered;
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitSequence(SequencePtr node)
{
    visitResource(node);
    m_model->sequenceByUri.insert(node->uri(), node);
    return true;
}

Model::Model()
    : d(new ModelPrivate)
{
}

Model::Model(const QSharedPointer<ModelPrivate> &data)
    : d(data)
{
}

Model::Model(const Model &other) = default;

Model::~Model() = default;

Model &Model::operator=(const Model &other)
{
    d = other.d;
    return *this;
}

bool Model::operator==(const Model &other) const
{
    return d->modelId == other.d->modelId;
}

ResourcePtr Model::createResource(const QString &uri)
{
    if (!uri.isNull()) {
        const auto it = d->resourceByUri.constFind(uri);
        if (it != d->resourceByUri.constEnd())
            return it.value();
    }
    ResourcePtr resource(new Resource(uri));
    resource->setModel(*this);
    d->enter(resource);
    return resource;
}

PropertyPtr Model::createProperty(const QString &uri)
{
    if (!uri.isNull()) {
        const auto it = d->propertyByUri.constFind(uri);
        if (it != d->propertyByUri.constEnd())
            return it.value();
    }
    PropertyPtr property(new Property(uri));
    property->setModel(*this);
    const auto known = d->resourceByUri.constFind(property->uri());
    if (known != d->resourceByUri.constEnd())
        property->setId(known.value()->id());
    d->enter(property);
    return property;
}

SequencePtr Model::createSequence(const QString &uri)
{
    if (!uri.isNull()) {
        const auto it = d->sequenceByUri.constFind(uri);
        if (it != d->sequenceByUri.constEnd())
            return it.value();
    }
    SequencePtr sequence(new Sequence(uri));
    sequence->setModel(*this);
    const auto known = d->resourceByUri.constFind(sequence->uri());
    if (known != d->resourceByUri.constEnd())
        sequence->setId(known.value()->id());
    d->enter(sequence);
    return sequence;
}

LiteralPtr Model::createLiteral(const QString &text)
{
    // One allocation for the node and its count: a graph holds a literal
    // per field of every item.
    const LiteralPtr literal = LiteralPtr::create(text);
    d->enter(literal);
    return literal;
}

StatementPtr Model::addStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    const int index = d->insertStatement(d, subject, predicate, object);
    return index >= 0 ? d->handleOf(d, d->records.at(index)) : d->emptyStatement;
}

void Model::removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object)
        return;
    const int index = d->findStatement(ModelPrivate::statementKey(subject->id(), predicate->id(), object->id()));
    if (index >= 0)
        d->removeRecord(index);
}

void Model::removeStatement(StatementPtr statement)
{
    if (!statement)
        return;
    removeStatement(statement->subject(), statement->predicate(), statement->object());
}

bool Model::isEmpty() const
{
    return d->liveStatements == 0;
}

QList<ResourcePtr> Model::resourcesWithType(ResourcePtr type) const
{
    if (!type)
        return QList<ResourcePtr>();
    QList<ResourcePtr> result;
    if (d->findResourcesWithType(*type, &result))
        return result;
    return d->resourcesWithTypes(d, QList<ResourcePtr>{type}).first();
}

QList<StatementPtr> Model::statements() const
{
    QList<StatementPtr> result;
    result.reserve(d->liveStatements);
    for (const ModelPrivate::StatementRecord &record : qAsConst(d->records)) {
        if (!record.removed())
            result.append(d->handleOf(d, record));
    }
    return result;
}

NodePtr Model::nodeByID(unsigned int id) const
{
    return d->nodeByID(id);
}

ResourcePtr Model::resourceByID(unsigned int id) const
{
    return d->resourceByID(id);
}

PropertyPtr Model::propertyByID(unsigned int id) const
{
    return d->propertyByID(id);
}

LiteralPtr Model::literalByID(unsigned int id) const
{
    return d->literalByID(id);
}

bool Model::resourceHasProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return false;
    if (!d->resourceByUri.contains(resource->uri()))
        return false;
    const ModelPrivate::PredicateQuery query(*property);
    bool found = false;
    d->forEachOfSubject(*resource, [&](const ModelPrivate::StatementRecord &record) {
        found = d->recordPredicateEquals(d, record, query);
        return !found;
    });
    return found;
}

StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->emptyStatement;
    const ModelPrivate::PredicateQuery query(*property);
    StatementPtr result = d->emptyStatement;
    d->forEachOfSubject(*resource, [&](const ModelPrivate::StatementRecord &record) {
        if (!d->recordPredicateEquals(d, record, query))
            return true;
        result = d->handleOf(d, record);
        return false;
    });
    return result;
}

QList<StatementPtr> Model::resourceProperties(const Resource *resource, PropertyPtr property) const
{
    QList<StatementPtr> result;
    if (!resource || !property)
        return result;
    const ModelPrivate::PredicateQuery query(*property);
    d->forEachOfSubject(*resource, [&](const ModelPrivate::StatementRecord &record) {
        if (d->recordPredicateEquals(d, record, query))
            result.append(d->handleOf(d, record));
        return true;
    });
    return result;
}

QString Model::debugInfo() const
{
    QString info;
    for (const StatementPtr &statement : statements()) {
        info += QStringLiteral("<%1> <%2> ").arg(statement->subject()->uri(), statement->predicate()->uri());
        if (statement->object()->isLiteral())
            info += QStringLiteral("\"%1\"\n").arg(statement->asString());
        else
            info += QStringLiteral("<%1>\n").arg(statement->asResource()->uri());
    }
    return info;
}

} // namespace RDF
} // namespace Rivora

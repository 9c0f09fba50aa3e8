/*
 * Keeps an RDF graph as compact records that name their nodes by id, and makes a statement handle
 * only when one is needed. Adding goes through adopt(), which clones foreign nodes in,
 * insertKey(), which finds duplicates, and fileStatement(), which links the record into its
 * subject's chain. Removing marks a record, and compaction later drops the marked ones. Model is a
 * thin handle whose copies share one ModelPrivate, and cached answers carry the revision they were
 * made under.
 */
#include "model.h"
#include "model_p.h"
#include "propertytext_p.h"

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

// The number tells this graph from others in Model::operator== and in remembered slots; relaxed
// order is enough, as nothing but its uniqueness matters. The null nodes are made once, so a
// failed lookup can return a handle without allocating.
ModelPrivate::ModelPrivate()
    : modelId(modelIdCounter.fetch_add(1, std::memory_order_relaxed))
    , emptyLiteral(new Literal())
    , emptyProperty(new Property())
    , emptyResource(new Resource())
    , emptyStatement(new Statement())
{
}

ModelPrivate::~ModelPrivate()
{
    breakSequenceRings();
}

void ModelPrivate::breakSequenceRings()
{
    // A sequence that lists itself, directly or through other sequences,
    // would keep its member list alive for ever. The graph breaks such rings
    // when it goes; sequences outside a ring keep their members for whoever
    // still holds them.
    QList<SequencePtr> all = sequenceByUri.values();
    // The URI table holds one sequence per URI, so others may be reachable only through the node
    // table. A sequence found in both does no harm, as the colour test skips a list already seen.
    nodes.forEach([&all](const NodePtr &node) {
        if (node->isSequence())
            all.append(qSharedPointerCast<Sequence>(node));
    });
    if (all.isEmpty())
        return;

    // White is a member list not yet met, Grey one on the current path, Black one whose members
    // are all done. Meeting a Grey list again therefore closes a ring.
    enum Colour { White, Grey, Black };
    struct Frame {
        SequencePtr sequence;
        int next;
    };
    // Keyed by member list and not by sequence object, because handles that share a list are the
    // same step of a ring.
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
            // The index moves on before a child is pushed, so this frame later resumes at its next
            // member. The append below may move the frames, which is why top is fetched anew on
            // each round.
            const NodePtr member = members.at(top.next++);
            if (!member || !member->isSequence())
                continue;
            const SequencePtr child = qSharedPointerCast<Sequence>(member);
            if (!child->m_items)
                continue;
            const int c = colour.value(child->m_items.data(), White);
            if (c == Grey) {
                // From the top of the stack down to the Grey list, everything is on the ring. If A
                // lists B, B lists C and C lists B, the stack is A, B, C: C and B are noted, while
                // A keeps its members.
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

void ModelPrivate::enter(const NodePtr &node)
{
    // Our own node classes take the visitor's path without its handle
    // copies and double dispatch; a graph enters a node per field read.
    const Node &object = *node;
    // Gives the exact dynamic type, so a subclass matches none of the tests and takes the
    // visitor's full path. The exact match is also what makes the unchecked casts below valid.
    const std::type_info &type = typeid(object);
    if (type == typeid(Literal)) {
        visitor.visitNode(node);
    } else if (type == typeid(Resource)) {
        visitor.visitResource(qSharedPointerCast<Resource>(node));
    } else if (type == typeid(Property)) {
        visitor.visitProperty(qSharedPointerCast<Property>(node));
    } else if (type == typeid(Sequence)) {
        visitor.visitSequence(qSharedPointerCast<Sequence>(node));
    } else {
        visitor.visit(node);
    }
}

NodePtr ModelPrivate::nodeByID(unsigned int id) const
{
    // find() also serves literals kept as bare text, so their ids give a node too. An unknown id
    // gives the null literal, not a null pointer.
    const NodePtr *node = nodes.find(id);
    return node ? *node : NodePtr(emptyLiteral);
}

ResourcePtr ModelPrivate::resourceByID(unsigned int id) const
{
    // findNode() is enough here: an id with a bare text and no node belongs to a literal and could
    // not be a resource.
    const NodePtr *node = nodes.findNode(id);
    return node && (*node)->isResource() ? qSharedPointerCast<Resource>(*node) : emptyResource;
}

PropertyPtr ModelPrivate::propertyByID(unsigned int id) const
{
    const NodePtr *node = nodes.findNode(id);
    return node && (*node)->isProperty() ? qSharedPointerCast<Property>(*node) : emptyProperty;
}

LiteralPtr ModelPrivate::literalByID(unsigned int id) const
{
    const NodePtr *node = nodes.find(id);
    return node && (*node)->isLiteral() ? qSharedPointerCast<Literal>(*node) : emptyLiteral;
}

namespace {

// Remembers a small answer (a bit set) per node id, in a few direct-mapped
// slots; a clash just forgets the older answer.
class IdMemo
{
public:
    // A negative answer marks a free slot. The ids need no start value, because find() tests the
    // answer first.
    IdMemo() { std::fill(std::begin(m_answers), std::end(m_answers), -1); }
    // The answer noted for id, or -1.
    int find(unsigned int id) const
    {
        const unsigned int slot = id % Size;
        return m_answers[slot] >= 0 && m_ids[slot] == id ? m_answers[slot] : -1;
    }
    int insert(unsigned int id, int answer)
    {
        // Ids 5 and 69 both fall into slot 5, so noting 69 drops the answer for 5, and find(5)
        // then returns -1 because the stored id differs. Answers must not be negative, or they
        // would read as free slots.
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

int ModelPrivate::rememberedSlot(const Resource &resource) const
{
    const Resource::ResourcePrivate *data = resource.d.data();
    // Node data can be shared with a clone in another graph, so a slot counts only if this graph
    // noted it. With -1 the caller has to look the URI up.
    return data && data->slotModelId == modelId && isPlainResource(resource) ? data->slot : -1;
}

void ModelPrivate::rememberSlot(const Resource &resource, int slot) const
{
    // Our own classes only: a subclass may name another URI. Terms are
    // read by every thread and never written.
    Resource::ResourcePrivate *data = resource.d.data();
    if (data && !data->isTerm && isPlainResource(resource)) {
        // Slot and graph id are written as a pair. If another graph overwrites them through shared
        // data, this one just falls back to the URI lookup.
        data->slot = slot;
        data->slotModelId = modelId;
    }
}

int ModelPrivate::firstOfSubject(const Resource &resource) const
{
    // The result is the record index where the subject's chain starts, or -1 if there is no chain
    // or compaction emptied it. Until compaction, that record may be a removed one, so a walk has
    // to test for it.
    int slot = rememberedSlot(resource);
    if (slot < 0) {
        const auto it = subjectSlotByUri.constFind(resource.uri());
        if (it == subjectSlotByUri.constEnd())
            return -1;
        slot = it.value();
        rememberSlot(resource, slot);
    }
    return subjectChains.at(slot).first;
}

int ModelPrivate::subjectSlot(const QString &uri)
{
    auto it = subjectSlotByUri.find(uri);
    if (it == subjectSlotByUri.end()) {
        // The new slot is the chain count before the append, so slots run 0, 1, 2 and index
        // subjectChains directly. Compaction keeps emptied chains in place, and remembered slots
        // stay good.
        it = subjectSlotByUri.insert(uri, subjectChains.size());
        subjectChains.append(SubjectChain());
    }
    return it.value();
}

void ModelPrivate::fileStatement(const QSharedPointer<ModelPrivate> &self, int index)
{
    // The statement's subject() decides; when it resolves here, through
    // the node table directly.
    const Triple triple = tripleOf(self, records.at(index));
    int slot;
    if (triple.resolvesHere) {
        const NodePtr *node = nodes.findNode(triple.subject);
        if (node && (*node)->isResource()) {
            const Resource &subject = static_cast<const Resource &>(**node);
            // The slot the data remembers spares copying the URI.
            slot = rememberedSlot(subject);
            if (slot < 0) {
                slot = subjectSlot(subject.uri());
                rememberSlot(subject, slot);
            }
        } else {
            // A subject id that names no resource here reads as the null resource, so the record
            // is filed under that one's URI.
            slot = subjectSlot(emptyResource->uri());
        }
    } else {
        slot = subjectSlot(handleAt(records.at(index))->subject()->uri());
    }
    // New records go to the tail, so a walk meets a subject's statements in the order they were
    // added. Chains go by URI, which puts a resource and a property of the same URI on one chain.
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
    // A record without a handle was made for this graph, and its key is the whole truth. With a
    // handle, the statement's own data decides, since it may belong to another graph.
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
        // The size before the append is the index the handle will get. It is noted even in a const
        // record, so later calls give the same StatementPtr instead of a second one.
        record.handle = handles.size();
        handles.append(handle);
    }
    return handleAt(record);
}

template<typename MakeStatement>
int ModelPrivate::insertKey(const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject,
    const StatementKey &key, MakeStatement makeStatement)
{
    // All three ids are noted before the test, because a short-circuit would leave some unmarked.
    // If one of them was in no key before, no earlier statement can match, and the index search is
    // skipped.
    const bool subjectInKey = nodes.noteInKey(key.subject);
    const bool predicateInKey = nodes.noteInKey(key.predicate);
    const bool objectInKey = nodes.noteInKey(key.object);
    if (subjectInKey && predicateInKey && objectInKey) {
        const int found = statementIndex.find(key, records);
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
    changed();
    // Comes after the append, because the record is read back from records by its index.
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
    if (nodes.contains(node->id()))
        return;
    // Replaces the caller's handle, so the steps that follow work with the node that is in the
    // graph.
    node = NodeHandle(node->clone());
    if (isPlainResource(*node)) {
        Resource &resource = static_cast<Resource &>(*node);
        if (resource.d && resource.d->isTerm) {
            // Has to happen before setModel(), which would otherwise write to data that other
            // threads are reading.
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
    // A triple with a null node would be a null statement, and entering a
    // null node would file it under id 0 and the empty URI.
    if (!subject || !predicate || !object || subject->isNull() || predicate->isNull() || object->isNull())
        return -1;

    const Model model(self);
    // One after the other, so a node passed in two roles is cloned once: the second call finds its
    // id already in the table.
    adopt(subject, model);
    adopt(predicate, model);
    adopt(object, model);
    const StatementKey key{subject->id(), predicate->id(), object->id()};
    // Passed as a maker and not as a statement, so a duplicate, or a plain subject of this graph,
    // costs no handle.
    return insertKey(self, subject, key, [&] { return StatementPtr::create(subject, predicate, object); });
}

int ModelPrivate::insertLiteralStatement(
    const QSharedPointer<ModelPrivate> &self, const ResourcePtr &subject, PropertyPtr predicate, const QString &text)
{
    // The literal takes its id first, as createLiteral() would.
    const unsigned int id = Literal::takeId();
    // insertText() stores the bare text under the id without a node. If it declines, a real
    // literal node is entered and the ordinary path does the rest.
    if (!nodes.insertText(id, text)) {
        const LiteralPtr literal(new Literal(text, id));
        enter(literal);
        return insertStatement(self, subject, predicate, literal);
    }
    // What entering its node would count.
    changed();

    // Tested after the text is stored: a null subject or predicate gives -1, yet the literal stays
    // in the graph, as it would after createLiteral().
    if (!subject || !predicate || subject->isNull() || predicate->isNull())
        return -1;
    ResourcePtr graphSubject = subject;
    const Model model(self);
    adopt(graphSubject, model);
    adopt(predicate, model);
    // The id is new, so this never matches an earlier statement: adding the text "a" twice under
    // one subject and predicate gives two records.
    const StatementKey key{graphSubject->id(), predicate->id(), id};
    return insertKey(
        self, graphSubject, key, [&] { return StatementPtr::create(graphSubject, predicate, *nodes.find(id)); });
}

void ModelPrivate::removeRecord(int index)
{
    // Done while the record still has its key and its place, by which the index finds it.
    statementIndex.remove(index, records);
    StatementRecord &record = records[index];
    // The place in handles is emptied but not taken out, since other records refer to theirs by
    // position. A caller that holds the statement keeps it alive.
    if (record.hasHandle())
        handles[record.handle].reset();
    record.handle = StatementRecord::Removed;
    --liveStatements;
    changed();
    // Compacts once fewer than half the records are live: with 1000 records, and a minimum no
    // higher than that, 500 live ones are left alone and 499 trigger it. Record indexes taken
    // before a removal may be stale afterwards.
    if (records.size() >= compactionMinimum && 2 * liveStatements < records.size())
        compactRecords();
}

void ModelPrivate::compactRecords()
{
    // Removed records go; each subject keeps its statements in order.
    QVector<int> moved(records.size(), -1);
    int kept = 0;
    // Maps old indexes to new ones, with -1 for removed records: if record 1 of 0 to 3 is gone,
    // the map reads 0, -1, 1, 2.
    for (int i = 0; i < records.size(); ++i) {
        if (!records.at(i).removed())
            moved[i] = kept++;
    }
    for (SubjectChain &chain : subjectChains) {
        int previous = -1;
        int first = -1;
        // The links are rewritten in the old records, walking by old index. That works because a
        // record's link is overwritten only after the walk has read it and moved on.
        for (int i = chain.first; i >= 0; i = records.at(i).nextOfSubject) {
            if (moved.at(i) < 0)
                continue;
            if (previous >= 0)
                records[previous].nextOfSubject = moved.at(i);
            else
                first = moved.at(i);
            previous = i;
        }
        // The last kept record may still point at a removed one, so its link is ended here. A
        // chain with nothing left gets -1 at both ends.
        if (previous >= 0)
            records[previous].nextOfSubject = -1;
        chain.first = first;
        chain.last = previous >= 0 ? moved.at(previous) : -1;
    }
    BlockVector<StatementRecord> live;
    QVector<StatementPtr> liveHandles;
    // Copies the live records once their links are in the new numbering. Handles are packed in the
    // same pass, which also drops the places that removals emptied.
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
    // The index refers to records by place, and the places have just changed, so it is rebuilt
    // after the swap.
    statementIndex.rebuild(records);
}

bool ModelPrivate::resolveAfresh(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    // Without a revision there is nothing that could later show the noted pointers to be out of
    // date. A false return sends the caller to the slower path.
    if (revision == noRevision)
        return false;
    const Triple triple = tripleOf(self, record);
    if (!triple.resolvesHere)
        return false;
    const NodePtr *predicate = nodes.findNode(triple.predicate);
    const bool found = predicate && (*predicate)->isProperty();
    // A predicate of a class from elsewhere may compare in its own way, so it is left to
    // unresolvedPredicateEquals(), which asks the node itself.
    if (found && !isPlainResource(**predicate))
        return false;
    const NodePtr *object = nodes.findNode(triple.object);
    record.predicate = found ? predicate->data() : emptyProperty.data();
    // A null pointer here means a text without a node, which recordText() then reads by id. An id
    // that has neither gets the null literal.
    record.object = object ? object->data() : nodes.holdsText(triple.object) ? nullptr : emptyLiteral.data();
    // The pointers noted above keep nothing alive; this stamp ties them to the graph's present
    // state.
    record.noted = revision;
    return true;
}

ModelPrivate::PredicateQuery::PredicateQuery(const Node &other)
    : node(other)
{
    // The URI and its hash are set only for a plain node that has data and is not anonymous;
    // others have to be compared through the node.
    if (!isPlainResource(other))
        return;
    Resource::ResourcePrivate *data = static_cast<const Resource &>(other).d.data();
    if (!data || data->isAnon)
        return;
    // Points into the node's own data, so the node must outlive the query.
    uri = &data->uri;
    hash = data->hashOfUri();
}

bool ModelPrivate::unresolvedPredicateEquals(const StatementRecord &record, const PredicateQuery &query) const
{
    // The handle's statement may resolve in another graph, so it is asked for its predicate.
    // Otherwise an id that names no property here compares as the null property.
    if (record.hasHandle())
        return *handleAt(record)->predicate() == query.node;
    const NodePtr *node = nodes.findNode(record.key.predicate);
    return *(node && (*node)->isProperty() ? node->data() : emptyProperty.data()) == query.node;
}

QString ModelPrivate::recordText(const QSharedPointer<ModelPrivate> &self, const StatementRecord &record) const
{
    // A resolved statement belongs to this live graph, so asString() would
    // read the object's text, unless the statement is null.
    if (!resolve(self, record)) {
        if (record.hasHandle())
            return handleAt(record)->asString();
        // Null nodes have id 0, so a subject of 0 means a null statement, whose text is empty
        // whatever its object id says.
        return record.key.subject == 0 ? QString() : nodes.textAt(record.key.object);
    }
    if ((record.hasHandle() ? handleAt(record)->d->subjectId : record.key.subject) == 0)
        return QString();
    if (record.object)
        return record.object->text();
    return nodes.textAt(record.hasHandle() ? handleAt(record)->d->objectId : record.key.object);
}

QString ModelPrivate::propertyText(const ResourcePtr &resource, const PropertyPtr &property)
{
    // A class from elsewhere may answer property() in its own way, so its method is used and not
    // the shortcut through the records. The resource itself must not be null, as it is
    // dereferenced before any test.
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
    // The strong reference keeps the graph alive through the walk. A null resource, or one whose
    // graph is gone, gives a null string.
    const QSharedPointer<ModelPrivate> live =
        resource->d ? resource->d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live)
        return QString();
    QString text;
    // Returning false ends the walk, so the first match supplies the text; propertyTexts() returns
    // true to go through them all.
    live->forEachProperty(live, *resource, property, [&](const StatementRecord &record) {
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
    live->forEachProperty(live, *resource, *property, [&](const StatementRecord &record) {
        // A matching statement with an empty text still adds an entry, so the list has one text
        // per statement.
        result.append(live->recordText(live, record));
        return true;
    });
    return result;
}

QList<QList<ResourcePtr>> ModelPrivate::resourcesWithTypes(
    const QSharedPointer<ModelPrivate> &self, const QList<ResourcePtr> &types)
{
    // One scan serves all the types: list i belongs to types.at(i), its subjects in record order,
    // and a resource that has two of the types is in both lists. The types must not be null.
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
        // The ids of a statement from another graph may mean nothing in this node table, so its
        // nodes are compared through the handle and the memos are left out.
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
            const NodePtr *node = nodes.findNode(triple.predicate);
            const Node &predicate = node && (*node)->isProperty() ? **node : *emptyProperty;
            matches = predicateMatches.insert(triple.predicate, predicate == *typeProperty ? 1 : 0);
        }
        if (!matches)
            continue;
        matches = objectMatches.find(triple.object);
        if (matches < 0) {
            const NodePtr *node = nodes.find(triple.object);
            const Node &object = node ? **node : *emptyLiteral;
            // Bit i stands for types.at(i): matching the first and third of three types gives 1 +
            // 4 = 5. The memo needs answers that are not negative, so the sign bit must stay clear
            // and at most 31 types fit.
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

    // Kept only while the revision says all the answers rest on.
    if (!unchangedSince(revision))
        return result;
    for (int i = 0; i < types.size(); ++i) {
        const ResourcePtr &type = types.at(i);
        if (!isPlainResource(*type) || !type->d)
            continue;
        // The list is bounded: the oldest answer makes room for the new one.
        if (typedResources.size() >= keptTypes)
            typedResources.removeFirst();
        // The id is kept beside the data because setId() can change it in place;
        // findResourcesWithType() compares both.
        typedResources.append(TypedResources{type->d, type->d->id, revision, result.at(i)});
    }
    return result;
}

// The return value tells whether an answer was kept, since a kept answer can be an empty list.
// *result is left alone on a miss.
bool ModelPrivate::findResourcesWithType(const Resource &type, QList<ResourcePtr> *result) const
{
    // A plain type compares by its data alone: its URI, anonymity and id.
    if (!type.d || !isPlainResource(type))
        return false;
    for (const TypedResources &noted : typedResources) {
        if (noted.type == type.d && noted.typeId == type.d->id && unchangedSince(noted.revision)) {
            *result = noted.resources;
            return true;
        }
    }
    return false;
}

PropertyPtr ModelPrivate::predicateOf(Model &model, const QDomElement &element)
{
    // The same few names come again in every item; building and hashing
    // their URIs was a good share of reading a document.
    const QString localName = element.localName();
    const QString namespaceURI = element.namespaceURI();
    // Elements made through the DOM level 1 calls have no local name;
    // without a URI every one of them is a new, anonymous property.
    if (localName.isEmpty())
        return model.createProperty(element.isNull() ? QString() : namespaceURI + localName);
    // Items repeat one sequence of elements: the entry after the last one
    // found is the likely next, so the search starts there.
    const int count = elementPredicates.size();
    // Goes once round the table from the expected entry: with four entries and a start at 2 the
    // order is 2, 3, 0, 1. A document that repeats its elements in order hits on the first
    // comparison.
    for (int n = 0, i = nextElementPredicate; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
        const ElementPredicate &entry = elementPredicates.at(i);
        if (entry.localName == localName && entry.namespaceURI == namespaceURI) {
            nextElementPredicate = i + 1 < count ? i + 1 : 0;
            return entry.predicate;
        }
    }
    const PropertyPtr predicate = model.createProperty(namespaceURI + localName);
    // Entering a new property empties this table through visitProperty(), so the entry is added
    // after createProperty() and not before. When the table is full, further names go through the
    // URI lookup each time.
    if (elementPredicates.size() < keptElementPredicates)
        elementPredicates.append(ElementPredicate{namespaceURI, localName, predicate});
    return predicate;
}

ModelPrivate::AddToHashesVisitor::AddToHashesVisitor(ModelPrivate *model)
    : m_model(model)
{
}

bool ModelPrivate::AddToHashesVisitor::visitNode(NodePtr node)
{
    // The visit methods build on each other: a property is filed by id here, then by URI as a
    // resource, then by URI as a property. A sequence ends in its own table in the same way.
    m_model->nodes.insert(node->id(), node);
    m_model->changed();
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitResource(ResourcePtr node)
{
    visitNode(node);
    // Replaces an earlier node of the same URI, so once a property is entered, createResource()
    // with that URI returns the property.
    m_model->resourceByUri.insert(node->uri(), node);
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitProperty(PropertyPtr node)
{
    visitResource(node);
    m_model->propertyByUri.insert(node->uri(), node);
    // What an element name gave may no longer be what its URI names.
    m_model->elementPredicates.clear();
    m_model->nextElementPredicate = 0;
    return true;
}

bool ModelPrivate::AddToHashesVisitor::visitSequence(SequencePtr node)
{
    visitResource(node);
    m_model->sequenceByUri.insert(node->uri(), node);
    return true;
}

QString propertyText(const ResourcePtr &resource, const PropertyPtr &property)
{
    return ModelPrivate::propertyText(resource, property);
}

QString propertyText(const ResourcePtr &resource, const Property &property)
{
    return ModelPrivate::propertyText(resource, property);
}

QList<QString> propertyTexts(const ResourcePtr &resource, const PropertyPtr &property)
{
    return ModelPrivate::propertyTexts(resource, property);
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
    // Compares identity and not content: copies of one model are equal, while two graphs with the
    // same statements are not.
    return d->modelId == other.d->modelId;
}

ResourcePtr Model::createResource(const QString &uri)
{
    // A null URI skips the lookup, so each such call makes a new node; an empty but non-null one
    // is looked up like any other.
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
    // A URI that already names a resource lends its id to the property: if the resource has id 7,
    // the property gets 7 too, and statement keys fit both. This has to precede enter(), which
    // files the node by its id.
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
    // The same sharing of ids as in createProperty(), again before the sequence is entered.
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
    // A duplicate gives the handle of the statement already there; a null node gives the shared
    // null statement, so the result is never a null pointer.
    return index >= 0 ? d->handleOf(d, d->records.at(index)) : d->emptyStatement;
}

void Model::removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object)
        return;
    // Matches by id and not by content: another literal with the same text does not remove the
    // statement.
    const int index = d->statementIndex.find(StatementKey{subject->id(), predicate->id(), object->id()}, d->records);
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
    // A kept answer saves the scan. Otherwise a scan for this single type runs and may keep its
    // answer for the next call.
    if (d->findResourcesWithType(*type, &result))
        return result;
    return d->resourcesWithTypes(d, QList<ResourcePtr>{type}).first();
}

QList<StatementPtr> Model::statements() const
{
    QList<StatementPtr> result;
    result.reserve(d->liveStatements);
    // Removed records stay in place until compaction and are skipped. The others get a handle if
    // they have none yet, so the first call can allocate one per statement.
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
    // Goes by URI, so a resource object made elsewhere passes if this graph knows its URI.
    if (!d->resourceByUri.contains(resource->uri()))
        return false;
    bool found = false;
    d->forEachProperty(d, *resource, *property, [&](const ModelPrivate::StatementRecord &) {
        found = true;
        return false;
    });
    return found;
}

StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->emptyStatement;
    // Starts as the null statement, which is what callers get when nothing matches.
    StatementPtr result = d->emptyStatement;
    d->forEachProperty(d, *resource, *property, [&](const ModelPrivate::StatementRecord &record) {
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
    d->forEachProperty(d, *resource, *property, [&](const ModelPrivate::StatementRecord &record) {
        result.append(d->handleOf(d, record));
        return true;
    });
    return result;
}

QString Model::debugInfo() const
{
    QString info;
    for (const StatementPtr &statement : statements()) {
        // Both URIs go into a single arg() call, so a "%2" inside the first one is not taken for a
        // placeholder.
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

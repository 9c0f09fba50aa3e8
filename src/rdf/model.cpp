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

long ModelPrivate::modelIdCounter = 0;

ModelPrivate::ModelPrivate()
    : modelId(modelIdCounter++)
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
    for (const NodePtr &node : qAsConst(nodeById)) {
        if (node->isSequence())
            all.append(qSharedPointerCast<Sequence>(node));
    }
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

ModelPrivate::StatementKey ModelPrivate::statementKey(unsigned int subjectId, unsigned int predicateId,
                                                     unsigned int objectId)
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
    const auto it = nodeById.constFind(id);
    return it != nodeById.constEnd() ? it.value() : NodePtr(emptyLiteral);
}

ResourcePtr ModelPrivate::resourceByID(unsigned int id) const
{
    const auto it = nodeById.constFind(id);
    if (it != nodeById.constEnd() && it.value()->isResource())
        return qSharedPointerCast<Resource>(it.value());
    return emptyResource;
}

PropertyPtr ModelPrivate::propertyByID(unsigned int id) const
{
    const auto it = nodeById.constFind(id);
    if (it != nodeById.constEnd() && it.value()->isProperty())
        return qSharedPointerCast<Property>(it.value());
    return emptyProperty;
}

LiteralPtr ModelPrivate::literalByID(unsigned int id) const
{
    const auto it = nodeById.constFind(id);
    if (it != nodeById.constEnd() && it.value()->isLiteral())
        return qSharedPointerCast<Literal>(it.value());
    return emptyLiteral;
}

bool ModelPrivate::predicateEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement,
                                   const Node &other) const
{
    Statement::StatementPrivate *data = statement.d.data();
    // A statement keyed to another graph (ids can be set by hand) resolves
    // there, as its accessors do.
    if (!(data->model == self))
        return *statement.predicate() == other;
    if (nodeRevision == 0 || data->predicateRevision != nodeRevision) {
        const auto it = nodeById.constFind(data->predicateId);
        data->predicateNode = it != nodeById.constEnd() && it.value()->isProperty() ? it.value().data()
                                                                                     : emptyProperty.data();
        data->predicateRevision = nodeRevision;
    }
    return *data->predicateNode == other;
}

bool ModelPrivate::objectEquals(const QSharedPointer<ModelPrivate> &self, const Statement &statement,
                                const Node &other) const
{
    Statement::StatementPrivate *data = statement.d.data();
    if (!(data->model == self))
        return *statement.object() == other;
    const auto it = nodeById.constFind(data->objectId);
    const Node *node = it != nodeById.constEnd() ? it.value().data() : emptyLiteral.data();
    return *node == other;
}

namespace {

// Remembers a small answer (a bit set) per node id, in a few direct-mapped
// slots; a clash just forgets the older answer.
class IdMemo
{
public:
    IdMemo()
    {
        std::fill(std::begin(m_answers), std::end(m_answers), -1);
    }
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

const ModelPrivate::SubjectList *ModelPrivate::subjectList(const Resource &resource) const
{
    Resource::ResourcePrivate *data = resource.d.data();
    const bool plain = data && isPlainResource(resource);
    if (plain && data->slotModelId == modelId)
        return &subjectLists.at(data->slot);
    const auto it = subjectSlotByUri.constFind(resource.uri());
    if (it == subjectSlotByUri.constEnd())
        return nullptr;
    if (plain) {
        data->slot = it.value();
        data->slotModelId = modelId;
    }
    return &subjectLists.at(it.value());
}

int ModelPrivate::subjectSlot(const QString &uri, const Resource *holder)
{
    Resource::ResourcePrivate *data = holder ? holder->d.data() : nullptr;
    if (data && data->slotModelId == modelId)
        return data->slot;
    auto it = subjectSlotByUri.find(uri);
    if (it == subjectSlotByUri.end()) {
        it = subjectSlotByUri.insert(uri, subjectLists.size());
        subjectLists.append(SubjectList());
    }
    if (data) {
        data->slot = it.value();
        data->slotModelId = modelId;
    }
    return it.value();
}

void ModelPrivate::fileStatement(const QSharedPointer<ModelPrivate> &self, const StatementPtr &statement)
{
    // The statement's subject() decides; when it resolves here, through
    // nodeById directly.
    const Statement::StatementPrivate *data = statement->d.data();
    int slot;
    if (data->model == self) {
        const auto it = nodeById.constFind(data->subjectId);
        if (it != nodeById.constEnd() && it.value()->isResource()) {
            const Resource &subject = static_cast<const Resource &>(*it.value());
            const bool plain = subject.d && isPlainResource(subject);
            slot = subjectSlot(subject.uri(), plain ? &subject : nullptr);
        } else {
            slot = subjectSlot(emptyResource->uri(), nullptr);
        }
    } else {
        statementsMatchKeys = false;
        slot = subjectSlot(statement->subject()->uri(), nullptr);
    }
    SubjectEntry entry;
    entry.statement = statement;
    subjectLists[slot].append(entry);
}

bool ModelPrivate::resolve(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry) const
{
    if (nodeRevision == 0)
        return false;
    if (entry.revision == nodeRevision)
        return true;
    const Statement::StatementPrivate *data = entry.statement->d.data();
    if (!(data->model == self))
        return false;
    const auto predicate = nodeById.constFind(data->predicateId);
    const bool found = predicate != nodeById.constEnd() && predicate.value()->isProperty();
    if (found && !isPlainResource(*predicate.value()))
        return false;
    const auto object = nodeById.constFind(data->objectId);
    entry.predicate = found ? predicate.value().data() : emptyProperty.data();
    entry.object = object != nodeById.constEnd() ? object.value().data() : emptyLiteral.data();
    entry.revision = nodeRevision;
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

bool ModelPrivate::entryPredicateEquals(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry,
                                        const PredicateQuery &query) const
{
    if (!resolve(self, entry))
        return predicateEquals(self, *entry.statement, query.node);
    // Both named: Resource::operator== would compare the URIs. The data is
    // read afresh, the node may have taken other data since.
    Resource::ResourcePrivate *data = static_cast<const Resource *>(entry.predicate)->d.data();
    if (query.uri && data && !data->isAnon)
        return data->hashOfUri() == query.hash && data->uri == *query.uri;
    return *entry.predicate == query.node;
}

QString ModelPrivate::entryText(const QSharedPointer<ModelPrivate> &self, const SubjectEntry &entry) const
{
    // A resolved statement belongs to this live graph, so asString() would
    // read the object's text, unless the statement is null.
    if (!resolve(self, entry))
        return entry.statement->asString();
    if (entry.statement->d->subjectId == 0)
        return QString();
    return entry.object->text();
}

QString ModelPrivate::propertyText(const ResourcePtr &resource, const PropertyPtr &property)
{
    if (!isPlainResource(*resource))
        return resource->property(property)->asString();
    const QSharedPointer<ModelPrivate> live = resource->d ? resource->d->model.toStrongRef()
                                                          : QSharedPointer<ModelPrivate>();
    if (!live || !property)
        return QString();
    const SubjectList *list = live->subjectList(*resource);
    if (!list)
        return QString();
    const PredicateQuery query(*property);
    for (const SubjectEntry &entry : *list) {
        if (live->entryPredicateEquals(live, entry, query))
            return live->entryText(live, entry);
    }
    return QString();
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
    const QSharedPointer<ModelPrivate> live = resource->d ? resource->d->model.toStrongRef()
                                                          : QSharedPointer<ModelPrivate>();
    if (!live || !property)
        return result;
    const SubjectList *list = live->subjectList(*resource);
    if (!list)
        return result;
    const PredicateQuery query(*property);
    for (const SubjectEntry &entry : *list) {
        if (live->entryPredicateEquals(live, entry, query))
            result.append(live->entryText(live, entry));
    }
    return result;
}

QList<QList<ResourcePtr>> ModelPrivate::resourcesWithTypes(const QSharedPointer<ModelPrivate> &self,
                                                           const QList<ResourcePtr> &types)
{
    QList<QList<ResourcePtr>> result;
    for (int i = 0; i < types.size(); ++i)
        result.append(QList<ResourcePtr>());
    const PropertyPtr typeProperty = RDFVocab::self()->type();
    if (!statementsMatchKeys) {
        for (const StatementPtr &statement : qAsConst(statementByKey)) {
            if (!predicateEquals(self, *statement, *typeProperty))
                continue;
            for (int i = 0; i < types.size(); ++i) {
                if (objectEquals(self, *statement, *types.at(i)))
                    result[i].append(statement->subject());
            }
        }
        return result;
    }
    // The keys say what each statement resolves to, and a graph names few
    // distinct predicates and types: the comparisons are remembered by id,
    // so the scan reads the hash's own nodes and no statement records.
    IdMemo predicateMatches;
    IdMemo objectMatches;
    for (auto it = statementByKey.constBegin(); it != statementByKey.constEnd(); ++it) {
        const StatementKey &key = it.key();
        int matches = predicateMatches.find(key.predicate);
        if (matches < 0) {
            const auto node = nodeById.constFind(key.predicate);
            const Node &predicate = node != nodeById.constEnd() && node.value()->isProperty() ? *node.value()
                                                                                               : *emptyProperty;
            matches = predicateMatches.insert(key.predicate, predicate == *typeProperty ? 1 : 0);
        }
        if (!matches)
            continue;
        matches = objectMatches.find(key.object);
        if (matches < 0) {
            const auto node = nodeById.constFind(key.object);
            const Node &object = node != nodeById.constEnd() ? *node.value() : *emptyLiteral;
            int bits = 0;
            for (int i = 0; i < types.size(); ++i) {
                if (object == *types.at(i))
                    bits |= 1 << i;
            }
            matches = objectMatches.insert(key.object, bits);
        }
        if (!matches)
            continue;
        const ResourcePtr subject = it.value()->subject();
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

void ModelPrivate::statementAssigned()
{
    nodesChanged();
    statementsMatchKeys = false;
}

ModelPrivate::AddToHashesVisitor::AddToHashesVisitor(ModelPrivate *model)
    : m_model(model)
{
}

bool ModelPrivate::AddToHashesVisitor::visitNode(NodePtr node)
{
    m_model->nodeById.insert(node->id(), node);
    ++m_model->revision;
    if (m_model->nodeRevision != 0)
        ++m_model->nodeRevision;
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
    d->initialise();
    // A triple with a null node would be a null statement, and entering a
    // null node would file it under id 0 and the empty URI.
    if (!subject || !predicate || !object || subject->isNull() || predicate->isNull() || object->isNull())
        return d->emptyStatement;

    // Nodes of no model (the vocabulary terms) or of another one join this
    // graph as clones; the clone shares the node's data, so the node passed
    // in now reports this model too.
    if (!d->nodeById.contains(subject->id())) {
        subject = ResourcePtr(subject->clone());
        subject->setModel(*this);
        d->enter(subject);
    }
    if (!d->nodeById.contains(predicate->id())) {
        predicate = PropertyPtr(predicate->clone());
        predicate->setModel(*this);
        d->enter(predicate);
    }
    if (!d->nodeById.contains(object->id())) {
        object = NodePtr(object->clone());
        object->setModel(*this);
        d->enter(object);
    }

    // One lookup finds the statement or the place for a new one.
    StatementPtr &slot = d->statementByKey[ModelPrivate::statementKey(subject->id(), predicate->id(), object->id())];
    if (slot)
        return slot;
    slot = StatementPtr::create(subject, predicate, object);
    const StatementPtr statement = slot;
    ++d->revision;
    d->fileStatement(d, statement);
    return statement;
}

void Model::removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
{
    if (!subject || !predicate || !object)
        return;
    const ModelPrivate::StatementKey key = ModelPrivate::statementKey(subject->id(), predicate->id(), object->id());
    const auto it = d->statementByKey.find(key);
    if (it == d->statementByKey.end())
        return;
    const StatementPtr statement = it.value();
    const QString subjectUri = statement->subject()->uri();
    const auto slot = d->subjectSlotByUri.constFind(subjectUri);
    if (slot != d->subjectSlotByUri.constEnd()) {
        ModelPrivate::SubjectList &statements = d->subjectLists[slot.value()];
        for (int i = statements.size() - 1; i >= 0; --i) {
            if (statements.at(i).statement == statement)
                statements.removeAt(i);
        }
    }
    d->statementByKey.remove(key);
    ++d->revision;
}

void Model::removeStatement(StatementPtr statement)
{
    if (!statement)
        return;
    removeStatement(statement->subject(), statement->predicate(), statement->object());
}

bool Model::isEmpty() const
{
    return d->statementByKey.isEmpty();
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
    return d->statementByKey.values();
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
    const ModelPrivate::SubjectList *list = d->subjectList(*resource);
    if (!list)
        return false;
    const ModelPrivate::PredicateQuery query(*property);
    for (const ModelPrivate::SubjectEntry &entry : *list) {
        if (d->entryPredicateEquals(d, entry, query))
            return true;
    }
    return false;
}

StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->emptyStatement;
    if (const ModelPrivate::SubjectList *list = d->subjectList(*resource)) {
        const ModelPrivate::PredicateQuery query(*property);
        for (const ModelPrivate::SubjectEntry &entry : *list) {
            if (d->entryPredicateEquals(d, entry, query))
                return entry.statement;
        }
    }
    return d->emptyStatement;
}

QList<StatementPtr> Model::resourceProperties(const Resource *resource, PropertyPtr property) const
{
    QList<StatementPtr> result;
    if (!resource || !property)
        return result;
    if (const ModelPrivate::SubjectList *list = d->subjectList(*resource)) {
        const ModelPrivate::PredicateQuery query(*property);
        for (const ModelPrivate::SubjectEntry &entry : *list) {
            if (d->entryPredicateEquals(d, entry, query))
                result.append(entry.statement);
        }
    }
    return result;
}

QString Model::debugInfo() const
{
    QString info;
    for (const StatementPtr &statement : qAsConst(d->statementByKey)) {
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

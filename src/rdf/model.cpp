#include "model.h"
#include "model_p.h"

#include "literal.h"
#include "property.h"
#include "rdfvocab.h"
#include "resource.h"
#include "sequence.h"
#include "statement.h"
#include "statement_p.h"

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
    visitor->visit(node);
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

    const ModelPrivate::StatementKey key = ModelPrivate::statementKey(subject->id(), predicate->id(), object->id());
    const auto it = d->statementByKey.constFind(key);
    if (it != d->statementByKey.constEnd())
        return it.value();

    const StatementPtr statement = StatementPtr::create(subject, predicate, object);
    d->statementByKey.insert(key, statement);
    ++d->revision;
    d->statementsOfSubject[statement->subject()->uri()].append(statement);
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
    auto list = d->statementsOfSubject.find(subjectUri);
    if (list != d->statementsOfSubject.end()) {
        QVector<StatementPtr> &statements = list.value();
        for (int i = statements.size() - 1; i >= 0; --i) {
            if (statements.at(i) == statement)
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
    QList<ResourcePtr> result;
    if (!type)
        return result;
    const PropertyPtr typeProperty = RDFVocab::self()->type();
    for (const StatementPtr &statement : qAsConst(d->statementByKey)) {
        if (d->predicateEquals(d, *statement, *typeProperty) && d->objectEquals(d, *statement, *type))
            result.append(statement->subject());
    }
    return result;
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
    const auto it = d->statementsOfSubject.constFind(resource->uri());
    if (it == d->statementsOfSubject.constEnd())
        return false;
    for (const StatementPtr &statement : it.value()) {
        if (d->predicateEquals(d, *statement, *property))
            return true;
    }
    return false;
}

StatementPtr Model::resourceProperty(const Resource *resource, PropertyPtr property) const
{
    if (!resource || !property)
        return d->emptyStatement;
    const auto it = d->statementsOfSubject.constFind(resource->uri());
    if (it != d->statementsOfSubject.constEnd()) {
        for (const StatementPtr &statement : it.value()) {
            if (d->predicateEquals(d, *statement, *property))
                return statement;
        }
    }
    return d->emptyStatement;
}

QList<StatementPtr> Model::resourceProperties(const Resource *resource, PropertyPtr property) const
{
    QList<StatementPtr> result;
    if (!resource || !property)
        return result;
    const auto it = d->statementsOfSubject.constFind(resource->uri());
    if (it != d->statementsOfSubject.constEnd()) {
        for (const StatementPtr &statement : it.value()) {
            if (d->predicateEquals(d, *statement, *property))
                result.append(statement);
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

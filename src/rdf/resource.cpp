#include "resource.h"
#include "resource_p.h"

#include "model.h"
#include "model_p.h"
#include "nodevisitor.h"
#include "property.h"
#include "statement.h"

#include <QUuid>

#include <typeinfo>

namespace Rivora {
namespace RDF {

Resource::Resource() = default;

Resource::Resource(const QString &uri)
    : d(new ResourcePrivate)
{
    if (uri.isNull()) {
        d->uri = QUuid::createUuid().toString();
        d->isAnon = true;
    } else {
        d->uri = uri;
    }
    d->id = takeId();
}

Resource::Resource(const Resource &other) = default;

Resource::~Resource() = default;

Resource &Resource::operator=(const Resource &other)
{
    // A node of a graph taking other data changes what the graph's
    // derived results (such as a document's item order) rest on.
    if (d != other.d) {
        notifyModel();
        d = other.d;
        notifyModel();
    }
    return *this;
}

void Resource::accept(NodeVisitor *visitor, NodePtr self)
{
    if (!visitor->visitResource(qSharedPointerCast<Resource>(self)))
        visitor->visitNode(self);
}

bool Resource::operator==(const Node &other) const
{
    // Graph lookups compare predicates and types by the million; when the
    // other node is exactly a Resource or a Property, its type says what
    // the cast would find, without the cost of a cross-cast search.
    // The addresses first: comparing type_info objects may compare their
    // names character by character.
    const std::type_info &type = typeid(other);
    const bool plain = &type == &typeid(Property) || &type == &typeid(Resource) || type == typeid(Resource)
        || type == typeid(Property);
    const Resource *o = plain ? static_cast<const Resource *>(&other) : dynamic_cast<const Resource *>(&other);
    if (!o)
        return false;
    if (!d || !o->d)
        return !d && !o->d;
    if (d->isAnon || o->d->isAnon)
        return d->id == o->d->id;
    return d->uri == o->d->uri;
}

Resource *Resource::clone() const
{
    return new Resource(*this);
}

bool Resource::isNull() const
{
    return !d;
}

bool Resource::isResource() const
{
    return true;
}

bool Resource::isProperty() const
{
    return false;
}

bool Resource::isLiteral() const
{
    return false;
}

bool Resource::isSequence() const
{
    return false;
}

bool Resource::isAnon() const
{
    return d && d->isAnon;
}

unsigned int Resource::id() const
{
    return d ? d->id : 0;
}

QString Resource::text() const
{
    return QString();
}

void Resource::setModel(const Model &model)
{
    if (!d || d->isTerm)
        return;
    if (const QSharedPointer<ModelPrivate> previous = d->model.toStrongRef()) {
        if (previous != model.d)
            previous->nodesShared = true;
    }
    d->model = model.d;
}

void Resource::setId(unsigned int id)
{
    if (d) {
        d->id = id;
        notifyModel();
    }
}

void Resource::notifyModel() const
{
    if (!d)
        return;
    if (const QSharedPointer<ModelPrivate> live = d->model.toStrongRef())
        live->changed();
}

Model Resource::model() const
{
    const QSharedPointer<ModelPrivate> live = d ? d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    return live ? Model(live) : Model();
}

bool Resource::hasProperty(PropertyPtr property) const
{
    const QSharedPointer<ModelPrivate> live = d ? d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live)
        return false;
    return Model(live).resourceHasProperty(this, property);
}

StatementPtr Resource::property(PropertyPtr property) const
{
    const QSharedPointer<ModelPrivate> live = d ? d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live)
        return StatementPtr(new Statement());
    return Model(live).resourceProperty(this, property);
}

QList<StatementPtr> Resource::properties(PropertyPtr property) const
{
    const QSharedPointer<ModelPrivate> live = d ? d->model.toStrongRef() : QSharedPointer<ModelPrivate>();
    if (!live)
        return QList<StatementPtr>();
    return Model(live).resourceProperties(this, property);
}

QString Resource::uri() const
{
    return d ? d->uri : QString();
}

} // namespace RDF
} // namespace Rivora

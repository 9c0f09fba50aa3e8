/*
 * Stores a triple as three node ids plus a weak reference to the subject's graph, and looks the
 * nodes up in that graph whenever an accessor is called. Copies share one data object, and id 0
 * stands for a missing node.
 */
#include "statement.h"
#include "statement_p.h"

#include "literal.h"
#include "model.h"
#include "model_p.h"
#include "property.h"
#include "resource.h"
#include "resource_p.h"

#include <QWeakPointer>

namespace Rivora {
namespace RDF {

Statement::Statement()
    : d(new StatementPrivate)
{
}

Statement::Statement(ResourcePtr subject, PropertyPtr predicate, NodePtr object)
    : d(QSharedPointer<StatementPrivate>::create())
{
    if (subject) {
        // Our own resource classes report the graph their data names (a
        // gone one reads as gone either way); others may answer otherwise.
        if (subject->d && isPlainResource(*subject))
            d->model = subject->d->model;
        else
            d->model = subject->model().d;
        d->subjectId = subject->id();
    }
    // The graph comes from the subject alone, so the ids of predicate and object are later looked
    // up there, whichever model those nodes came from.
    d->predicateId = predicate ? predicate->id() : 0;
    d->objectId = object ? object->id() : 0;
}

Statement::Statement(const Statement &other) = default;

Statement::~Statement() = default;

Statement &Statement::operator=(const Statement &other)
{
    // The graph's lookups note what the statement in their lists resolved
    // to; one assigned over in place must be read afresh.
    if (d != other.d) {
        // This is the graph of the old value, so it has to be told before d is replaced.
        if (const QSharedPointer<ModelPrivate> model = d->model.toStrongRef())
            model->changed();
    }
    // Only this statement is repointed; other copies of the old value keep their data.
    d = other.d;
    return *this;
}

bool Statement::operator==(const Statement &other) const
{
    // The graphs are not compared: ids (3, 5, 9) in two different models count as equal.
    return d->subjectId == other.d->subjectId && d->predicateId == other.d->predicateId
        && d->objectId == other.d->objectId;
}

bool Statement::isNull() const
{
    // The subject alone decides; a missing predicate or object does not make a statement null.
    return d->subjectId == 0;
}

ResourcePtr Statement::subject() const
{
    // The strong reference keeps the graph alive until the lookup is done.
    const QSharedPointer<ModelPrivate> model = d->model.toStrongRef();
    return model ? model->resourceByID(d->subjectId) : ResourcePtr(new Resource());
}

PropertyPtr Statement::predicate() const
{
    const QSharedPointer<ModelPrivate> model = d->model.toStrongRef();
    return model ? model->propertyByID(d->predicateId) : PropertyPtr(new Property());
}

NodePtr Statement::object() const
{
    const QSharedPointer<ModelPrivate> model = d->model.toStrongRef();
    // With the graph gone the node's kind is unknown, so a null Literal stands in for it.
    return model ? model->nodeByID(d->objectId) : NodePtr(new Literal());
}

ResourcePtr Statement::asResource() const
{
    const QSharedPointer<ModelPrivate> model = d->model.toStrongRef();
    // The tests run left to right: the model must be known to exist before the node is looked up
    // and asked for its kind.
    if (isNull() || !model || !model->nodeByID(d->objectId)->isResource())
        return ResourcePtr(new Resource());
    return model->resourceByID(d->objectId);
}

QString Statement::asString() const
{
    const QSharedPointer<ModelPrivate> model = d->model.toStrongRef();
    if (isNull() || !model)
        return QString();
    return model->nodeByID(d->objectId)->text();
}

} // namespace RDF
} // namespace Rivora

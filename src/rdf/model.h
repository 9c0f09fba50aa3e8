#ifndef RIVORA_RDF_MODEL_H
#define RIVORA_RDF_MODEL_H

#include "node.h"

#include <QList>
#include <QString>

namespace Rivora {
namespace RDF {

class ModelPrivate;

// An RDF graph. Copies share one graph, which lives as long as any Model
// handle (including those inside the views) does; nodes and statements
// point back to it only weakly. Nodes are unified by URI: one URI names one
// node however often it occurs.
class RIVORA_EXPORT Model
{
public:
    Model();
    Model(const Model &other);
    virtual ~Model();
    Model &operator=(const Model &other);

    // True when both handles share one graph.
    bool operator==(const Model &other) const;

    // A null uri makes an anonymous node.
    virtual ResourcePtr createResource(const QString &uri = QString());
    // Takes over the id of a resource already known under uri.
    virtual PropertyPtr createProperty(const QString &uri);
    virtual SequencePtr createSequence(const QString &uri = QString());
    // Always a new literal.
    virtual LiteralPtr createLiteral(const QString &text);

    // Adopts nodes of no (or another) model by cloning them; adding a triple
    // a second time returns the statement added first.
    virtual StatementPtr addStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    virtual void removeStatement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    virtual void removeStatement(StatementPtr statement);

    // True when the graph holds no statement; nodes alone do not count.
    virtual bool isEmpty() const;

    // The subjects typed with type, in no particular order.
    virtual QList<ResourcePtr> resourcesWithType(ResourcePtr type) const;
    virtual QList<StatementPtr> statements() const;

    // Lookups by id never return a null pointer; a miss gives a null node.
    virtual NodePtr nodeByID(unsigned int id) const;
    virtual ResourcePtr resourceByID(unsigned int id) const;
    virtual PropertyPtr propertyByID(unsigned int id) const;
    virtual LiteralPtr literalByID(unsigned int id) const;

    virtual bool resourceHasProperty(const Resource *resource, PropertyPtr property) const;
    // The first statement added for the pair; a null statement if none.
    virtual StatementPtr resourceProperty(const Resource *resource, PropertyPtr property) const;
    virtual QList<StatementPtr> resourceProperties(const Resource *resource, PropertyPtr property) const;

    // One line per statement: "<subject> <predicate> "text"" or "... <object>".
    virtual QString debugInfo() const;

private:
    // A handle on a graph that is known to be alive.
    explicit Model(const QSharedPointer<ModelPrivate> &data);

    QSharedPointer<ModelPrivate> d;

    friend class Resource;
    friend class Statement;
    friend class Document;
    friend class Parser;
    friend class ModelMaker;
    friend class ModelPrivate;
};

} // namespace RDF
} // namespace Rivora

#endif

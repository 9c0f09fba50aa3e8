#ifndef RIVORA_RDF_NODE_H
#define RIVORA_RDF_NODE_H

#include "../rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {
namespace RDF {

class Literal;
class Model;
class Node;
class NodeVisitor;
class Property;
class Resource;
class Sequence;
class Statement;

// Casts between these share one reference count (qSharedPointerCast); they
// never check the dynamic type.
typedef QSharedPointer<Node> NodePtr;
typedef QSharedPointer<Resource> ResourcePtr;
typedef QSharedPointer<Property> PropertyPtr;
typedef QSharedPointer<Literal> LiteralPtr;
typedef QSharedPointer<Sequence> SequencePtr;
typedef QSharedPointer<Statement> StatementPtr;

// A node of an RDF graph: a resource (possibly a property or a sequence) or
// a literal. Nodes are light handles; clones share the private data.
class RIVORA_EXPORT Node
{
public:
    virtual ~Node();

    // Double dispatch: calls the visitor hook of the concrete kind, falling
    // back to the hooks of the more general kinds until one returns true.
    virtual void accept(NodeVisitor *visitor, NodePtr self);

    virtual bool operator==(const Node &other) const = 0;

    // A new node of the same kind sharing this node's private data.
    virtual Node *clone() const = 0;

    virtual bool isNull() const = 0;
    virtual bool isResource() const = 0;
    virtual bool isProperty() const = 0;
    virtual bool isLiteral() const = 0;
    virtual bool isSequence() const = 0;
    virtual bool isAnon() const = 0;

    // 0 for null nodes.
    virtual unsigned int id() const = 0;

    // The literal text; null for resources.
    virtual QString text() const = 0;

    virtual void setModel(const Model &model) = 0;
    virtual void setId(unsigned int id) = 0;

protected:
    // A new id, unique in the process, from 1 on and never reused. Safe
    // from any thread; the ids one thread takes follow each other in
    // runs, so a graph read on one thread keeps nearly consecutive ids.
    static unsigned int takeId();
};

} // namespace RDF
} // namespace Rivora

#endif

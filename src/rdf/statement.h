#ifndef RIVORA_RDF_STATEMENT_H
#define RIVORA_RDF_STATEMENT_H

#include "node.h"

namespace Rivora {
namespace RDF {

// A triple, held as the ids of its nodes and resolved through the subject's
// model while that model lives; after that every accessor answers with null
// objects.
class RIVORA_EXPORT Statement
{
public:
    // A null statement: all ids 0.
    Statement();
    Statement(ResourcePtr subject, PropertyPtr predicate, NodePtr object);
    Statement(const Statement &other);
    virtual ~Statement();
    Statement &operator=(const Statement &other);

    // The three ids pairwise equal.
    virtual bool operator==(const Statement &other) const;
    virtual bool isNull() const;
    virtual ResourcePtr subject() const;
    virtual PropertyPtr predicate() const;
    virtual NodePtr object() const;
    // The object when it is a resource, else a null resource.
    virtual ResourcePtr asResource() const;
    // The object's text when it is a literal, else a null string.
    virtual QString asString() const;

private:
    class StatementPrivate;
    QSharedPointer<StatementPrivate> d;

    // Reads the ids straight from the graph's hashes.
    friend class ModelPrivate;
};

} // namespace RDF
} // namespace Rivora

#endif

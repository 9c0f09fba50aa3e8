#ifndef RIVORA_RDF_STATEMENT_P_H
#define RIVORA_RDF_STATEMENT_P_H

#include "statement.h"

#include <QWeakPointer>

namespace Rivora {
namespace RDF {

class ModelPrivate;

class Statement::StatementPrivate
{
public:
    unsigned int subjectId = 0;
    unsigned int predicateId = 0;
    unsigned int objectId = 0;
    QWeakPointer<ModelPrivate> model;
    // The nodes the graph's hash gave for the predicate and object ids,
    // valid while the graph's node revision is the one noted.
    const Node *predicateNode = nullptr;
    const Node *objectNode = nullptr;
    quint64 predicateRevision = 0;
    quint64 objectRevision = 0;
};

} // namespace RDF
} // namespace Rivora

#endif

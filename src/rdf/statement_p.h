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
    // The node the graph's hash gave for predicateId, valid while the
    // graph's node revision is the one noted (0: none). Placed to keep the
    // record within the allocation size it had without them.
    quint32 predicateRevision = 0;
    QWeakPointer<ModelPrivate> model;
    const Node *predicateNode = nullptr;
};

} // namespace RDF
} // namespace Rivora

#endif

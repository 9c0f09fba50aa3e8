/*
 * Declares the data that copies of a Statement share.
 */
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
    // Weak, so that a statement does not keep its graph alive.
    QWeakPointer<ModelPrivate> model;
};

} // namespace RDF
} // namespace Rivora

#endif

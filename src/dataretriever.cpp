/*
 * Supplies the retriever's defaults: no parent object and an empty charset hint.
 */
#include "dataretriever.h"

namespace Rivora {

DataRetriever::DataRetriever()
    : QObject(nullptr)
{
}

DataRetriever::~DataRetriever() = default;

QByteArray DataRetriever::charsetHint() const
{
    return QByteArray();
}

} // namespace Rivora

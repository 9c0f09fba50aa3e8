/*
 * Gives the optional queries empty defaults, so a concrete retriever must implement only
 * retrieve(), errorCode() and abort().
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

QString DataRetriever::errorString() const
{
    return QString();
}

QVariant DataRetriever::details() const
{
    return QVariant();
}

} // namespace Rivora

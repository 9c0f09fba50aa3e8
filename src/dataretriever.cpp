#include "dataretriever.h"

namespace Rivora {

DataRetriever::DataRetriever()
    : QObject(nullptr)
{
}

DataRetriever::~DataRetriever() = default;

} // namespace Rivora

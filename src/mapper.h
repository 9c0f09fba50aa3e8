#ifndef RIVORA_MAPPER_H
#define RIVORA_MAPPER_H

#include "global.h"

namespace Rivora {

// Wraps a format-specific document in a result type such as Feed. Called
// from many threads at once, like the parsers.
template<class T>
class Mapper
{
public:
    virtual ~Mapper() {}

    virtual QSharedPointer<T> map(SpecificDocumentPtr document) const = 0;
};

} // namespace Rivora

#endif

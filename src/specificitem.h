#ifndef RIVORA_SPECIFICITEM_H
#define RIVORA_SPECIFICITEM_H

#include "global.h"

namespace Rivora {

class SpecificItemVisitor;

// Base of the format-specific items.
class RIVORA_EXPORT SpecificItem
{
public:
    virtual ~SpecificItem();

    // Calls the visitor's hook for the concrete class and returns its result.
    virtual bool accept(SpecificItemVisitor *visitor) = 0;
};

} // namespace Rivora

#endif

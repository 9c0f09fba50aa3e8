#ifndef RIVORA_SPECIFICDOCUMENT_H
#define RIVORA_SPECIFICDOCUMENT_H

#include "global.h"

#include <QString>

namespace Rivora {

class DocumentVisitor;

// Base of the format-specific documents a parser produces.
class RIVORA_EXPORT SpecificDocument
{
public:
    virtual ~SpecificDocument();

    // Calls the visitor's hook for the concrete class and returns its result.
    virtual bool accept(DocumentVisitor *visitor) = 0;

    // Whether the document is usable; invalid ones are never mapped.
    virtual bool isValid() const = 0;

    virtual QString debugInfo() const = 0;
};

} // namespace Rivora

#endif

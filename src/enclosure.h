#ifndef RIVORA_ENCLOSURE_H
#define RIVORA_ENCLOSURE_H

#include "global.h"

#include <QString>

namespace Rivora {

// Media attached to an item.
class RIVORA_EXPORT Enclosure
{
public:
    virtual ~Enclosure();

    virtual bool isNull() const = 0;
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    virtual QString type() const = 0;

    // Bytes, 0 when absent.
    virtual int length() const = 0;

    // Seconds, 0 when absent.
    virtual uint duration() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Rivora

#endif

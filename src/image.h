/*
 * Read-only interface to a picture, whichever class supplies the data behind it.
 */
#ifndef RIVORA_IMAGE_H
#define RIVORA_IMAGE_H

#include "global.h"

#include <QString>

namespace Rivora {

class RIVORA_EXPORT Image
{
public:
    // Virtual, so that deleting through an Image pointer also runs the destructor of the
    // implementing class.
    virtual ~Image();

    virtual bool isNull() const = 0;
    virtual QString url() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;

    // Pixels, 0 when absent.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Rivora

#endif

/*
 * Abstract interface to a category: implementations supply the null test and the three strings,
 * while debugInfo() comes with a default they may override.
 */
#ifndef RIVORA_CATEGORY_H
#define RIVORA_CATEGORY_H

#include "global.h"

#include <QString>

namespace Rivora {

class RIVORA_EXPORT Category
{
public:
    virtual ~Category();

    virtual bool isNull() const = 0;
    virtual QString term() const = 0;
    virtual QString scheme() const = 0;
    virtual QString label() const = 0;

    virtual QString debugInfo() const;
};

} // namespace Rivora

#endif

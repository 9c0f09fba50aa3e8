#ifndef RIVORA_PERSON_H
#define RIVORA_PERSON_H

#include "global.h"

#include <QString>

namespace Rivora {

class RIVORA_EXPORT Person
{
public:
    virtual ~Person();

    virtual bool isNull() const = 0;
    virtual QString name() const = 0;
    virtual QString uri() const = 0;
    virtual QString email() const = 0;

    virtual QString debugInfo() const;

    // Compares name, email and uri; a null string equals an empty one.
    virtual bool operator==(const Person &other) const;
};

} // namespace Rivora

#endif

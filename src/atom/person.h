#ifndef RIVORA_ATOM_PERSON_H
#define RIVORA_ATOM_PERSON_H

#include "../elementwrapper.h"

namespace Rivora {
namespace Atom {

// An Atom author or contributor element.
class RIVORA_EXPORT Person : public ElementWrapper
{
public:
    Person();
    Person(const QDomElement &element);

    QString name() const;

    // Resolved against the xml:base in effect at the person element.
    QString uri() const;

    QString email() const;

    QString debugInfo() const;
};

} // namespace Atom
} // namespace Rivora

#endif

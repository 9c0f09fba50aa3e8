#ifndef RIVORA_ATOM_LINK_H
#define RIVORA_ATOM_LINK_H

#include "../elementwrapper.h"

namespace Rivora {
namespace Atom {

// An Atom link element.
class RIVORA_EXPORT Link : public ElementWrapper
{
public:
    Link();
    Link(const QDomElement &element);

    // Resolved against the xml:base in effect at the link element.
    QString href() const;

    // "alternate" when the attribute is missing; an empty rel stays empty.
    QString rel() const;

    QString type() const;
    QString hrefLanguage() const;
    QString title() const;

    // Bytes; 0 unless the attribute is a plain decimal within 32 bits.
    uint length() const;

    QString debugInfo() const;
};

} // namespace Atom
} // namespace Rivora

#endif

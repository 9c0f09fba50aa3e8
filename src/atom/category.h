#ifndef RIVORA_ATOM_CATEGORY_H
#define RIVORA_ATOM_CATEGORY_H

#include "../elementwrapper.h"

namespace Rivora {
namespace Atom {

// An Atom category element.
class RIVORA_EXPORT Category : public ElementWrapper
{
public:
    Category();
    Category(const QDomElement &element);

    QString term() const;

    // As written: a scheme names a vocabulary, it is not resolved.
    QString scheme() const;

    QString label() const;

    QString debugInfo() const;
};

} // namespace Atom
} // namespace Rivora

#endif

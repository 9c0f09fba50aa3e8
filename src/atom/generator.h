#ifndef RIVORA_ATOM_GENERATOR_H
#define RIVORA_ATOM_GENERATOR_H

#include "../elementwrapper.h"

namespace Rivora {
namespace Atom {

// The generator element: the software that wrote the feed.
class RIVORA_EXPORT Generator : public ElementWrapper
{
public:
    Generator();
    Generator(const QDomElement &element);

    // The whole text of the element, blanks included.
    QString name() const;

    // Resolved against the xml:base in effect at the generator element.
    QString uri() const;

    QString version() const;

    QString debugInfo() const;
};

} // namespace Atom
} // namespace Rivora

#endif

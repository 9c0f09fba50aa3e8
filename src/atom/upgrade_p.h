#ifndef RIVORA_ATOM_UPGRADE_P_H
#define RIVORA_ATOM_UPGRADE_P_H

#include <QDomDocument>

namespace Rivora {
namespace Atom {

// A new document equivalent to the Atom 0.3 one, in Atom 1.0 terms.
QDomDocument upgradeToAtom1(const QDomDocument &document);

} // namespace Atom
} // namespace Rivora

#endif

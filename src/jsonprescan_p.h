#ifndef RIVORA_JSONPRESCAN_P_H
#define RIVORA_JSONPRESCAN_P_H

#include <QByteArray>

namespace Rivora {

// Qt 5.15's JSON parser leaks an object or array that a later member of
// the same name in the same object replaces ({"a":[1],"a":2} loses the
// array), so a feed could make a reader that polls it grow without end.
// Returns the bytes without such replaced members, which reads the same,
// since Qt keeps the last of equal names; the bytes themselves (shared)
// when there are none. One linear pass, and no validator: where the bytes
// stop looking like JSON the pass stops and leaves the rest to Qt.
QByteArray withoutReplacedContainers(const QByteArray &json);

} // namespace Rivora

#endif

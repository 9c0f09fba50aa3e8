#ifndef RIVORA_JSONPRESCAN_P_H
#define RIVORA_JSONPRESCAN_P_H

#include <QByteArray>

class QJsonDocument;

namespace Rivora {

// Qt 5.15's JSON parser mishandles equal member names in one object: it
// leaks values that a later member of the same name replaces and, in larger
// objects, keeps the first of them. So Qt never sees equal names: one linear
// pass reads the bytes with Qt's own grammar (its leniencies included) and
// drops every member that a later one of the same name replaces, whatever
// its value, nesting or the object's size. Names are equal as Qt compares
// them, after escapes.
//
// Returns false when Qt would refuse the bytes; else sets *kept to the bytes
// without replaced members (the bytes themselves, shared, when there are
// none).
bool withoutReplacedMembers(const QByteArray &json, QByteArray *kept);

// The bytes read as JSON with the last of equal names winning; a null
// document when they are not JSON as Qt reads it.
QJsonDocument readJson(const QByteArray &json);

} // namespace Rivora

#endif

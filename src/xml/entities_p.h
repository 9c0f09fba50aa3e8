#ifndef RIVORA_ENTITIES_P_H
#define RIVORA_ENTITIES_P_H

#include <QString>
#include <QStringView>

namespace Rivora {

// The characters a named HTML character reference stands for (name without
// the ampersand and the semicolon, case-sensitive), or a null string when
// the name is not in the HTML5 table.
QString htmlEntityCharacters(QStringView name);

// Replaces named and numeric character references ended by a semicolon.
// References to code point 0, surrogates or beyond U+10FFFF become U+FFFD;
// unknown names and malformed references stay as written. Linear.
QString resolveHtmlEntities(const QString &str);

} // namespace Rivora

#endif

#ifndef RIVORA_ELEMENTTEXT_P_H
#define RIVORA_ELEMENTTEXT_P_H

#include <QDomElement>
#include <QString>

namespace Rivora {

// The same string as element.text(). QDomElement::text() copies the text into
// a new string on every call; for an element whose only child is one text or
// CDATA node, the usual case for feed fields, this hands out that node's
// value, which shares the DOM's own buffer.
QString elementText(const QDomElement &element);

} // namespace Rivora

#endif

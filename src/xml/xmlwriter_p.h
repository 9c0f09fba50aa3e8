#ifndef RIVORA_XMLWRITER_P_H
#define RIVORA_XMLWRITER_P_H

#include <QString>

class QDomNode;

namespace Rivora {

// The order in which a start tag lists its attributes. Qt's DOM keeps them
// in a hash seeded per process and does not know the document's order, so
// the library sorts them by qualified name; the DOM's own order is there for
// comparing with QDomNode::save.
enum class AttributeOrder { ByQualifiedName, AsTheDomLists };

// Appends node and everything below it as XML, the text QDomNode::save()
// writes at an indentation of 1 for a node at depth 1, apart from the order
// of attributes (and of the namespace declarations that follow them). The
// walk keeps no stack, so depth costs no recursion.
void appendNodeAsXml(QString &out, const QDomNode &node, AttributeOrder order = AttributeOrder::ByQualifiedName);

} // namespace Rivora

#endif

#ifndef RIVORA_XMLPRESCAN_P_H
#define RIVORA_XMLPRESCAN_P_H

#include <QByteArray>

namespace Rivora {

struct XmlPrescan {
    // The bytes to hand to the DOM parser: the input itself (sharing its
    // buffer) unless an entity reference had to be rewritten.
    QByteArray bytes;
    // Set when an element opens deeper than the limit.
    bool tooDeep = false;
    // Line of the start tag that went too deep.
    int line = 0;
};

// One linear pass over a document before it reaches Qt's DOM parser, which
// recurses once per nesting level (and overflows the stack some tens of
// thousands of levels down) and silently drops entity references that no DTD
// declares. The pass measures the nesting and rewrites each reference to an
// undeclared entity: HTML names become numeric references, other names keep
// their text. Markup sections (CDATA, comments, processing instructions, the
// DOCTYPE) are skipped. Documents in UTF-16 or UTF-32 are measured but never
// rewritten.
XmlPrescan prescanXml(const QByteArray &data, int maxDepth);

} // namespace Rivora

#endif

#ifndef RIVORA_XMLPRESCAN_P_H
#define RIVORA_XMLPRESCAN_P_H

#include <QByteArray>
#include <QString>

namespace Rivora {

struct XmlPrescan {
    // The bytes to hand to the DOM parser: the input itself (sharing its
    // buffer) unless an entity reference had to be rewritten.
    QByteArray bytes;
    // Why the document is refused (too deep, too many attributes on one
    // element), or a null string.
    QString refusal;
    // Line of the start tag that was refused.
    int line = 0;
};

// One linear pass over a document before it reaches Qt's DOM parser, which
// recurses once per nesting level (and overflows the stack some tens of
// thousands of levels down) and silently drops entity references that no DTD
// declares. The pass measures the nesting and rewrites each reference to an
// undeclared entity: HTML names become numeric references, other names keep
// their text. Markup sections (CDATA, comments, processing instructions, the
// DOCTYPE) are skipped. Documents in UTF-16 or UTF-32 are measured but never
// rewritten. Qt also checks attributes pairwise, so elements with more than
// maxAttributes attributes are refused as well.
XmlPrescan prescanXml(const QByteArray &data, int maxDepth, int maxAttributes);

} // namespace Rivora

#endif

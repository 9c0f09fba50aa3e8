#ifndef RIVORA_XMLPRESCAN_P_H
#define RIVORA_XMLPRESCAN_P_H

#include <QByteArray>
#include <QString>

namespace Rivora {

struct XmlPrescan {
    // The bytes to hand to the DOM parser: the input itself (sharing its
    // buffer) unless an entity reference had to be rewritten.
    QByteArray bytes;
    // Whether bytes is a UTF-8 copy of a document in UTF-16 or UTF-32, to be
    // read as text (its declaration no longer counting).
    bool asText = false;
    // Why the document is refused (too deep, too many attributes on one
    // element, entities expanding too far), or a null string.
    QString refusal;
    // Line and column (in characters) of the start tag or entity reference
    // that was refused.
    int line = 0;
    int column = 0;
};

// One linear pass over a document before it reaches Qt's DOM parser, which
// recurses once per nesting level (and overflows the stack some tens of
// thousands of levels down) and silently drops entity references that no DTD
// declares. The pass measures the nesting and rewrites each reference to an
// undeclared entity: HTML names become numeric references, other names keep
// their text. Markup sections (CDATA, comments, processing instructions, the
// DOCTYPE) are skipped. Character references above U+FFFF become the
// references to the two halves of their surrogate pair, which Qt reads
// right. Documents in UTF-16 or UTF-32 are measured on a UTF-8 copy, which
// the parser gets only when such a reference had to be rewritten. Qt also checks attributes pairwise, so elements
// with more than maxAttributes attributes are refused as well, and it limits
// each entity expansion but not their sum, so documents whose references to
// declared entities add more than maxExpansion characters are refused too.
// With text, data is UTF-8 that the parser reads as text (a decoded
// document), rewritten whatever encoding its declaration names.
XmlPrescan prescanXml(
    const QByteArray &data, int maxDepth, int maxAttributes, int maxExpansion = 1 << 20, bool text = false);

} // namespace Rivora

#endif

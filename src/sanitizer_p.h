#ifndef RIVORA_SANITIZER_P_H
#define RIVORA_SANITIZER_P_H

#include <QByteArray>
#include <QString>

#include <functional>

struct GumboInternalNode;

namespace Rivora {

namespace SanitizerLimits {
// Open elements, open formatting elements (b, i, a, font...) and attributes
// of one tag that reach the HTML parser.
constexpr int MaxDepth = 256;
constexpr int MaxFormatting = 16;
constexpr int MaxAttributes = 32;
// The parser's memory for one input: these many bytes for each byte, and these
// many more.
constexpr int ParserBytesPerInputByte = 64;
constexpr int ParserBytes = 4 * 1024 * 1024;
} // namespace SanitizerLimits

// The UTF-8 HTML with the start tags that would open elements past the limits
// (maxFormatting for formatting elements) taken out, and the attributes of a
// tag past its limit; the input itself when nothing goes.
QByteArray boundHtmlNesting(const QByteArray &html, int maxFormatting = SanitizerLimits::MaxFormatting);

// What makes HTML unsafe to show, checked on a fresh parse: an element or
// attribute outside the allow-lists (any on* handler among them), a comment,
// or a URL with a refused scheme. Empty when there is nothing; for tests and
// fuzzing, which hold the sanitiser's output to it.
QString sanitizedHtmlViolation(const QString &html);

// Parses UTF-8 HTML as a fragment (the content of a <div>) or as a whole
// document, bounded as the sanitiser bounds its input (nesting, attributes,
// the parser's memory), and hands the root of the tree to use; the tree
// lives for that call only.
void parseBoundedHtml(const QByteArray &utf8, bool fragment, const std::function<void(const GumboInternalNode *)> &use);

} // namespace Rivora

#endif

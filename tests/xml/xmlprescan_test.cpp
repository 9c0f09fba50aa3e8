/*
 * Runs prescanXml() over small inputs and checks its three outcomes: a refusal with its line,
 * rewritten bytes, or the input itself handed on. The first test moves each construct along a run
 * of filler and varies how much follows it; the second cuts one document at each length. Both
 * compare data pointers where nothing was to be changed, since equal content would not show a
 * needless copy.
 */
#include "xml/xmlprescan_p.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace Rivora;

// Above any depth, attribute count or expansion these inputs reach, so a case meets just the
// limits it sets lower.
const int noLimit = 1 << 20;

// Text without markup, references or quotes; line breaks of both kinds.
QByteArray filler(int length)
{
    // 42 bytes, with the CR at index 10: a cut at length 11, 53 or 95 falls between CR and LF and
    // has its last byte changed to 'r'. There is no semicolon in it, so filler after a trailing
    // "&" cannot complete a reference.
    static const QByteArray pattern("ab\ncd efgh\r\nijklmnopqrstu vwxyz0123456789\n");
    QByteArray text;
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    // A CR LF cut in two leaves a lone CR, which is not a line break here.
    if (text.endsWith('\r'))
        text[text.size() - 1] = 'r';
    return text;
}

struct AlignmentCase {
    const char *name;
    QByteArray construct;
    int maxDepth;
    int maxAttributes;
    int maxExpansion;
    // The construct as handed on; null when the input is handed on as it is.
    QByteArray rewritten;
    QString refusal;
    // Line of the refusal within the construct, counted from 0.
    int refusalLine;
};

// The scan skips runs of plain bytes in blocks; each construct must be found
// wherever it falls in a block and however close to the end of the input.
TEST(XmlPrescanAlignment, ConstructsAtEveryOffset)
{
    // Each &e; expands to ten characters: a limit of 20 passes two and refuses the third, a limit
    // of 10 refuses the second.
    const QByteArray declares("<!DOCTYPE r [<!ENTITY e '0123456789'>]>");
    // References above U+FFFF are rewritten as two, one for each UTF-16 surrogate: 0x1F605 less
    // 0x10000 is 0xF605, whose upper ten bits give 0xD83D (55357) and lower ten 0xDE05 (56837).
    const AlignmentCase cases[] = {
        {"html name in text", "&nbsp;", noLimit, noLimit, noLimit, "&#160;", QString(), 0},
        {"html names in attribute values", "<e a='x&hellip;y' b=\"&nbsp;\">", noLimit, noLimit, noLimit,
            "<e a='x&#8230;y' b=\"&#160;\">", QString(), 0},
        {"unknown name", "<e a='&foo;'>&foo;", noLimit, noLimit, noLimit, "<e a='&amp;foo;'>&amp;foo;", QString(), 0},
        {"predefined, numeric and unended references", "&lt;&amp;&#1;&gt;&quot;&apos;&nbsp &;&", noLimit, noLimit,
            noLimit, QByteArray(), QString(), 0},
        {"references above U+FFFF", "&#x1F605;<e a='&#128517;' b=\"&Afr;\">&#x10000;&#1114111;", noLimit, noLimit,
            noLimit, "&#55357;&#56837;<e a='&#55357;&#56837;' b=\"&#55349;&#56580;\">&#55296;&#56320;&#56319;&#57343;",
            QString(), 0},
        {"surrogates, past U+10FFFF, uppercase X and unended", "&#xD83D;&#xDE05;&#x110000;&#X1F605;&#x1F605 &#x;",
            noLimit, noLimit, noLimit, QByteArray(), QString(), 0},
        {"too deep", "<a>\n<b>", 1, noLimit, noLimit, QByteArray(),
            QStringLiteral("elements nested deeper than 1 levels"), 1},
        {"end tags close", "<a></a >\n<b/><c>", 1, noLimit, noLimit, QByteArray(), QString(), 0},
        {"too many attributes", "<e a='1'\nb=\"2\"/>", noLimit, 1, noLimit, QByteArray(),
            QStringLiteral("element with more than 1 attributes"), 0},
        {"quotes of the other kind inside values", "<e a='\"' b=\"'\"/>", noLimit, 2, noLimit, QByteArray(), QString(),
            0},
        {"markup inside a value", "<a t='>'/><b t=\"x>y\">", 0, noLimit, noLimit, QByteArray(),
            QStringLiteral("elements nested deeper than 0 levels"), 0},
        {"markup ends an unclosed value", "<a t='x<b/>", 1, noLimit, noLimit, QByteArray(), QString(), 0},
        {"markup sections", "<![CDATA[&nbsp;<a>]]><!--<a>&nbsp;--><?p <a>&nbsp;?>", 0, noLimit, noLimit, QByteArray(),
            QString(), 0},
        {"expansion", declares + "\n&e;&e;\n&e;", noLimit, noLimit, 20, QByteArray(),
            QStringLiteral("entity references expanding by more than 20 characters"), 2},
        {"expansion in attribute values", declares + "<r\na='&e;\n&e;'>", noLimit, noLimit, 10, QByteArray(),
            QStringLiteral("entity references expanding by more than 10 characters"), 2},
        {"attributes refused before expansion in the same tag", declares + "<r\na='&e;\n&e;' b=''>", noLimit, 1, 10,
            QByteArray(), QStringLiteral("element with more than 1 attributes"), 0},
        {"depth refused before expansion in the same tag", declares + "<r\na='&e;\n&e;'>", 0, noLimit, 10, QByteArray(),
            QStringLiteral("elements nested deeper than 0 levels"), 0},
    };
    for (const AlignmentCase &c : cases) {
        SCOPED_TRACE(c.name);
        for (int lead = 0; lead <= 100; ++lead) {
            for (int tail = 0; tail <= 20; ++tail) {
                SCOPED_TRACE(testing::Message() << "lead " << lead << ", tail " << tail);
                const QByteArray before = filler(lead);
                const QByteArray after = filler(tail);
                const QByteArray input = before + c.construct + after;
                const XmlPrescan prescan = prescanXml(input, c.maxDepth, c.maxAttributes, c.maxExpansion);
                EXPECT_STR(prescan.refusal, c.refusal);
                if (!c.refusal.isNull()) {
                    EXPECT_EQ(prescan.line, 1 + before.count('\n') + c.refusalLine);
                    EXPECT_TRUE(prescan.bytes.isEmpty());
                } else if (c.rewritten.isNull()) {
                    EXPECT_EQ(prescan.bytes.constData(), input.constData());
                } else {
                    EXPECT_EQ(prescan.bytes, before + c.rewritten + after);
                }
            }
        }
    }
}

// Each prefix sits in a buffer of exactly its size, so a read past the end
// shows under AddressSanitizer.
TEST(XmlPrescanTruncated, EveryPrefix)
{
    const QByteArray document("<?xml version='1.0'?>\n<!DOCTYPE r [<!ENTITY e 'v'>]>\n<r a=\"&e;&lt;"
        + QByteArray(40, 'v') + "\" b='x'>" + QByteArray(40, 't') + "&e;<![CDATA[c]]><!--m--><?p?><s/>"
        + QByteArray(40, 't') + "</r>");
    const int tagStart = document.indexOf("<r");
    for (int length = 0; length <= document.size(); ++length) {
        SCOPED_TRACE(length);
        const std::unique_ptr<char[]> buffer(new char[size_t(qMax(length, 1))]);
        std::memcpy(buffer.get(), document.constData(), size_t(length));
        // Not copied and not zero-terminated, so the scan has the size alone to stop by. The
        // buffer has to outlive the prefix and the results that share its bytes; being declared
        // first, it is destroyed last.
        const QByteArray prefix = QByteArray::fromRawData(buffer.get(), length);

        const XmlPrescan open = prescanXml(prefix, noLimit, noLimit);
        EXPECT_STR(open.refusal, QString());
        // Every cut is passed on as it is: &e; is declared before its use and &lt; is predefined,
        // so neither is rewritten, and a construct cut short is no reason to refuse.
        EXPECT_EQ(open.bytes.constData(), prefix.constData());

        // The start tag counts as soon as its name begins.
        const XmlPrescan flat = prescanXml(prefix, 0, noLimit);
        // Two bytes past tagStart the prefix ends in "<r"; one byte earlier it ends in a lone "<",
        // which opens no element yet.
        if (length >= tagStart + 2) {
            EXPECT_STR(flat.refusal, QStringLiteral("elements nested deeper than 0 levels"));
            EXPECT_EQ(flat.line, 3);
        } else {
            EXPECT_STR(flat.refusal, QString());
        }
    }
}

} // namespace

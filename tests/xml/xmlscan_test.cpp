/*
 * Runs the XmlScan functions over short literal inputs and checks the offsets they report. A table
 * sends each input through one helper that picks the skipper for its construct, always starting at
 * offset 0, so the reported end can be compared with a byte position in the literal. Two more
 * tests cover the callback that reports entity declarations of a DOCTYPE and the check for an XML
 * declaration.
 */
#include "xml/xmlscan_p.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace Rivora;

enum class Construct { Comment, Cdata, ProcessingInstruction, Doctype };

// Closed inputs mostly carry a trailing "x", so that the byte after the construct differs from the
// end of the input: "<!-- a -->x" has 11 bytes and its skip ends at 10.
struct SkipCase {
    const char *name;
    Construct construct;
    // The construct, then what follows it.
    QByteArray input;
    // Where the skip ends, or -1 for the end of the input (not closed).
    int end;
};

XmlScan::Span skip(Construct construct, const QByteArray &input)
{
    const char *p = input.constData();
    const int n = input.size();
    // There is no default branch, so a compiler that checks enum switches can point out a new
    // Construct without a case. The return after the switch serves only values outside the enum.
    switch (construct) {
    case Construct::Comment:
        return XmlScan::skipComment(p, n, 0);
    case Construct::Cdata:
        return XmlScan::skipCdata(p, n, 0);
    case Construct::ProcessingInstruction:
        return XmlScan::skipProcessingInstruction(p, n, 0);
    case Construct::Doctype:
        return XmlScan::skipDoctype(p, n, 0);
    }
    return {};
}

// Every pass that reads markup before the parser skips these the same way,
// so these rows hold for the pre-scan, the repair and the charset reading.
TEST(XmlScanSkippers, EndOfEachConstruct)
{
    // The first complete closing wins: in "<!-- a --->x" the dashes stand at 7, 8 and 9, the "-->"
    // starts at 8, and the skip ends at 11.
    const SkipCase cases[] = {
        {"comment", Construct::Comment, "<!-- a -->x", 10},
        {"empty comment", Construct::Comment, "<!---->x", 7},
        // The "--" of the opening does not count towards the closing.
        {"comment opening only", Construct::Comment, "<!-->x", -1},
        {"comment with a lone dash before the end", Construct::Comment, "<!-- a --->x", 11},
        {"comment holding markup", Construct::Comment, "<!-- <a> ]]> ?> -->x", 19},
        {"comment closing split", Construct::Comment, "<!-- a -- >", -1},
        {"comment cut at its closing", Construct::Comment, "<!-- a --", -1},
        {"cdata", Construct::Cdata, "<![CDATA[a<b>&c]]>x", 18},
        {"cdata with extra brackets", Construct::Cdata, "<![CDATA[a]]]>x", 14},
        {"empty cdata", Construct::Cdata, "<![CDATA[]]>x", 12},
        {"cdata holding a comment closing", Construct::Cdata, "<![CDATA[-->]]>x", 15},
        {"cdata cut", Construct::Cdata, "<![CDATA[a]]", -1},
        {"processing instruction", Construct::ProcessingInstruction, "<?pi a='>'?>x", 12},
        {"declaration", Construct::ProcessingInstruction, "<?xml version=\"1.0\"?>x", 21},
        // "<?>" has no target; its "?" does not also close it.
        {"instruction without a target", Construct::ProcessingInstruction, "<?>x?>", 6},
        {"instruction cut", Construct::ProcessingInstruction, "<?pi ?", -1},
        {"doctype", Construct::Doctype, "<!DOCTYPE rss>x", 14},
        {"doctype with an external id", Construct::Doctype, "<!DOCTYPE rss SYSTEM \"a>b\">x", 27},
        {"doctype with single quotes", Construct::Doctype, "<!DOCTYPE r PUBLIC 'a>b' 'c'>x", 29},
        {"subset with '>' in declarations", Construct::Doctype, "<!DOCTYPE r [<!ELEMENT r ANY>]>x", 31},
        {"subset with ']' and '>' in a literal", Construct::Doctype, "<!DOCTYPE r [<!ENTITY e \"]>\">]>x", 31},
        {"subset with ']>' in a comment", Construct::Doctype, "<!DOCTYPE r [<!-- ]> -->]>x", 26},
        {"subset with ']>' in a processing instruction", Construct::Doctype, "<!DOCTYPE r [<?pi ]>?>]>x", 24},
        {"space between subset and end", Construct::Doctype, "<!DOCTYPE r [ ] >x", 17},
        {"doctype cut in its subset", Construct::Doctype, "<!DOCTYPE r [<!ENTITY e 'v'>", -1},
        {"doctype cut in a literal", Construct::Doctype, "<!DOCTYPE r SYSTEM 'a>", -1},
        {"doctype cut in a subset comment", Construct::Doctype, "<!DOCTYPE r [<!-- ]>", -1},
    };
    for (const SkipCase &c : cases) {
        // Names the row in a failure, since all rows share the same two checks.
        SCOPED_TRACE(c.name);
        const XmlScan::Span span = skip(c.construct, c.input);
        EXPECT_EQ(span.end, c.end < 0 ? c.input.size() : c.end);
        // The end alone can't tell both outcomes apart: "<?>x?>" is closed at 6, which is also its
        // size.
        EXPECT_EQ(span.closed, c.end >= 0);
    }
}

TEST(XmlScanSkippers, EntitiesOfTheInternalSubset)
{
    // The parameter entity p and the entity inside the comment must not be reported. The last
    // literal is cut by the end of the input, and its value is then what was read so far.
    const QByteArray input("<!DOCTYPE r [\n"
                           "  <!ENTITY a \"one\">\n"
                           "  <!ENTITY  b 'two \"2\"'>\n"
                           "  <!ENTITY % p \"param\">\n"
                           "  <!ENTITY ext SYSTEM \"x.ent\">\n"
                           "  <!-- <!ENTITY hidden \"no\"> -->\n"
                           "  <!ENTITY open \"cut");
    std::vector<std::pair<QByteArray, QByteArray>> entities;
    const XmlScan::Span span =
        XmlScan::skipDoctype(input.constData(), input.size(), 0, [&](const QByteArray &name, int from, int to) {
            // This constructor copies the bytes, so the stored name doesn't depend on the storage
            // behind the callback's argument. Offsets 0 and 0 stand for an entity without a
            // literal; a real literal can't start at 0, because "<!DOCTYPE" comes before it.
            entities.emplace_back(QByteArray(name.constData(), name.size()),
                from == 0 && to == 0 ? QByteArray("(external)") : input.mid(from, to - from));
        });
    EXPECT_FALSE(span.closed);
    EXPECT_EQ(span.end, input.size());
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"a", "one"}, {"b", "two \"2\""}, {"ext", "(external)"}, {"open", "cut"}};
    // Vector equality compares the order too, so entities must be reported in document order.
    EXPECT_EQ(entities, expected);
}

TEST(XmlScanSkippers, XmlDeclarationStart)
{
    // "<?xml" counts only in lower case, at the very offset given, and with a white space
    // character after it. That rules out "<?xml-stylesheet" and also a bare "<?xml" at the end of
    // the input.
    const std::pair<const char *, bool> cases[] = {{"<?xml version='1.0'?>", true}, {"<?xml\tversion", true},
        {"<?xml\nversion", true}, {"<?xml\r", true}, {"<?xml", false}, {"<?xml-stylesheet href='a'?>", false},
        {"<?XML version='1.0'?>", false}, {" <?xml version='1.0'?>", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        const QByteArray input(c.first);
        EXPECT_EQ(XmlScan::isXmlDeclaration(input.constData(), input.size(), 0), c.second);
    }
}

} // namespace

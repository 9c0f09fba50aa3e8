/*
 * Checks the recovery of damaged XML at two levels. repairXml() is called directly for the exact
 * bytes it gives back, in its full form and in a light one that binds undeclared prefixes; a
 * DocumentSource with recovery switched on is parsed into a feed or a DOM, and lists its repairs
 * by kind and place. Order matters for the source: setRecovery() comes first, the parse follows,
 * and repairs(), parseError() and lastError() are read after it. Other tests hold the bounds:
 * well-formed input stays untouched, and what cannot be mended still fails.
 */
#include "xml/xmlrepair_p.h"

#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "item.h"
#include "parsercollection.h"
#include "person.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace Rivora;

namespace {

using Kind = DocumentSource::RepairKind;

struct ExpectedRepair {
    Kind kind;
    int line;
    int column;
};

bool operator==(const DocumentSource::Repair &a, const ExpectedRepair &b)
{
    return a.kind == b.kind && a.line == b.line && a.column == b.column;
}

// A failure shows each kind as its enum number, followed by line and column, for the whole list
// and not just the first difference.
std::string describe(const QVector<DocumentSource::Repair> &repairs)
{
    std::string text;
    for (const DocumentSource::Repair &repair : repairs)
        text += "{" + std::to_string(repair.kind) + ", " + std::to_string(repair.line) + ", "
            + std::to_string(repair.column) + "} ";
    return text;
}

// Wants the same repairs in the same order. The sizes are compared first and the loop runs only
// while all agrees, so at() stays in range. A mismatch does not stop the calling test. The callers
// parse the source before they come here.
void expectRepairs(const DocumentSource &source, const std::vector<ExpectedRepair> &expected)
{
    const QVector<DocumentSource::Repair> repairs = source.repairs();
    bool same = repairs.size() == int(expected.size());
    for (int i = 0; same && i < repairs.size(); ++i)
        same = repairs.at(i) == expected.at(size_t(i));
    EXPECT_TRUE(same) << describe(repairs);
}

struct FixtureCase {
    const char *fixture;
    // Without recovery.
    ErrorCode strictOutcome;
    // In the order they are listed, and never empty: the test reads front() where the strict parse
    // failed.
    std::vector<ExpectedRepair> repairs;
    std::function<void(const FeedPtr &)> check;
};

// Null when the feed has no specific document, so that the comparison fails and title() is not
// called on such a feed.
QString channelTitle(const FeedPtr &feed)
{
    return feed->specificDocument() ? feed->title() : QString();
}

// A prefix with no known namespace is bound to a URN that ends in the prefix itself; known ones,
// such as dc and media, get their usual namespace.
const QString undeclaredFoo = QStringLiteral("urn:x-rivora:undeclared:foo");

} // namespace

// Each kind of damage: refused (or misread) as today without recovery,
// repaired with it, and each repair named where it was made.
TEST(XmlRepair, EachKindOfDamage)
{
    const FixtureCase cases[] = {
        {"leading_white_space.xml", MalformedXml, {{DocumentSource::LeadingContent, 1, 1}},
            [](const FeedPtr &feed) { EXPECT_EQ(channelTitle(feed), QStringLiteral("Leading space")); }},
        {"bare_ampersands.xml", MalformedXml,
            {{DocumentSource::BareAmpersand, 4, 10}, {DocumentSource::BareAmpersand, 4, 13},
                {DocumentSource::BareAmpersand, 5, 30}, {DocumentSource::BareAmpersand, 6, 34}},
            [](const FeedPtr &feed) {
                // Titles are given as HTML, so a mended ampersand shows as &amp; here, while the
                // link is plain text with a bare "&".
                EXPECT_EQ(feed->title(), QStringLiteral("AT&amp;T &amp; friends"));
                EXPECT_EQ(feed->link(), QStringLiteral("http://example.org/?a=1&b=2&c=3"));
                EXPECT_EQ(feed->description(), QStringLiteral("Fish &chips; \u00e9 &#x;"));
            }},
        {"uppercase_hex_reference.xml", MalformedXml, {{DocumentSource::UppercaseHexReference, 4, 10}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("ABC")); }},
        // Qt reads all but U+FFFE; the columns are those of the text as the
        // characters before go.
        {"disallowed_characters.xml", MalformedXml,
            {{DocumentSource::DisallowedCharacter, 4, 9}, {DocumentSource::DisallowedCharacter, 4, 10},
                {DocumentSource::DisallowedCharacter, 4, 11}, {DocumentSource::DisallowedCharacter, 4, 18},
                {DocumentSource::DisallowedCharacter, 4, 23}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("abcdef")); }},
        // Qt reads each such byte as U+FFFD.
        {"windows1252_in_utf8.xml", Success,
            {{DocumentSource::MislabelledBytes, 4, 11}, {DocumentSource::MislabelledBytes, 4, 13},
                {DocumentSource::MislabelledBytes, 4, 16}, {DocumentSource::MislabelledBytes, 4, 19}},
            [](const FeedPtr &feed) {
                // The title's first character is at column 8. The four repairs fall on its
                // e-acute, opening quote, e-grave and closing quote, at indexes 3, 5, 8 and 11,
                // hence columns 11, 13, 16 and 19. The dash at index 13 gets no repair.
                EXPECT_EQ(feed->title(), QStringLiteral("Caf\u00e9 \u201ccr\u00e8me\u201d \u2013 ok"));
            }},
        // Qt reads it as declared, each byte a character.
        {"utf8_declared_latin1.xml", Success, {{DocumentSource::MisdeclaredUtf8, 4, 25}},
            [](const FeedPtr &feed) {
                // One repair stands for the whole document, placed at the first affected
                // character: the title starts at column 8 and its a-umlaut has index 17, which
                // gives column 25. The description adds no entry of its own.
                EXPECT_EQ(feed->title(), QStringLiteral("Die Tage werden l\u00e4nger"));
                EXPECT_EQ(feed->description(), QStringLiteral("Gr\u00fc\u00dfe aus K\u00f6ln"));
            }},
        // Qt reads each byte not valid UTF-8 as U+FFFD; the line is that of
        // the first.
        {"undeclared_euc_jp.xml", Success, {{DocumentSource::DetectedEncoding, 3, 8}},
            [](const FeedPtr &feed) {
                EXPECT_EQ(feed->title(), QStringLiteral("\u65e5\u672c\u306e\u30cb\u30e5\u30fc\u30b9"));
            }},
        {"undeclared_shift_jis.xml", Success, {{DocumentSource::DetectedEncoding, 3, 8}},
            [](const FeedPtr &feed) {
                EXPECT_EQ(feed->title(), QStringLiteral("\u65e5\u672c\u306e\u30cb\u30e5\u30fc\u30b9"));
            }},
        {"undeclared_gb18030.xml", Success, {{DocumentSource::DetectedEncoding, 3, 8}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("\u4e2d\u6587\u65b0\u95fb")); }},
        {"undeclared_big5.xml", Success, {{DocumentSource::DetectedEncoding, 4, 8}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("\u4e2d\u6587\u65b0\u805e")); }},
        {"undeclared_euc_kr.xml", Success, {{DocumentSource::DetectedEncoding, 4, 8}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("\ud55c\uad6d \ub274\uc2a4")); }},
        {"undeclared_windows1251.xml", Success, {{DocumentSource::DetectedEncoding, 4, 8}},
            [](const FeedPtr &feed) {
                EXPECT_EQ(
                    feed->title(), QStringLiteral("\u041d\u043e\u0432\u043e\u0441\u0442\u0438 \u0434\u043d\u044f"));
            }},
        {"undeclared_koi8r.xml", Success, {{DocumentSource::DetectedEncoding, 4, 8}},
            [](const FeedPtr &feed) {
                // The same words as for windows-1251. Both encodings put Cyrillic letters on the
                // same range of bytes but in a different order, so a wrong pick would give letters
                // too, and comparing the text is what shows it.
                EXPECT_EQ(
                    feed->title(), QStringLiteral("\u041d\u043e\u0432\u043e\u0441\u0442\u0438 \u0434\u043d\u044f"));
                ASSERT_EQ(feed->items().size(), 1);
                EXPECT_EQ(
                    feed->items().at(0)->title().left(7), QStringLiteral("\u041d\u043e\u0432\u0430\u044f \u0441"));
            }},
        {"truncated_document.xml", MalformedXml,
            {{DocumentSource::TruncatedDocument, 6, 1}, {DocumentSource::TruncatedDocument, 6, 1}},
            [](const FeedPtr &feed) {
                ASSERT_EQ(feed->items().size(), 1);
                EXPECT_EQ(feed->items().at(0)->title(), QStringLiteral("One"));
                EXPECT_EQ(feed->items().at(0)->description(), QStringLiteral("Half a sentence"));
            }},
        {"truncated_in_a_tag.xml", MalformedXml,
            {{DocumentSource::TruncatedDocument, 6, 25}, {DocumentSource::TruncatedDocument, 6, 30}},
            [](const FeedPtr &feed) {
                ASSERT_EQ(feed->items().size(), 2);
                EXPECT_EQ(feed->items().at(1)->title(), QStringLiteral("Two"));
                // The item that was open at the cut keeps its finished title; its link is null,
                // not a part of one.
                EXPECT_TRUE(feed->items().at(1)->link().isNull());
            }},
        {"truncated_end_tag.xml", MalformedXml, {{DocumentSource::TruncatedEndTag, 6, 6}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("End tag cut short")); }},
        {"mismatched_end_tags.xml", MalformedXml,
            {{DocumentSource::MismatchedEndTag, 7, 30}, {DocumentSource::MismatchedEndTag, 7, 47},
                {DocumentSource::MismatchedEndTag, 8, 1}},
            [](const FeedPtr &feed) {
                ASSERT_EQ(feed->items().size(), 1);
                EXPECT_EQ(feed->items().at(0)->title(), QStringLiteral("One"));
            }},
        {"trailing_content.xml", MalformedXml, {{DocumentSource::TrailingContent, 3, 1}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("Trailing")); }},
        {"unquoted_and_duplicate_attributes.xml", MalformedXml,
            {{DocumentSource::UnquotedAttribute, 7, 16}, {DocumentSource::DuplicateAttribute, 7, 61},
                {DocumentSource::UnquotedAttribute, 7, 80}, {DocumentSource::UnquotedAttribute, 8, 18}},
            [](const FeedPtr &feed) {
                ASSERT_EQ(feed->items().size(), 1);
                const QList<EnclosurePtr> enclosures = feed->items().at(0)->enclosures();
                ASSERT_EQ(enclosures.size(), 1);
                EXPECT_EQ(enclosures.at(0)->url(), QStringLiteral("http://example.org/a.mp3?x=1&y=2"));
                EXPECT_EQ(enclosures.at(0)->length(), 100u);
                EXPECT_EQ(enclosures.at(0)->type(), QStringLiteral("audio/mpeg"));
            }},
        // Qt reads these, but in no namespace, so nothing of them is seen.
        {"undeclared_prefixes.xml", Success,
            {{DocumentSource::UndeclaredPrefix, 7, 2}, {DocumentSource::UndeclaredPrefix, 8, 2},
                {DocumentSource::UndeclaredPrefix, 9, 2}},
            [](const FeedPtr &feed) {
                ASSERT_EQ(feed->items().size(), 1);
                const ItemPtr item = feed->items().at(0);
                ASSERT_EQ(item->authors().size(), 1);
                EXPECT_EQ(item->authors().at(0)->name(), QStringLiteral("Jane Doe"));
                const QMultiMap<QString, QDomElement> extensions = item->extensionElements();
                // Keys are the namespace with the local name straight after it, with no separator.
                // For a key that is not there, value() gives a null element with empty text, so a
                // prefix left unbound fails the comparison and does not crash.
                EXPECT_EQ(extensions.value(QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtdduration")).text(),
                    QStringLiteral("12:34"));
                EXPECT_EQ(extensions.value(undeclaredFoo + QStringLiteral("bar")).text(), QStringLiteral("baz"));
            }},
        {"bare_less_than.xml", MalformedXml, {{DocumentSource::BareLessThan, 4, 10}},
            [](const FeedPtr &feed) { EXPECT_EQ(feed->title(), QStringLiteral("1 &lt; 2")); }},
        {"invalid_markup.xml", MalformedXml,
            {{DocumentSource::InvalidMarkup, 4, 1}, {DocumentSource::InvalidMarkup, 5, 8},
                {DocumentSource::UnquotedAttribute, 5, 10}, {DocumentSource::InvalidMarkup, 5, 10},
                {DocumentSource::InvalidMarkup, 6, 32}},
            [](const FeedPtr &feed) {
                EXPECT_EQ(feed->title(), QStringLiteral("Markup"));
                EXPECT_EQ(feed->link(), QStringLiteral("http://example.org/"));
            }},
    };
    for (const FixtureCase &c : cases) {
        SCOPED_TRACE(c.fixture);
        const QByteArray bytes = TestSupport::fixture(QStringLiteral("recovery/fixtures/") + QLatin1String(c.fixture));
        TestSupport::LogCapture log;
        const DocumentSource strict(bytes, QStringLiteral("http://example.org/feed"));
        const FeedPtr strictFeed = parse(strict);
        // Holds the outcome of the latest parse, so it has to be read before the recovered parse
        // below replaces it.
        EXPECT_EQ(parserCollection()->lastError(), c.strictOutcome);
        EXPECT_EQ(strict.parseError().isNull(), c.strictOutcome != MalformedXml);
        EXPECT_TRUE(strict.repairs().isEmpty());

        DocumentSource source(bytes, QStringLiteral("http://example.org/feed"));
        source.setRecovery(true);
        const FeedPtr feed = parse(source);
        EXPECT_EQ(parserCollection()->lastError(), Success);
        // Leaves the test on null, as check dereferences the feed. An ASSERT inside check leaves
        // just the lambda, so the repairs are still compared after it.
        ASSERT_TRUE(feed);
        c.check(feed);
        expectRepairs(source, c.repairs);
        // The error of the parse before the markup was repaired stays; the
        // characters and prefixes are mended first, in every document.
        if (c.strictOutcome == Success || c.repairs.front().kind == DocumentSource::DisallowedCharacter)
            EXPECT_TRUE(source.parseError().isNull());
        else
            EXPECT_EQ(source.parseError().reason, strict.parseError().reason);
        // Recovery must not show in the source's own bytes or hash: both stay those of the damaged
        // input, the same as for the strict source.
        EXPECT_EQ(source.asByteArray(), bytes);
        EXPECT_EQ(source.hash(), strict.hash());
    }
}

// Notices a script printed before the feed: dropped, though the bytes do not
// start with markup.
TEST(XmlRepair, TextBeforeTheDeclaration)
{
    const QByteArray bytes = "\nNotice: Undefined index: id in /var/www/feed.php on line 3\n"
                             "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>t</title></channel></rss>";
    DocumentSource source(bytes, QString());
    source.setRecovery(true);
    const FeedPtr feed = parse(source);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->title(), QStringLiteral("t"));
    expectRepairs(source, {{DocumentSource::LeadingContent, 2, 1}});
}

// The repaired document, as Qt serialises it, for more shapes of each kind.
TEST(XmlRepair, RepairedDocuments)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *repaired;
    };
    // XML allows no "--" inside a comment, so such dashes are set apart, "--->" becoming "- -->".
    // Text may hold ">" but not "]]>", so only the latter is escaped. A comment or CDATA section
    // cut short is closed and kept, while an instruction cut short is dropped.
    const Case cases[] = {
        {"mark and comment before the declaration", "\xef\xbb\xbf\n<!-- x --> <?xml version=\"1.0\"?><r/>",
            "<?xml version=\"1.0\"?><r/>"},
        {"text before the root", "junk <r>a</r>", "<r>a</r>"},
        {"end tag before the root", "</x><r>a</r>", "<r>a</r>"},
        {"second root", "<r>a</r><r>b</r>", "<r>a</r>"},
        {"comment and instruction after the root kept", "<r/><!--c--><?pi x?>", "<r/><!--c--><?pi x?>"},
        {"declaration inside", "<r><?xml version=\"1.0\"?>a</r>", "<r>a</r>"},
        {"comment cut short", "<r><a>x</a><!-- cut", "<r><a>x</a><!-- cut--></r>"},
        {"cdata cut short", "<r><![CDATA[a<b", "<r><![CDATA[a<b]]></r>"},
        {"instruction cut short", "<r>a<?pi cut", "<r>a</r>"},
        {"end tag with junk", "<r><a>x</a y></r>", "<r><a>x</a></r>"},
        {"end tag cut by the next tag", "<r><a>x</a<b/></r>", "<r><a>x</a><b/></r>"},
        {"stray end tags", "<r></x>a</y></r>", "<r>a</r>"},
        {"open HTML closed by its parent", "<r><d><p>a<br>b</d><e/></r>", "<r><d><p>a<br>b</br></p></d><e/></r>"},
        {"less-than in attribute value", "<r a=\"1<2\"/>", "<r a=\"1&lt;2\"/>"},
        {"ampersand in attribute value", "<r a=\"AT&T\"/>", "<r a=\"AT&amp;T\"/>"},
        {"unquoted value with quote and ampersand", "<r a=x\"y&z/>", "<r a=\"x&quot;y&amp;z\"/>"},
        {"attributes run together", "<r a=\"1\"b=\"2\"/>", "<r a=\"1\" b=\"2\"/>"},
        {"tag cut by the next tag", "<r><a x=\"1\"<b/></a></r>", "<r><a x=\"1\"><b/></a></r>"},
        {"dashes in a comment", "<r><!-- a -- b ---></r>", "<r><!-- a - - b - --></r>"},
        {"reference to NUL in an attribute", "<r a=\"x&#0;y\"/>", "<r a=\"xy\"/>"},
        {"doctype inside", "<r><!DOCTYPE r>a</r>", "<r>a</r>"},
        {"unknown markup", "<r><!ELEMENT r ANY>a</r>", "<r>a</r>"},
        {"end of CDATA in text", "<r>a]]>b > c<![CDATA[]]]]></r>", "<r>a]]&gt;b > c<![CDATA[]]]]></r>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const XmlRepair repair = repairXml(c.bytes, true);
        EXPECT_EQ(repair.text, QByteArray(c.repaired));
        // A repair is listed exactly when the bytes change. The comment and instruction after the
        // root make the one case that stays as it is.
        EXPECT_EQ(repair.repairs.isEmpty(), c.bytes == c.repaired);
        QDomDocument dom;
        // Parsed by Qt as well, with namespace processing, so an expected text that is itself not
        // well-formed cannot pass.
        EXPECT_TRUE(dom.setContent(repair.text, true)) << repair.text.toStdString();
    }
}

// Prefixes are bound on the root, once each, unless a declaration is in
// scope where they are used.
TEST(XmlRepair, UndeclaredPrefixes)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *repaired;
    };
    // The sibling case needs a binding on the root although dc is declared on a, as that scope
    // ends with the element. The xml prefix is bound by the namespace standard itself and needs no
    // declaration. Names inside CDATA and comments are text, not elements.
    const Case cases[] = {
        {"declared on an ancestor", "<r xmlns:dc=\"u\"><a><dc:x/></a></r>", nullptr},
        {"declared on the element itself", "<r><dc:x xmlns:dc=\"u\" dc:y=\"1\"/></r>", nullptr},
        {"xml prefix", "<r xml:lang=\"en\"><a xml:base=\"x\"/></r>", nullptr},
        {"declared in a sibling only", "<r><a xmlns:dc=\"u\"><dc:x/></a><dc:y/></r>",
            "<r xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><a xmlns:dc=\"u\"><dc:x/></a><dc:y/></r>"},
        {"on an attribute, twice", "<r><a media:x=\"1\"/><b media:y=\"2\"/></r>",
            "<r xmlns:media=\"http://search.yahoo.com/mrss/\"><a media:x=\"1\"/><b media:y=\"2\"/></r>"},
        {"on the root, unknown", "<foo:r/>", "<foo:r xmlns:foo=\"urn:x-rivora:undeclared:foo\"/>"},
        {"in markup sections ignored", "<r><![CDATA[<dc:x>]]><!-- <dc:y> --></r>", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const XmlRepair light = repairXml(c.bytes, false);
        const QByteArray expected = c.repaired ? QByteArray(c.repaired) : c.bytes;
        EXPECT_EQ(light.text, expected);
        EXPECT_EQ(light.repairs.isEmpty(), !c.repaired);
        EXPECT_EQ(repairXml(c.bytes, true).text, expected);
        if (!c.repaired) {
            // The same data pointer shows that the input was handed back without a copy.
            EXPECT_EQ(light.text.constData(), c.bytes.constData());
        }
    }
}

// A well-formed document reaches Qt as it is, and gives the same DOM.
TEST(XmlRepair, LeavesWellFormedDocumentsAlone)
{
    // Holds what a simple scan would trip over: markup inside an entity value, a "]>" in a comment
    // of the DTD, quotes of the other kind, and a CDATA section with a bare "&" and "<". The
    // &nbsp; is no damage for repairXml() either; prescanXml() is what turns it into a numeric
    // reference.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE r [<!ENTITY e \"<x>&amp;</x>\"><!-- ]> -->]>\n"
                           "<!-- before -->\n<?pi data?>\n"
                           "<r xmlns:a=\"urn:a\" v='1 &gt; 0' w=\"&#x41;&#66;\">\n"
                           "  text &amp; &e; &nbsp; &#233;<![CDATA[ <not> & markup ]]>\n"
                           "  <a:b c=\"'\" d='\"'/><e><f>1 &lt; 2</f></e>\n"
                           "</r>\n<!-- after -->\n";
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full" : "light");
        const XmlRepair repair = repairXml(xml, full);
        EXPECT_EQ(repair.text.constData(), xml.constData());
        EXPECT_TRUE(repair.repairs.isEmpty());
    }
    DocumentSource strict(xml, QString());
    DocumentSource recovered(xml, QString());
    recovered.setRecovery(true);
    // Indent -1 makes toString() add no white space, so the comparison sees the text between
    // elements as it was read.
    EXPECT_EQ(recovered.asDomDocument().toString(-1), strict.asDomDocument().toString(-1));
}

// HTML pages that recovery makes into XML are still no feed, and no
// well-formed document either.
TEST(XmlRepair, RepairedPagesStayMalformed)
{
    TestSupport::LogCapture log;
    const QByteArray page = "<html><head><link rel=alternate href=/feed><br></head><body><p>a<p>b</body></html>";
    DocumentSource source(page, QString());
    source.setRecovery(true);
    EXPECT_FALSE(parse(source));
    // A DOM exists, yet the error stays that of malformed input, while a page that was well-formed
    // from the start, as below, gets NoParserAccepted. Recovery thus does not change which of the
    // two errors a broken page reports.
    EXPECT_EQ(parserCollection()->lastError(), MalformedXml);
    EXPECT_FALSE(source.asDomDocument().isNull());

    DocumentSource xhtml(QByteArray("<html><body/></html>"), QString());
    xhtml.setRecovery(true);
    EXPECT_FALSE(parse(xhtml));
    EXPECT_EQ(parserCollection()->lastError(), NoParserAccepted);
}

// What recovery cannot mend keeps the strict parse's error.
TEST(XmlRepair, UnrepairableDocuments)
{
    // Bytes that do not start with markup are not taken for XML.
    const QByteArray cases[] = {
        "", "not xml at all", "{\"content_html\": \"<p>a & b</p>\"}", "<r>" + QByteArray("<a>").repeated(3000)};
    // The first three do not begin with markup. The last does, but it opens 3001 elements and
    // closes none, and still no DOM comes of it.
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        TestSupport::LogCapture log;
        DocumentSource source(bytes, QString());
        source.setRecovery(true);
        EXPECT_TRUE(source.asDomDocument().isNull());
        EXPECT_FALSE(source.parseError().isNull());
        EXPECT_TRUE(source.repairs().isEmpty());
        // One message for the document, although recovery was on: the failed repair adds none of
        // its own. The capture is made anew in each round, so the count starts over.
        EXPECT_EQ(log.messages().size(), 1);
    }
}

// The pass keeps no more open elements than the pre-scan lets through.
TEST(XmlRepair, StopsBeyondTheDepthLimit)
{
    // One element too many; left() below takes off the last start tag, three bytes, which leaves
    // exactly maximumDepth open and is accepted.
    const QByteArray deep = QByteArray("<a>").repeated(DocumentSource::maximumDepth + 1);
    EXPECT_TRUE(repairXml(deep, true).refused);
    EXPECT_FALSE(repairXml(deep.left(deep.size() - 3), true).refused);
    // The light pass reads on, prefixes after the deep part included.
    const XmlRepair light =
        repairXml("<r>" + deep + QByteArray("</a>").repeated(DocumentSource::maximumDepth + 1) + "<dc:x/></r>", false);
    // With the root around it this input is maximumDepth + 2 deep. The light pass does not refuse
    // it, and it has to follow the end tags back up to find dc:x and bind its prefix on the root.
    EXPECT_FALSE(light.refused);
    EXPECT_TRUE(light.text.startsWith("<r xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"));
}

// Beyond a hundred of a kind, the rest are not listed.
TEST(XmlRepair, RepairsListedPerKindAreBounded)
{
    DocumentSource source("<r>" + QByteArray("&").repeated(500) + QByteArray("<").repeated(3) + "</r>", QString());
    source.setRecovery(true);
    ASSERT_FALSE(source.asDomDocument().isNull());
    const QVector<DocumentSource::Repair> repairs = source.repairs();
    // The bound is for each kind on its own: 500 ampersands give maximumRepairsPerKind entries,
    // and the three less-than signs are still listed after them.
    ASSERT_EQ(repairs.size(), DocumentSource::maximumRepairsPerKind + 3);
    EXPECT_EQ(repairs.at(99).kind, DocumentSource::BareAmpersand);
    // The ampersands start at column 4, after the root's tag, so the hundredth stands at 3 + 100 =
    // 103 and the first less-than sign at 3 + 500 + 1 = 504.
    EXPECT_EQ(repairs.at(99).column, 103);
    EXPECT_EQ(repairs.at(100).kind, DocumentSource::BareLessThan);
    EXPECT_EQ(repairs.at(100).column, 504);
    // The list is bounded but the mending is not: all 500 ampersands are in the text.
    EXPECT_EQ(source.asDomDocument().documentElement().text(), QString(500, QLatin1Char('&')) + QStringLiteral("<<<"));
}

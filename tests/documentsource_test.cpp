/*
 * Checks how DocumentSource turns raw bytes into a DOM tree: sharing and hashing, the limits on
 * depth, attributes and entity expansion, the rewriting of entity references, the choice of
 * charset, and the error and repair reports. Most tests build a document in memory, ask for the
 * tree or a parsed feed, and compare it with the text expected. LogCapture takes the warnings, so
 * a test can count them or compare their wording. Two tests call prescanXml directly to see
 * whether the input buffer is passed on without a copy. Many cases run with recovery off and on,
 * since the bytes and the hash must stay the same either way.
 */
#include "documentsource.h"
#include "feed.h"
#include "item.h"
#include "parsercollection.h"
#include "testsupport.h"
#include "xml/xmlprescan_p.h"

#include <QDomDocument>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

QByteArray nested(int depth, const QByteArray &inner = QByteArray())
{
    return QByteArray("<a>").repeated(depth) + inner + QByteArray("</a>").repeated(depth);
}

// IgnoreHeader keeps the encoder from writing a byte-order mark, so each caller decides whether to
// put one in front. The codec must be one Qt knows, as the result is used at once.
QByteArray encoded(const char *codec, const QString &text)
{
    const QScopedPointer<QTextEncoder> encoder(QTextCodec::codecForName(codec)->makeEncoder(QTextCodec::IgnoreHeader));
    return encoder->fromUnicode(text);
}

} // namespace

// An empty source is not an error: the tree is null, yet nothing is logged.
TEST(DocumentSource, DefaultIsEmptyAndNeverParses)
{
    TestSupport::LogCapture log;
    const DocumentSource source;
    EXPECT_EQ(source.size(), 0);
    EXPECT_EQ(source.hash(), 0u);
    EXPECT_TRUE(source.asDomDocument().isNull());
    EXPECT_TRUE(source.url().isEmpty());
    EXPECT_TRUE(log.messages().isEmpty());
}

// One copy is made before the first parse and one assigned after it. QDomElement compares by node
// and not by content, so equality here means that all three hold the very same tree.
TEST(DocumentSource, CopiesShareOneParsedTree)
{
    const DocumentSource source(QByteArray("<root><child/></root>"), QStringLiteral("http://example.org/feed"));
    const DocumentSource before = source;
    const QDomElement root = source.asDomDocument().documentElement();
    DocumentSource after;
    after = source;

    EXPECT_EQ(root.tagName(), QStringLiteral("root"));
    EXPECT_EQ(before.asDomDocument().documentElement(), root);
    EXPECT_EQ(after.asDomDocument().documentElement(), root);
    EXPECT_EQ(after.url(), QStringLiteral("http://example.org/feed"));
    EXPECT_EQ(after.asByteArray(), QByteArray("<root><child/></root>"));
}

// The tree is asked for twice but one warning is logged, so a failed parse is remembered like a
// successful one. The input breaks off inside the tag on its third line, which is the line named.
TEST(DocumentSource, MalformedBytesWarnOnce)
{
    TestSupport::LogCapture log;
    const DocumentSource source(QByteArray("<?xml version=\"1.0\"?>\n<root>\n<child"), QString());
    EXPECT_TRUE(source.asDomDocument().isNull());
    EXPECT_TRUE(source.asDomDocument().isNull());
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.types().first(), QtWarningMsg);
    EXPECT_TRUE(log.messages().first().endsWith(QStringLiteral(" on line 3"))) << log.messages().first().toStdString();
}

// The hash starts at 5381 and for each byte multiplies by 33 and adds it: "a" gives 177670, "ab"
// 5863208 and "abc" 193485963. It stops at the first zero byte, so a leading one leaves 5381,
// while empty input gives 0.
TEST(DocumentSource, Hash)
{
    struct Case {
        QByteArray bytes;
        unsigned int hash;
    };
    const Case cases[] = {
        {QByteArray("abc"), 193485963u},
        {QByteArray(), 0u},
        {QByteArray("\0abc", 4), 5381u},
        {QByteArray("ab\0zz", 5), DocumentSource(QByteArray("ab"), QString()).hash()},
    };
    for (const Case &c : cases) {
        // Shown in hex, because some of the inputs hold zero bytes that would cut a plain string
        // short.
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(DocumentSource(c.bytes, QString()).hash(), c.hash);
    }
}

// Without namespace processing the tag name would keep its prefix and the local name would be
// null; the feed parsers rely on both parts.
TEST(DocumentSource, NamespaceProcessingIsOn)
{
    const DocumentSource source(QByteArray("<f:feed xmlns:f=\"urn:x\"><f:entry/></f:feed>"), QString());
    const QDomElement root = source.asDomDocument().documentElement();
    EXPECT_EQ(root.namespaceURI(), QStringLiteral("urn:x"));
    EXPECT_EQ(root.localName(), QStringLiteral("feed"));
    EXPECT_EQ(root.firstChildElement().localName(), QStringLiteral("entry"));
}

// The parser recurses once per level, so this input has to be stopped before it gets there.
// Exactly one message also shows that the parser did not add a complaint of its own.
TEST(DocumentSourceDepthLimit, RefusesDeepNestingBeforeParsing)
{
    TestSupport::LogCapture log;
    const DocumentSource source(nested(100000), QString());
    EXPECT_TRUE(source.asDomDocument().isNull());
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_EQ(log.messages().first(), QStringLiteral("elements nested deeper than 2048 levels on line 1"));
}

TEST(DocumentSourceDepthLimit, AcceptsUpToTheLimit)
{
    EXPECT_FALSE(DocumentSource(nested(500), QString()).asDomDocument().isNull());
    // The limit itself is still accepted; one level more is refused.
    EXPECT_FALSE(DocumentSource(nested(DocumentSource::maximumDepth), QString()).asDomDocument().isNull());
    TestSupport::LogCapture log;
    EXPECT_TRUE(DocumentSource(nested(DocumentSource::maximumDepth + 1), QString()).asDomDocument().isNull());
}

TEST(DocumentSourceDepthLimit, IgnoresTagsInsideMarkupSections)
{
    // 5000 tags are well past the limit of 2048, so counting even one of these sections as markup
    // would refuse the document. The last two inputs hold escaped tags in an attribute value and
    // empty siblings, which end where they start and must not add up.
    const QByteArray many = QByteArray("<a>").repeated(5000);
    const QByteArray inners[] = {
        "<![CDATA[" + many + "]]>",
        "<!--" + many + "-->",
        "<?pi " + many + "?>",
        "<b x=\"" + QByteArray("&lt;a&gt;").repeated(5000) + "\"/>",
        QByteArray("<b/>").repeated(5000),
    };
    for (const QByteArray &inner : inners) {
        SCOPED_TRACE(inner.left(12).toStdString());
        EXPECT_FALSE(DocumentSource(nested(10, inner), QString()).asDomDocument().isNull());
    }
}

TEST(DocumentSourceDepthLimit, MeasuresUtf16Documents)
{
    const QString text = QString::fromLatin1(nested(5000));
    QByteArray utf16("\xFF\xFE", 2);
    // size() counts units of sixteen bits, so the length in bytes is twice that.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    TestSupport::LogCapture log;
    EXPECT_TRUE(DocumentSource(utf16, QString()).asDomDocument().isNull());
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().startsWith(QStringLiteral("elements nested deeper")));
}

TEST(DocumentSourceAttributeLimit, RefusesElementsWithTooManyAttributes)
{
    auto element = [](int count) {
        QByteArray xml("<r>\n<e");
        for (int i = 0; i < count; ++i)
            xml += " a" + QByteArray::number(i) + "='v'";
        return xml + "/></r>";
    };
    // Exactly the maximum passes. The million below would take very long if it reached Qt's
    // pairwise check.
    EXPECT_FALSE(DocumentSource(element(DocumentSource::maximumAttributes), QString()).asDomDocument().isNull());
    TestSupport::LogCapture log;
    EXPECT_TRUE(DocumentSource(element(1000000), QString()).asDomDocument().isNull());
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral("element with more than 1024 attributes on line 2")));
}

TEST(DocumentSourceAttributeLimit, RefusalNamesTheLineOfTheTag)
{
    // Line breaks in text, comments, CDATA, processing instructions and
    // attribute values all count.
    QByteArray xml("<?xml version=\"1.0\"?>\n<r a=\"1\n2\">\n<!-- x\ny -->text\n<![CDATA[\n]]><?pi\n?>\n<e");
    // Runs up to and including the maximum, which makes one attribute too many.
    for (int i = 0; i <= DocumentSource::maximumAttributes; ++i)
        xml += " a" + QByteArray::number(i) + "='v'";
    xml += "/></r>";
    TestSupport::LogCapture log;
    EXPECT_TRUE(DocumentSource(xml, QString()).asDomDocument().isNull());
    EXPECT_EQ(log.messages(), QStringList(QStringLiteral("element with more than 1024 attributes on line 9")));
}

// Each expansion stays under Qt's own per-entity cap; only their sum is
// too large.
TEST(DocumentSourceEntityExpansion, RefusesReferencesAddingTooMuchText)
{
    auto document = [](const QByteArray &declarations, const QByteArray &body) {
        return "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n" + declarations + "\n]>\n<r>\n" + body + "</r>";
    };
    const QByteArray long4000 = "<!ENTITY a \"" + QByteArray(4000, 'x') + "\">";
    // Declared after the entity that names it: its length is known only at the first reference.
    const QByteArray forward =
        "<!ENTITY a \"" + QByteArray("&b;").repeated(10) + "\"><!ENTITY b '" + QByteArray(400, 'y') + "'>";
    struct Case {
        const char *name;
        QByteArray xml;
        // Number of characters the root's text must have; the refused cases leave it at 0 and do
        // not look at it.
        int textSize;
    };
    // What counts is the growth. 262 references of 4000 characters give 1048000, under the limit
    // of 1048576. The short entity puts one character in place of three, so two million references
    // add nothing, though their text alone is longer than the limit. The external entity has no
    // literal value to count.
    const Case accepted[] = {
        {"one long entity, 262 references", document(long4000, QByteArray("&a;").repeated(262)), 262 * 4000},
        {"in attribute values", document(long4000, "<e v='" + QByteArray("&a;").repeated(200) + "'/>"), 0},
        {"short entity, many references", document("<!ENTITY s \"s\">", QByteArray("&s;").repeated(2000000)), 2000000},
        {"forward reference", document(forward, QByteArray("&a;").repeated(200)), 200 * 4000},
        {"external entity counts nothing", document("<!ENTITY x SYSTEM \"x.txt\">", QByteArray("&x;").repeated(1000)),
            0},
    };
    for (const Case &c : accepted) {
        SCOPED_TRACE(c.name);
        const QDomDocument dom = DocumentSource(c.xml, QString()).asDomDocument();
        ASSERT_FALSE(dom.isNull());
        // Trimmed because the root's text begins with the line feed before the body.
        EXPECT_EQ(dom.documentElement().text().trimmed().size(), c.textSize);
    }

    // One reference more than above gives 1052000 characters and crosses the limit. In the forward
    // case each reference stands for ten times 400 characters, so 300 of them make 1200000. The
    // cycle has no finite length, and must end in the same refusal and not in an endless
    // expansion.
    const Case refused[] = {
        {"one long entity, 263 references", document(long4000, QByteArray("&a;").repeated(263)), 0},
        {"in attribute values", document(long4000, "<e v='" + QByteArray("&a;").repeated(300) + "'/>"), 0},
        {"forward reference", document(forward, QByteArray("&a;").repeated(300)), 0},
        {"cycle", document("<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">", "&a;"), 0},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        EXPECT_TRUE(DocumentSource(c.xml, QString()).asDomDocument().isNull());
        EXPECT_EQ(log.messages(),
            QStringList(QStringLiteral("entity references expanding by more than 1048576 characters on line 6")));
    }
}

// Qt's DOM drops references to entities nobody declared; they reach it
// rewritten instead.
TEST(DocumentSourceEntities, UndeclaredReferencesKeepTheirCharacters)
{
    struct Case {
        const char *name;
        QByteArray xml;
        QString text;
        // Value expected for the attribute a of the root; null means the case does not check it.
        QString attribute;
    };
    // The cases cover references that must change and those that must not. In the declared one the
    // entity's own value wins over the HTML character, and the "]" inside its quoted value must
    // not be taken for the end of the internal subset.
    const Case cases[] = {
        {"html names in text", "<r>a&nbsp;b&hellip;c&rsquo;d&mdash;&eacute;</r>",
            QStringLiteral("a\u00a0b\u2026c\u2019d\u2014\u00e9"), QString()},
        {"html name in attribute", "<r a=\"x&nbsp;y\">t</r>", QStringLiteral("t"), QStringLiteral("x\u00a0y")},
        {"two code points", "<r>&NotEqualTilde;</r>", QStringLiteral("\u2242\u0338"), QString()},
        {"unknown name kept as text", "<r a='&foo;'>&foo;</r>", QStringLiteral("&foo;"), QStringLiteral("&foo;")},
        {"cdata untouched", "<r><![CDATA[&nbsp;]]></r>", QStringLiteral("&nbsp;"), QString()},
        {"predefined and numeric untouched", "<r>&amp;&lt;&#233;&#xE9;</r>", QStringLiteral("&<\u00e9\u00e9"),
            QString()},
        {"declared entity wins", "<!DOCTYPE r [<!ENTITY nbsp \"[space]\">]><r>&nbsp;</r>", QStringLiteral("[space]"),
            QString()},
        {"comment untouched", "<r><!-- &nbsp; -->x</r>", QStringLiteral("x"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentSource source(c.xml, QString());
        const QDomElement root = source.asDomDocument().documentElement();
        ASSERT_FALSE(root.isNull());
        EXPECT_EQ(root.text(), c.text);
        if (!c.attribute.isNull()) {
            EXPECT_EQ(root.attribute(QStringLiteral("a")), c.attribute);
        }
        // The rewriting concerns only what the parser is given: the source still returns the bytes
        // it was built from and hashes as before.
        EXPECT_EQ(source.asByteArray(), c.xml);
        EXPECT_EQ(source.hash(), DocumentSource(c.xml, QString()).hash());
    }
}

// Qt keeps only the low sixteen bits of a reference above U+FFFF; each form
// must read as the character written as UTF-8 does, in text and attribute
// values, in UTF-8 and UTF-16 documents, with recovery on or off. The
// pre-scan's table has the references left as they are.
TEST(DocumentSourceEntities, ReferencesAboveTheBasicPlane)
{
    // Cut to sixteen bits, 0x1F605 would read as U+F605 and 0x10000 as U+0000. The table has hex
    // in both cases, leading zeros, decimal, the first character above U+FFFF and the last code
    // point, 1114111. The two named ones stand for characters above U+FFFF as well.
    const struct {
        const char *reference;
        char32_t character;
    } cases[] = {
        {"&#x1F605;", 0x1F605},
        {"&#x1f605;", 0x1F605},
        {"&#x0001F605;", 0x1F605},
        {"&#128517;", 0x1F605},
        {"&#x10000;", 0x10000},
        {"&#1114111;", 0x10FFFF},
        {"&#x1D538;", 0x1D538},
        {"&Afr;", 0x1D504},
        {"&bopf;", 0x1D553},
    };
    // Returns the root's text and both attribute values, so that one comparison covers all three
    // places. The list of repairs must be empty even with recovery on: rewriting a valid reference
    // is not a repair.
    const auto read = [](const QByteArray &bytes, bool recovery) {
        DocumentSource source(bytes, QString());
        source.setRecovery(recovery);
        const QDomElement root = source.asDomDocument().documentElement();
        EXPECT_TRUE(source.repairs().isEmpty());
        return QStringList{root.text(), root.attribute(QStringLiteral("a")), root.attribute(QStringLiteral("b"))};
    };
    // The reference stands between other characters, at the end of the text and as a whole
    // attribute value; arg() fills every %1 at once.
    const QString document = QStringLiteral("<r a=\"x%1y\" b='%1'>x%1y%1</r>");
    for (const auto &c : cases) {
        const QString character = QString::fromUcs4(&c.character, 1);
        const QString expected = QStringLiteral("x%1y%1").arg(character);
        const QString byReference = document.arg(QLatin1String(c.reference));
        for (const bool recovery : {false, true}) {
            SCOPED_TRACE(std::string(c.reference) + (recovery ? ", recovery" : ""));
            // The character written directly in UTF-8 is the yardstick. It is checked against the
            // expected text first, then each form with a reference is compared with it.
            const QStringList asUtf8 = read(document.arg(character).toUtf8(), recovery);
            EXPECT_EQ(asUtf8, QStringList({expected, QStringLiteral("x%1y").arg(character), character}));
            EXPECT_EQ(read(byReference.toUtf8(), recovery), asUtf8);
            // Without recovery a wide document keeps every named reference
            // from Qt as it is, which drops them all.
            if (recovery || c.reference[1] == '#') {
                EXPECT_EQ(read("\xFF\xFE" + encoded("UTF-16LE", byReference), recovery), asUtf8);
                // The same wide document once more with a declaration, since the encoding may be
                // known from the mark alone or from both.
                const QString declared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + byReference;
                EXPECT_EQ(read("\xFF\xFE" + encoded("UTF-16LE", declared), recovery), asUtf8);
            }
        }
    }
}

// Rewriting applies to complete references only. "&T" has no semicolon before the next tag, so it
// is left for the parser to refuse.
TEST(DocumentSourceEntities, BareAmpersandStaysMalformed)
{
    TestSupport::LogCapture log;
    EXPECT_TRUE(DocumentSource(QByteArray("<r>AT&T</r>"), QString()).asDomDocument().isNull());
}

TEST(DocumentSourceEntities, DocumentsWithoutReferencesAreNotCopied)
{
    const QByteArray xml("<r>&amp; &#160; plain</r>");
    const XmlPrescan prescan = prescanXml(xml, DocumentSource::maximumDepth, DocumentSource::maximumAttributes);
    EXPECT_TRUE(prescan.refusal.isNull());
    // Equal addresses prove that the buffer is shared, which equal contents would not. Neither the
    // predefined reference nor the numeric one, which is below U+10000, needs rewriting.
    EXPECT_EQ(prescan.bytes.constData(), xml.constData());
}

// Numeric references are ASCII; documents in wide encodings reach Qt as
// they are.
TEST(DocumentSourceEntities, WideEncodingsAreLeftAlone)
{
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<r>a&nbsp;b&amp;c\u00E9</r>");
    const struct {
        const char *codec;
        // Byte-order mark to put in front. The empty one makes the pre-scan recognise UTF-16 from
        // the zero byte next to the first "<"; the UTF-32 mark needs its length given because it
        // holds zero bytes.
        QByteArray bom;
    } encodings[] = {
        {"UTF-16LE", QByteArray("\xFF\xFE")},
        {"UTF-16BE", QByteArray("\xFE\xFF")},
        {"UTF-16LE", QByteArray()},
        {"UTF-32LE", QByteArray("\xFF\xFE\x00\x00", 4)},
    };
    for (const auto &encoding : encodings) {
        SCOPED_TRACE(encoding.codec + encoding.bom.toHex().toStdString());
        const QScopedPointer<QTextEncoder> encoder(
            QTextCodec::codecForName(encoding.codec)->makeEncoder(QTextCodec::IgnoreHeader));
        // The declaration names the encoding without its byte order: the first six characters of
        // "UTF-16LE" are "UTF-16".
        const QString declared = QString::fromLatin1(encoding.codec).left(6);
        const QByteArray bytes = encoding.bom + encoder->fromUnicode(text.arg(declared));
        const XmlPrescan prescan = prescanXml(bytes, DocumentSource::maximumDepth, DocumentSource::maximumAttributes);
        EXPECT_TRUE(prescan.refusal.isNull());
        // The document holds an undeclared nbsp reference, so an unchanged address shows that it
        // was left in place and not replaced.
        EXPECT_EQ(prescan.bytes.constData(), bytes.constData());
    }
}

TEST(DocumentSourceEntities, FeedTitlesKeepTheirCharacters)
{
    // Goes through parse() and the feed's items, so the titles are checked as a caller of the
    // library sees them, after the handling of markup in titles.
    const FeedPtr feed =
        parse(DocumentSource(TestSupport::fixture(QStringLiteral("rss2/fixtures/html_entity_titles.xml")),
            QStringLiteral("http://example.org/feed")));
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->title(), QStringLiteral("Caf\u00e9 news"));
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->title(), QStringLiteral("a\u00a0b\u2026c\u2019d\u2014e"));
    // "&foo;" reads as written, so the titles count as markup and pass unescaped.
    EXPECT_EQ(items[1]->title(), QStringLiteral("Tom & Jerry &foo;"));
}

namespace {

// Puts the title's bytes in as they are, whatever their encoding. The declaration comes first
// because XML allows it only at the very start; an empty one gives a document without it.
QByteArray rssWithTitle(const QByteArray &declaration, const QByteArray &title)
{
    return declaration + "<rss version=\"2.0\"><channel><title>" + title + "</title></channel></rss>";
}

} // namespace

// A byte-order mark beats the hint, the hint beats the declaration, and the
// hint applies whether recovery is on or off.
TEST(DocumentSourceCharset, MarkThenHintThenDeclaration)
{
    const QByteArray latin1Declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const QByteArray utf8Declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QString cafe = QStringLiteral("Caf\u00e9");
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray hint;
        QString title;
    };
    // The character é is the byte E9 in Latin-1 and windows-1252 and the pair C3 A9 in UTF-8, so a
    // title read in the wrong charset cannot come out as expected. Where a mark is present the
    // hint is wrong on purpose. The last case has UTF-16 bytes whose declaration says ISO-8859-1,
    // and only the hint reads them.
    const Case cases[] = {
        {"hint names the charset of bytes without a declaration", rssWithTitle("", "Caf\xe9"), "ISO-8859-1", cafe},
        {"hint in any case and quoted", rssWithTitle("", "Caf\xe9"), "\"iso-8859-1\"", cafe},
        {"hint beats the declaration", rssWithTitle(latin1Declared, "Caf\xc3\xa9"), "utf-8", cafe},
        {"hint beats a UTF-8 declaration", rssWithTitle(utf8Declared, "Caf\xe9"), "windows-1252", cafe},
        {"hint agreeing with the declaration", rssWithTitle(latin1Declared, "Caf\xe9"), "latin1", cafe},
        {"UTF-8 mark beats the hint", "\xef\xbb\xbf" + rssWithTitle("", "Caf\xc3\xa9"), "ISO-8859-1", cafe},
        {"UTF-16 mark beats the hint",
            "\xff\xfe" + encoded("UTF-16LE", QString::fromLatin1(rssWithTitle("", "Caf\xe9"))), "ISO-8859-1", cafe},
        {"unknown hint leaves the declaration", rssWithTitle(latin1Declared, "Caf\xe9"), "x-no-such-charset", cafe},
        {"empty hint", rssWithTitle(latin1Declared, "Caf\xe9"), "", cafe},
        {"hint naming UTF-16 for bytes without a mark",
            encoded("UTF-16BE", QString::fromLatin1(rssWithTitle(latin1Declared, "Caf\xe9"))), "UTF-16BE", cafe},
    };
    for (const Case &c : cases) {
        for (const bool recovery : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (recovery ? ", recovery" : ""));
            DocumentSource source(c.bytes, QString());
            source.setCharsetHint(c.hint);
            source.setRecovery(recovery);
            // The hint is returned as it was set, quotes and letter case included, though it is
            // understood without them.
            EXPECT_EQ(source.charsetHint(), c.hint);
            EXPECT_EQ(source.recovery(), recovery);
            const FeedPtr feed = parse(source);
            ASSERT_TRUE(feed);
            EXPECT_EQ(feed->title(), c.title);
            EXPECT_TRUE(source.parseError().isNull());
            // Reading by a hint is not a repair, even when it overrules the declaration, and so
            // nothing is reported with recovery on.
            EXPECT_TRUE(source.repairs().isEmpty());
            EXPECT_EQ(source.asByteArray(), c.bytes);
            EXPECT_EQ(source.hash(), DocumentSource(c.bytes, QString()).hash());
        }
    }
}

// What the bytes give without a hint: today's outcome without recovery, the
// characters meant with it.
TEST(DocumentSourceCharset, WithoutHint)
{
    const QByteArray latin1Declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    const QByteArray windows1252Declared = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
    const QByteArray utf8Declared = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The title is given twice, for recovery off and on. The repairs are those of the second run,
    // since the strict one must not report any; a null strict title goes with a document that is
    // refused.
    struct Case {
        const char *name;
        QByteArray bytes;
        ErrorCode strictOutcome;
        QString strictTitle;
        QString recoveredTitle;
        QVector<DocumentSource::RepairKind> repairs;
    };
    // Read as UTF-8, each stray byte becomes U+FFFD; recovery reads it as windows-1252, where 93
    // and 94 are curly quotes and 96 is a dash. Each such byte is one repair, while the valid pair
    // C3 A9 beside them stays é. A wrong declaration over valid UTF-8 is one repair for the whole
    // document. In the Shift_JIS bytes, 7B is plain ASCII "{", so three of the four are repaired.
    const Case cases[] = {
        {"Latin-1 bytes read as UTF-8", rssWithTitle("", "Caf\xe9 cr\xe8me"), Success,
            QStringLiteral("Caf\ufffd cr\ufffdme"), QStringLiteral("Caf\u00e9 cr\u00e8me"),
            {DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes}},
        {"windows-1252 quotes and dash in declared UTF-8",
            rssWithTitle("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "\x93q\x94 \x96 \xc3\xa9"), Success,
            QStringLiteral("\ufffdq\ufffd \ufffd \u00e9"), QStringLiteral("\u201cq\u201d \u2013 \u00e9"),
            {DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes}},
        {"UTF-16BE declared, no mark",
            encoded("UTF-16BE",
                QString::fromLatin1(rssWithTitle("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", "Caf\xe9"))),
            MalformedXml, QString(), QStringLiteral("Caf\u00e9"), {}},
        {"UTF-32BE declared, no mark",
            encoded("UTF-32BE",
                QString::fromLatin1(rssWithTitle("<?xml version=\"1.0\" encoding=\"UTF-32\"?>", "Caf\xe9"))),
            MalformedXml, QString(), QStringLiteral("Caf\u00e9"), {}},
        {"valid UTF-8", rssWithTitle("", "Caf\xc3\xa9"), Success, QStringLiteral("Caf\u00e9"),
            QStringLiteral("Caf\u00e9"), {}},
        {"UTF-8 declared windows-1252", rssWithTitle(windows1252Declared, "\xe2\x80\x9cq\xe2\x80\x9d"), Success,
            QStringLiteral("\u00e2\u20ac\u0153q\u00e2\u20ac\u009d"), QStringLiteral("\u201cq\u201d"),
            {DocumentSource::MisdeclaredUtf8}},
        // Every byte is valid ISO-8859-1: only UTF-8 with a character of
        // more than one byte counts as misdeclared.
        {"Latin-1 declared Latin-1", rssWithTitle(latin1Declared, "Caf\xe9"), Success, QStringLiteral("Caf\u00e9"),
            QStringLiteral("Caf\u00e9"), {}},
        {"ASCII declared Latin-1", rssWithTitle(latin1Declared, "Cafe"), Success, QStringLiteral("Cafe"),
            QStringLiteral("Cafe"), {}},
        {"Latin-1 declared, not all UTF-8", rssWithTitle(latin1Declared, "\xc3\xa9 \xe9"), Success,
            QStringLiteral("\u00c3\u00a9 \u00e9"), QStringLiteral("\u00c3\u00a9 \u00e9"), {}},
        // Bytes not valid in their declared encoding are read as
        // windows-1252 all the same, and so are bytes the detector names no
        // legacy encoding for.
        {"Shift_JIS declared UTF-8", rssWithTitle(utf8Declared, "\x93\xfa\x96\x7b"), Success,
            QStringLiteral("\ufffd\ufffd\ufffd{"), QStringLiteral("\u201c\u00fa\u2013{"),
            {DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes}},
        {"Shift_JIS too short to tell", rssWithTitle("", "\x93\xfa\x96\x7b"), Success,
            QStringLiteral("\ufffd\ufffd\ufffd{"), QStringLiteral("\u201c\u00fa\u2013{"),
            {DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes, DocumentSource::MislabelledBytes}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        const DocumentSource strict(c.bytes, QString());
        const FeedPtr strictFeed = parse(strict);
        // The error belongs to the parser collection and not to the document, so it is read before
        // the second parse below replaces it.
        EXPECT_EQ(parserCollection()->lastError(), c.strictOutcome);
        // A refused document gives no feed, and the null title then stands for it.
        EXPECT_EQ(strictFeed ? strictFeed->title() : QString(), c.strictTitle);
        EXPECT_TRUE(strict.repairs().isEmpty());

        DocumentSource recovered(c.bytes, QString());
        recovered.setRecovery(true);
        const FeedPtr feed = parse(recovered);
        ASSERT_TRUE(feed);
        EXPECT_EQ(feed->title(), c.recoveredTitle);
        QVector<DocumentSource::RepairKind> kinds;
        for (const DocumentSource::Repair &repair : recovered.repairs())
            kinds.append(repair.kind);
        // Compares the number and order of the repairs as well as their kinds.
        EXPECT_EQ(kinds, c.repairs);
        EXPECT_EQ(recovered.asByteArray(), c.bytes);
    }
}

TEST(DocumentSourceDiagnostics, ParseErrorNamesReasonLineAndColumn)
{
    TestSupport::LogCapture log;
    struct Case {
        const char *name;
        QByteArray bytes;
        QString reason;
        int line;
        int column;
    };
    const Case cases[] = {
        {"bare ampersand", "<rss>\n  <a>\xc3\xa9\xc3\xa9&x</a></rss>",
            QStringLiteral("error occurred while parsing reference"), 2, 10},
        {"too deep", "<r>\n  " + nested(DocumentSource::maximumDepth),
            QStringLiteral("elements nested deeper than 2048 levels"), 2, 3 + 3 * (DocumentSource::maximumDepth - 1)},
        {"well-formed", "<rss/>", QString(), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentSource source(c.bytes, QString());
        const DocumentSource::ParseError error = source.parseError();
        EXPECT_STR(error.reason, c.reason);
        EXPECT_EQ(error.isNull(), c.reason.isNull());
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.column, c.column);
    }
    EXPECT_EQ(DocumentSource().parseError().isNull(), true);
    EXPECT_TRUE(DocumentSource().repairs().isEmpty());
}

// The settings are facts about how to read the bytes: a change reparses.
TEST(DocumentSourceDiagnostics, ChangingTheHintReparses)
{
    DocumentSource source(rssWithTitle("", "Caf\xe9"), QString());
    const DocumentSource copy = source;
    EXPECT_EQ(copy.asDomDocument().documentElement().text(), QStringLiteral("Caf\ufffd"));
    source.setCharsetHint("ISO-8859-1");
    EXPECT_EQ(copy.asDomDocument().documentElement().text(), QStringLiteral("Caf\u00e9"));
    // Changing a setting on an empty source must not start a parse of nothing, which would log a
    // warning.
    DocumentSource empty;
    empty.setRecovery(true);
    TestSupport::LogCapture log;
    EXPECT_TRUE(empty.asDomDocument().isNull());
    EXPECT_TRUE(log.messages().isEmpty());
}

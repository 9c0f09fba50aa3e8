/*
 * Checks the Atom parser from recognising a source to the typed document it returns. Acceptance
 * looks at the root's namespace, while parsing also needs a usable root and otherwise returns an
 * invalid feed document. Atom 0.3 input is converted into a separate tree with Atom 1.0 names, so
 * the tests read it through the same views as Atom 1.0 and also check that the source's own tree
 * is untouched. The remaining cases cover what the conversion renames, what it keeps and how it
 * copes with deep nesting.
 */
#include "atom/parser.h"

#include "atom/entrydocument.h"
#include "atom/feeddocument.h"
#include "constants.h"
#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

DocumentSource sourceOf(const QByteArray &xml)
{
    return DocumentSource(xml, QStringLiteral("http://example.org/feed"));
}

// The cast gives a null pointer if the parser returned another document kind, so callers assert
// the result before using it. An invalid feed document passes that assertion and has to be caught
// with isValid().
QSharedPointer<Atom::FeedDocument> parseFeed(const QByteArray &xml)
{
    return Atom::Parser().parse(sourceOf(xml)).dynamicCast<Atom::FeedDocument>();
}

TEST(AtomParser, FormatName)
{
    EXPECT_EQ(Atom::Parser().format(), QStringLiteral("atom"));
}

TEST(AtomParser, AcceptsByRootNamespaceOnly)
{
    // The element name, the prefix and the version play no part here: even "anything" in the Atom
    // 0.3 namespace is accepted. The namespace is compared exactly, so "2005/atom" in lower case
    // fails, as does a document that is cut off before its closing tag.
    const struct {
        const char *xml;
        bool accepted;
    } cases[] = {
        {"<feed xmlns='http://www.w3.org/2005/Atom'/>", true},
        {"<entry xmlns='http://www.w3.org/2005/Atom'/>", true},
        {"<a:feed xmlns:a='http://www.w3.org/2005/Atom'/>", true},
        {"<anything xmlns='http://purl.org/atom/ns#'/>", true},
        {"<feed/>", false},
        {"<feed xmlns='http://www.w3.org/2005/atom'/>", false},
        {"<rss version='2.0'><channel/></rss>", false},
        {"<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#' xmlns='http://purl.org/rss/1.0/'/>", false},
        {"<feed xmlns='http://www.w3.org/2005/Atom'>", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml);
        TestSupport::LogCapture quiet;
        EXPECT_EQ(Atom::Parser().accept(sourceOf(c.xml)), c.accepted);
    }
    EXPECT_FALSE(Atom::Parser().accept(DocumentSource()));
}

TEST(AtomParser, ReturnsTheDocumentKindOfTheRoot)
{
    // The name of the root decides between the two document classes, which callers tell apart with
    // a dynamic cast.
    const SpecificDocumentPtr feed = Atom::Parser().parse(sourceOf("<feed xmlns='http://www.w3.org/2005/Atom'/>"));
    ASSERT_TRUE(feed.dynamicCast<Atom::FeedDocument>());
    EXPECT_TRUE(feed->isValid());

    const SpecificDocumentPtr entry =
        Atom::Parser().parse(sourceOf("<entry xmlns='http://www.w3.org/2005/Atom'><id>e</id></entry>"));
    const auto entryDocument = entry.dynamicCast<Atom::EntryDocument>();
    ASSERT_TRUE(entryDocument);
    EXPECT_TRUE(entryDocument->isValid());
    EXPECT_EQ(entryDocument->entry().id(), QStringLiteral("e"));
    EXPECT_FALSE(entry.dynamicCast<Atom::FeedDocument>());
}

TEST(AtomParser, UnusableDocumentsGiveAnInvalidFeedDocument)
{
    // Acceptance is no promise that parsing works: a prefixed root such as "a:feed" is accepted in
    // the test above, yet gives an invalid document here. The Atom 0.3 namespace needs a feed root
    // with the version exactly "0.3", so a missing version, "0.3.1" and an entry root all fail.
    const char *cases[] = {
        "<a:feed xmlns:a='http://www.w3.org/2005/Atom'/>",
        "<a:entry xmlns:a='http://www.w3.org/2005/Atom'/>",
        "<other xmlns='http://www.w3.org/2005/Atom'/>",
        "<feed xmlns='http://purl.org/atom/ns#'><title>no version</title></feed>",
        "<feed xmlns='http://purl.org/atom/ns#' version='0.3.1'/>",
        "<entry xmlns='http://purl.org/atom/ns#' version='0.3'/>",
        "<feed version='0.3'/>",
        "not xml at all",
    };
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        TestSupport::LogCapture quiet;
        const SpecificDocumentPtr document = Atom::Parser().parse(sourceOf(xml));
        // Failure is reported by a document that is not valid, never by a null pointer, so callers
        // have to ask isValid().
        ASSERT_TRUE(document);
        ASSERT_TRUE(document.dynamicCast<Atom::FeedDocument>());
        EXPECT_FALSE(document->isValid());
    }
}

TEST(AtomParser, ProcessingInstructionNamedLikeTheRootDoesNotHideIt)
{
    // The DOM names a processing instruction by its target, so this document has two top-level
    // nodes called "feed". Finding the root by node name alone could stop at the first, which is
    // not an element.
    const auto feed = parseFeed("<?feed x?><feed xmlns='http://www.w3.org/2005/Atom'><id>f</id></feed>");
    ASSERT_TRUE(feed);
    EXPECT_TRUE(feed->isValid());
    EXPECT_EQ(feed->id(), QStringLiteral("f"));
}

TEST(AtomParser, Atom03IsReadThroughAtom1Names)
{
    const DocumentSource source = sourceOf(TestSupport::fixture("atom/fixtures/atom03_feed.xml"));
    const auto feed = Atom::Parser().parse(source).dynamicCast<Atom::FeedDocument>();
    ASSERT_TRUE(feed);
    ASSERT_TRUE(feed->isValid());
    EXPECT_EQ(feed->element().namespaceURI(), Atom::atom1Namespace());
    // The source's own tree is left as it was.
    EXPECT_EQ(source.asDomDocument().documentElement().namespaceURI(), Atom::atom0_3Namespace());

    EXPECT_EQ(feed->title(), QStringLiteral("Old &amp; plain"));
    EXPECT_EQ(feed->subtitle(), QStringLiteral("<em>Still</em> here"));
    EXPECT_EQ(feed->rights(),
        QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\">(c) "
                       "<b xmlns=\"http://www.w3.org/1999/xhtml\">2004</b>\n </div>"));
    // This is 2004-07-01 12:00 UTC in seconds since the epoch. The first entry below is published
    // a day earlier at 12:00 and updated on 1 July at 09:30.
    EXPECT_EQ(feed->updated(), 1088683200u);
    EXPECT_EQ(feed->xmlLang(), QStringLiteral("en-US"));
    EXPECT_EQ(feed->generator().name(), QStringLiteral("Old Gen"));
    // The generator's address is available through the Atom 1.0 getter, and the old "url"
    // attribute can still be read beside it.
    EXPECT_EQ(feed->generator().uri(), QStringLiteral("http://example.org/gen"));
    EXPECT_EQ(feed->generator().attribute(QStringLiteral("url")), QStringLiteral("http://example.org/gen"));
    ASSERT_EQ(feed->authors().size(), 1);
    EXPECT_EQ(feed->authors()[0].uri(), QStringLiteral("http://example.org/eve"));
    EXPECT_EQ(feed->authors()[0].email(), QStringLiteral("eve@example.org"));

    const QList<Atom::Entry> entries = feed->entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].published(), 1088596800u);
    EXPECT_EQ(entries[0].updated(), 1088674200u);
    EXPECT_EQ(entries[0].title(), QStringLiteral("<b>Bold</b> entry"));
    EXPECT_EQ(entries[0].summary(), QStringLiteral("Plain &lt;summary&gt;"));
    // Content keeps its media type and mode; the content view reads the type.
    EXPECT_EQ(entries[0].content().type(), QStringLiteral("text/html"));
    EXPECT_EQ(entries[0].content().attribute(QStringLiteral("mode")), QStringLiteral("escaped"));
    EXPECT_EQ(entries[0].content().asString(), QStringLiteral("<p>Escaped body</p>"));
    EXPECT_EQ(entries[1].title(), QStringLiteral("Second &lt;one&gt;"));
    EXPECT_EQ(entries[1].published(), 1088510400u);
    EXPECT_TRUE(entries[1].content().isXML());
}

TEST(AtomParser, Atom03ElementsOutsideTheMapKeepTheirNames)
{
    const auto feed = parseFeed(TestSupport::fixture("atom/fixtures/atom03_feed.xml"));
    ASSERT_TRUE(feed);
    const QList<QDomElement> unhandled = feed->unhandledElements();
    // The conversion changes the namespace of each Atom 0.3 element but renames just those with a
    // mapped name. "info" therefore arrives in the Atom 1.0 namespace under its old name, and no
    // Atom 1.0 getter claims it.
    ASSERT_EQ(unhandled.size(), 2);
    EXPECT_EQ(unhandled[0].namespaceURI(), Atom::atom1Namespace());
    EXPECT_EQ(unhandled[0].localName(), QStringLiteral("info"));
    // Other namespaces keep namespace and local name but lose the prefix.
    EXPECT_EQ(unhandled[1].namespaceURI(), dublinCoreNamespace());
    EXPECT_EQ(unhandled[1].localName(), QStringLiteral("subject"));
    EXPECT_STR(unhandled[1].prefix(), QStringLiteral(""));
    EXPECT_EQ(unhandled[1].text(), QStringLiteral("history"));

    const QList<QDomElement> entryUnhandled = feed->entries()[0].unhandledElements();
    // The same holds one level down, where "created" is left over in the entry.
    ASSERT_EQ(entryUnhandled.size(), 1);
    EXPECT_EQ(entryUnhandled[0].namespaceURI(), Atom::atom1Namespace());
    EXPECT_EQ(entryUnhandled[0].localName(), QStringLiteral("created"));
}

TEST(AtomParser, Atom03TextConstructTypesAreRewritten)
{
    // The title reads as "a <b> &amp;" once the XML is parsed. As text it is escaped again, giving
    // "a &lt;b&gt; &amp;amp;", while as HTML it is passed on as it stands. The type alone picks
    // the row's outcome, so "html" without a mode works like "text/html" with one. Matching is
    // case-sensitive, and "TEXT/HTML" falls back to text, as does a type like "image/png".
    const struct {
        const char *attributes;
        const char *type;
        QString title;
    } cases[] = {
        {"", "text", QStringLiteral("a &lt;b&gt; &amp;amp;")},
        {"type='text/plain' mode='escaped'", "text", QStringLiteral("a &lt;b&gt; &amp;amp;")},
        {"type='text/html' mode='escaped'", "html", QStringLiteral("a <b> &amp;")},
        {"type='html'", "html", QStringLiteral("a <b> &amp;")},
        {"type='TEXT/HTML'", "text", QStringLiteral("a &lt;b&gt; &amp;amp;")},
        {"type='image/png' mode='base64'", "text", QStringLiteral("a &lt;b&gt; &amp;amp;")},
        // Serialised: the DOM writer escapes "<" and "&" but not ">".
        {"type='application/xhtml+xml' mode='xml'", "xhtml", QStringLiteral("a &lt;b> &amp;amp;")},
        {"type='text/xml'", "xhtml", QStringLiteral("a &lt;b> &amp;amp;")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attributes);
        const auto feed = parseFeed(QByteArray("<feed version='0.3' xmlns='http://purl.org/atom/ns#'><title ")
            + c.attributes + ">a &lt;b&gt; &amp;amp;</title></feed>");
        ASSERT_TRUE(feed);
        // The rewritten attribute is checked in the converted tree as well as through the getter,
        // because a correct title alone would not prove that the type was replaced.
        const QDomElement title = feed->firstElementByTagNameNS(Atom::atom1Namespace(), QStringLiteral("title"));
        EXPECT_EQ(title.attribute(QStringLiteral("type")), QString::fromLatin1(c.type));
        EXPECT_EQ(feed->title(), c.title);
    }
}

TEST(AtomParser, Atom03XhtmlTitleIsSerialised)
{
    const auto feed = parseFeed("<feed version='0.3' xmlns='http://purl.org/atom/ns#'>"
                                "<title type='application/xhtml+xml' mode='xml'>"
                                "<div xmlns='http://www.w3.org/1999/xhtml'>A <b>b</b></div></title></feed>");
    ASSERT_TRUE(feed);
    // The writer repeats the namespace on the nested element and puts a line break and a blank
    // before the closing tag. Both come from serialising the DOM, not from the input.
    EXPECT_EQ(feed->title(),
        QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\">A "
                       "<b xmlns=\"http://www.w3.org/1999/xhtml\">b</b>\n </div>"));
}

TEST(AtomParser, Atom03KeepsNodesAndAttributesAsWritten)
{
    const auto feed = parseFeed(
        "<?xml version='1.0'?><!DOCTYPE feed><?keep me?><!-- before -->"
        "<feed version='0.3' xmlns='http://purl.org/atom/ns#' xmlns:x='urn:x' xml:base='http://example.org/b/'>"
        "<summary><![CDATA[x &amp; <y>]]></summary><!-- inside --><?pi data?>"
        "<link href='rel.html' x:flag='1'/><x:item x:a='v' plain='p'><modified>renamed too</modified></x:item>"
        "<title xmlns='http://www.w3.org/2005/Atom' type='text/html'>&lt;i&gt;1.0&lt;/i&gt;</title>"
        "<generator xmlns='http://www.w3.org/2005/Atom' url='http://gen/'>g</generator>"
        "</feed>");
    ASSERT_TRUE(feed);
    const QDomDocument document = feed->element().ownerDocument();
    // The doctype has to be asked for separately, since it is not among the child nodes listed
    // below. The XML declaration is: it shows up there as a node named "xml".
    EXPECT_EQ(document.doctype().name(), QStringLiteral("feed"));
    QStringList topLevel;
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
        topLevel.append(node.nodeName());
    EXPECT_EQ(topLevel,
        (QStringList{
            QStringLiteral("xml"), QStringLiteral("keep"), QStringLiteral("#comment"), QStringLiteral("feed")}));

    const QDomElement root = feed->element();
    EXPECT_EQ(root.attribute(QStringLiteral("version")), QStringLiteral("0.3"));
    EXPECT_EQ(feed->xmlBase(), QStringLiteral("http://example.org/b/"));
    EXPECT_EQ(feed->links()[0].href(), QStringLiteral("http://example.org/b/rel.html"));
    EXPECT_EQ(feed->links()[0].attributeNS(QStringLiteral("urn:x"), QStringLiteral("flag")), QStringLiteral("1"));

    // The CDATA section survives, so its entities are resolved before escaping.
    const QDomElement summary = feed->firstElementByTagNameNS(Atom::atom1Namespace(), QStringLiteral("summary"));
    EXPECT_TRUE(summary.firstChild().isCDATASection());
    EXPECT_TRUE(summary.nextSibling().isComment());
    EXPECT_TRUE(summary.nextSibling().nextSibling().isProcessingInstruction());
    // The feed root is wrapped as an entry to read its summary. The section holds the literal
    // characters "x &amp; <y>", which resolve to "x & <y>" and are then escaped once. Had the
    // conversion turned the section into ordinary text, the result would begin with "x &amp;amp;".
    EXPECT_EQ(Atom::Entry(root).summary(), QStringLiteral("x &amp; &lt;y&gt;"));

    const QDomElement item = feed->firstElementByTagNameNS(QStringLiteral("urn:x"), QStringLiteral("item"));
    EXPECT_EQ(item.attributeNS(QStringLiteral("urn:x"), QStringLiteral("a")), QStringLiteral("v"));
    EXPECT_EQ(item.attribute(QStringLiteral("plain")), QStringLiteral("p"));
    EXPECT_FALSE(item.firstChildElement().isNull());
    // The nested element has no prefix and so inherits the Atom 0.3 default namespace. It is
    // renamed from "modified" even though its parent is foreign, which means the conversion does
    // not stop at foreign elements.
    EXPECT_EQ(item.firstChildElement().localName(), QStringLiteral("updated"));

    // Atom 1.0 elements in the document pass through the same rewriting.
    EXPECT_EQ(feed->title(), QStringLiteral("<i>1.0</i>"));
    EXPECT_EQ(feed->generator().uri(), QStringLiteral("http://gen/"));
}

TEST(AtomParser, Atom03ElementsWithoutNamespaceStayWithout)
{
    // An empty xmlns takes an element out of the default namespace. The conversion must not move
    // such elements into Atom 1.0, or "plain" would change its identity and the content would be
    // written with a different namespace.
    const auto feed = parseFeed("<feed version='0.3' xmlns='http://purl.org/atom/ns#'><entry>"
                                "<content type='application/xhtml+xml' mode='xml'><div xmlns=''>A <b>b</b></div>"
                                "</content><plain xmlns=''/></entry></feed>");
    ASSERT_TRUE(feed);
    const Atom::Entry entry = feed->entries()[0];
    const QList<QDomElement> unhandled = entry.unhandledElements();
    ASSERT_EQ(unhandled.size(), 1);
    EXPECT_TRUE(unhandled[0].namespaceURI().isEmpty());
    EXPECT_EQ(unhandled[0].localName(), QStringLiteral("plain"));
    // Written as the DOM writes such elements of an Atom 1.0 document.
    EXPECT_EQ(entry.content().asString(), QStringLiteral("<div xmlns=\"\">A <b xmlns=\"\">b</b>\n </div>"));
}

TEST(AtomParser, Atom03ConversionOfADeepTree)
{
    // Deep but within the source's depth limit: converted without using the
    // call stack per level.
    const int depth = DocumentSource::maximumDepth - 10;
    QByteArray xml = "<feed version='0.3' xmlns='http://purl.org/atom/ns#'><entry>";
    // The feed and entry elements add two levels around these, which the margin of ten leaves room
    // for.
    for (int i = 0; i < depth; ++i)
        xml += "<x:n xmlns:x='urn:x'>";
    xml += "leaf";
    for (int i = 0; i < depth; ++i)
        xml += "</x:n>";
    xml += "</entry></feed>";

    const auto feed = parseFeed(xml);
    ASSERT_TRUE(feed);
    ASSERT_TRUE(feed->isValid());
    QDomElement element = feed->entries()[0].element();
    int levels = 0;
    // Walks down one child at a time, starting below the entry, so the count must equal the number
    // of generated elements exactly. A smaller count would mean that the conversion dropped
    // levels.
    while (!element.firstChildElement().isNull()) {
        element = element.firstChildElement();
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_EQ(element.namespaceURI(), QStringLiteral("urn:x"));
    EXPECT_EQ(element.text(), QStringLiteral("leaf"));
}

} // namespace

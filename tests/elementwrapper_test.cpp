/*
 * Checks ElementWrapper, which answers questions about one DOM element: its text, language, base
 * URI, direct children and content as XML. A null wrapper must answer them all without a document.
 * The name lookups are held against plain loops over the children, run on a few thousand generated
 * documents, so a faster search can't change which child is found. Many checks tell null from
 * empty, because a missing element and an empty one are different answers.
 */
#include "constants.h"
#include "elementtext_p.h"
#include "elementwrapper.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

TEST(ElementWrapperNull, AnswersEveryQueryEmptily)
{
    const ElementWrapper wrapper;
    EXPECT_TRUE(wrapper.isNull());
    EXPECT_TRUE(wrapper.xmlBase().isEmpty());
    EXPECT_TRUE(wrapper.xmlLang().isNull());
    EXPECT_TRUE(wrapper.firstElementByTagNameNS(xmlNamespace(), QStringLiteral("x")).isNull());
    EXPECT_TRUE(wrapper.extractElementText(QStringLiteral("x")).isNull());
    EXPECT_TRUE(wrapper.extractElementTextNS(QString(), QStringLiteral("x")).isNull());
    EXPECT_TRUE(wrapper.elementsByTagName(QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(wrapper.elementsByTagNameNS(QString(), QStringLiteral("x")).isEmpty());
    EXPECT_STR(wrapper.childNodesAsXML(), QString());
    EXPECT_TRUE(wrapper.text().isNull());
    EXPECT_TRUE(wrapper.attribute(QStringLiteral("a")).isNull());
    // The caller's default is returned even though there is no element to ask.
    EXPECT_EQ(wrapper.attribute(QStringLiteral("a"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(wrapper.hasAttribute(QStringLiteral("a")));
}

TEST(ElementWrapperXmlBase, NestedBasesResolveOutermostFirst)
{
    const QDomElement root =
        rootOf("<feed xml:base='http://example.org/dir/'><entry xml:base='sub/'><link/></entry><other/></feed>");
    const QDomElement entry = root.firstChildElement(QStringLiteral("entry"));
    const ElementWrapper link(entry.firstChildElement());

    EXPECT_EQ(ElementWrapper(root).xmlBase(), QStringLiteral("http://example.org/dir/"));
    EXPECT_EQ(ElementWrapper(entry).xmlBase(), QStringLiteral("http://example.org/dir/sub/"));
    EXPECT_EQ(link.completeURI(QStringLiteral("a.html")), QStringLiteral("http://example.org/dir/sub/a.html"));
    EXPECT_EQ(link.completeURI(QStringLiteral("http://other.org/b")), QStringLiteral("http://other.org/b"));
    EXPECT_STR(link.completeURI(QString()), QStringLiteral("http://example.org/dir/sub/"));
}

TEST(ElementWrapperXmlBase, WithoutBaseRelativeUrisStay)
{
    const ElementWrapper wrapper(rootOf("<feed><link/></feed>").firstChildElement());
    EXPECT_TRUE(wrapper.xmlBase().isEmpty());
    EXPECT_EQ(wrapper.completeURI(QStringLiteral("a/b.html")), QStringLiteral("a/b.html"));
    // With neither a base nor a URI there is nothing to resolve, and the result is empty.
    EXPECT_TRUE(wrapper.completeURI(QString()).isEmpty());
}

// QDomElement::text() sets the expected result for each child: CDATA and text are joined, text of
// nested elements is included, comments are left out and padding is kept. The shapes range from no
// child at all to several of mixed kinds, so that a shortcut for simple elements can't differ from
// the general path.
TEST(ElementWrapperText, SameTextAsTheDomWhateverTheChildren)
{
    const QDomElement root =
        rootOf("<r><a>plain</a><b><![CDATA[<p>x</p>]]></b><c/><d></d><e>one<![CDATA[two]]>three</e>"
               "<f>out<g>in</g>side</f><h>  padded  </h><i><!-- note -->text</i><j>a&amp;b</j><k><l/></k></r>");
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        SCOPED_TRACE(child.tagName().toStdString());
        const QString expected = child.text();
        EXPECT_EQ(elementText(child), expected);
        // Needed next to the comparison above, since a null QString equals an empty one.
        EXPECT_EQ(elementText(child).isNull(), expected.isNull());
        EXPECT_EQ(ElementWrapper(child).text(), expected);
    }
    EXPECT_TRUE(elementText(QDomElement()).isNull());
    // A single text child is handed out without a copy.
    const QDomElement a = root.firstChildElement(QStringLiteral("a"));
    // Equal data pointers mean that the result shares the text node's buffer.
    EXPECT_EQ(elementText(a).constData(), a.firstChild().nodeValue().constData());
}

TEST(ElementWrapperXmlLang, InheritedFromTheNearestAncestor)
{
    const QDomElement root = rootOf("<a xml:lang='de'><b xml:lang='en-GB'><c><d/></c></b><e/></a>");
    const QDomElement d = root.firstChildElement().firstChildElement().firstChildElement();
    EXPECT_EQ(ElementWrapper(d).xmlLang(), QStringLiteral("en-GB"));
    // The last child of the root is e, which lies outside b and so takes its language from a.
    EXPECT_EQ(ElementWrapper(root.lastChildElement()).xmlLang(), QStringLiteral("de"));
    EXPECT_TRUE(ElementWrapper(rootOf("<a><b/></a>").firstChildElement()).xmlLang().isNull());
}

// The dc:title inside x comes first in the document but is a grandchild, so the lookups give
// "first" and a count of 2. extractElementText() matches the tag name with its prefix: "title"
// skips the dc:title elements and "dc:title" finds them. The text is returned trimmed.
TEST(ElementWrapperLookup, OnlyDirectChildrenAreSearched)
{
    const ElementWrapper wrapper(rootOf("<r xmlns:dc='http://purl.org/dc/elements/1.1/'>"
                                        "<x><dc:title>deep</dc:title></x>"
                                        "<dc:title>  first \n</dc:title><dc:title>second</dc:title>"
                                        "<title> plain </title><title>again</title><empty/></r>"));
    EXPECT_EQ(wrapper.extractElementTextNS(dublinCoreNamespace(), QStringLiteral("title")), QStringLiteral("first"));
    EXPECT_EQ(wrapper.elementsByTagNameNS(dublinCoreNamespace(), QStringLiteral("title")).size(), 2);
    EXPECT_EQ(wrapper.extractElementText(QStringLiteral("title")), QStringLiteral("plain"));
    EXPECT_EQ(wrapper.extractElementText(QStringLiteral("dc:title")), QStringLiteral("first"));
    // An element that is there but empty gives an empty string, a missing one null; callers can
    // tell the two apart.
    EXPECT_STR(wrapper.extractElementText(QStringLiteral("empty")), QString(""));
    EXPECT_TRUE(wrapper.extractElementText(QStringLiteral("missing")).isNull());
    EXPECT_EQ(wrapper.elementsByTagName(QStringLiteral("title")).size(), 2);
    EXPECT_EQ(wrapper.elementsByTagName(QStringLiteral("dc:title")).size(), 2);
    EXPECT_TRUE(wrapper.firstElementByTagNameNS(QString(), QStringLiteral("deep")).isNull());
    EXPECT_TRUE(wrapper.extractElementTextNS(QStringLiteral("http://other/"), QStringLiteral("title")).isNull());
}

namespace {

// The lookups as plain walks over every child, to hold the fast ones to.
QDomElement firstByWalking(const QDomElement &parent, const QString &namespaceURI, const QString &localName)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // A null and an empty namespace compare equal here, so elements without a namespace are
        // found by either. The isElement() test comes first because text and comments also have
        // null local names and would otherwise match a search for one.
        if (node.isElement() && node.localName() == localName && node.namespaceURI() == namespaceURI)
            return node.toElement();
    }
    return QDomElement();
}

QList<QDomElement> allByWalking(const QDomElement &parent, const QString &namespaceURI, const QString &localName)
{
    QList<QDomElement> elements;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName && node.namespaceURI() == namespaceURI)
            elements.append(node.toElement());
    }
    return elements;
}

// Compares the name as written, prefix included, and pays no attention to the namespace it stands
// for.
QList<QDomElement> allByWalking(const QDomElement &parent, const QString &tagName)
{
    QList<QDomElement> elements;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == tagName)
            elements.append(node.toElement());
    }
    return elements;
}

QString textByWalking(const QDomElement &parent, const QString &tagName)
{
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The first node of that name ends the search, whatever its kind. In <?title
        // pi?><title>t</title> the processing instruction is found first, so the answer is null
        // and not "t"; testing for an element before the name would change that.
        if (node.nodeName() == tagName)
            return node.isElement() ? elementText(node.toElement()).trimmed() : QString();
    }
    return QString();
}

// Asks for names that occur and for ones that can't be found as elements, such as "#text", the
// name the DOM gives to text nodes. Null and empty namespaces are both tried because they have to
// behave alike.
void expectLookupsAsWalks(const QDomElement &parent)
{
    const ElementWrapper wrapper(parent);
    const QString atom = QStringLiteral("http://www.w3.org/2005/Atom");
    for (const QString &namespaceURI : {QString(), QStringLiteral(""), dublinCoreNamespace(), atom}) {
        for (const QString &localName : {QStringLiteral("title"), QStringLiteral("link"), QString(),
                 QStringLiteral("#text"), QStringLiteral("none")}) {
            SCOPED_TRACE((namespaceURI + QLatin1Char('|') + localName).toStdString());
            EXPECT_TRUE(wrapper.firstElementByTagNameNS(namespaceURI, localName)
                == firstByWalking(parent, namespaceURI, localName));
            EXPECT_EQ(
                wrapper.elementsByTagNameNS(namespaceURI, localName), allByWalking(parent, namespaceURI, localName));
        }
    }
    for (const QString &tagName : {QStringLiteral("title"), QStringLiteral("dc:title"), QStringLiteral("a:title"),
             QStringLiteral("link"), QStringLiteral("#text"), QStringLiteral("#comment"), QString()}) {
        SCOPED_TRACE(tagName.toStdString());
        EXPECT_STR(wrapper.extractElementText(tagName), textByWalking(parent, tagName));
        EXPECT_EQ(wrapper.elementsByTagName(tagName), allByWalking(parent, tagName));
    }
}

} // namespace

// Every sequence of up to three children, and a sample of four, from names
// that share a local name across namespaces, prefixes and node kinds.
TEST(ElementWrapperLookup, FindTheSameChildrenAsWalkingThemAll)
{
    const char *children[] = {"<title>t</title>", "<dc:title>d</dc:title>", "<a:title>a</a:title>", "<?title pi?>",
        "text", "<!--c-->", "<link> l </link>", "<![CDATA[c]]>", "<dc:link/>",
        "<title xmlns='http://www.w3.org/2005/Atom'>n</title>"};
    // Ten snippets, so an index below reads as a decimal number whose digits choose the children,
    // lowest digit first: with length 2, index 37 gives the CDATA section followed by the
    // processing instruction.
    const int size = int(sizeof children / sizeof *children);
    int documents = 0;
    for (int length = 1; length <= 4; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= size;
        // Lengths 1 to 3 run in full, 10 + 100 + 1000 documents. For length 4 only each seventh of
        // the 10000 is taken, which is 1429. Seven shares no factor with ten, so all ten snippets
        // still occur in the first place.
        for (int index = 0; index < combinations; index += length < 4 ? 1 : 7) {
            QByteArray xml("<r xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:a='http://www.w3.org/2005/Atom'>");
            for (int i = 0, rest = index; i < length; ++i, rest /= size)
                xml += children[rest % size];
            xml += "</r>";
            SCOPED_TRACE(xml.toStdString());
            expectLookupsAsWalks(rootOf(xml));
            ++documents;
        }
    }
    // The loops make 2539 documents; the check fails if a change to the steps or the list quietly
    // shrinks the sample.
    EXPECT_GT(documents, 2000);

    // Elements made through the DOM level 1 calls have no local name.
    QDomDocument document;
    // The parser can't produce these nodes with namespace processing on, so the tree is built by
    // hand. Two elements are both named dc:title, but only the one made with createElementNS() has
    // a namespace and local name: a search by tag name finds both, one by namespace just the
    // second.
    QDomElement root = document.createElement(QStringLiteral("r"));
    document.appendChild(root);
    root.appendChild(document.createElement(QStringLiteral("title")));
    root.appendChild(document.createElement(QStringLiteral("dc:title")));
    root.appendChild(document.createElementNS(dublinCoreNamespace(), QStringLiteral("dc:title")));
    root.appendChild(document.createProcessingInstruction(QStringLiteral("title"), QStringLiteral("x")));
    root.appendChild(document.createElementNS(QString(), QStringLiteral("title")));
    expectLookupsAsWalks(root);
}

// Both a elements have the same name and text, yet they are different nodes and so not equal.
// Wrapping one node twice gives equal wrappers.
TEST(ElementWrapperEquality, ComparesNodeIdentity)
{
    const QDomElement root = rootOf("<r><a>same</a><a>same</a></r>");
    const QDomElement first = root.firstChildElement();
    EXPECT_TRUE(ElementWrapper(first) == ElementWrapper(first));
    EXPECT_FALSE(ElementWrapper(first) == ElementWrapper(first.nextSiblingElement()));
}

TEST(ElementWrapperChildNodesAsXML, CarriesTheInheritedBaseIntoChildElements)
{
    const QDomElement root = rootOf(
        "<r xml:base='http://example.org/'><content>\n  text <b>bold</b><i xml:base='http://o/'>i</i>\n</content></r>");
    const ElementWrapper content(root.firstChildElement());
    // Taken out of the document, b would lose the base it inherits, so the base is written onto
    // it; i keeps its own. The white space around the content is trimmed. The line break and space
    // before i come from writing the XML, as the two elements touch in the input.
    EXPECT_EQ(content.childNodesAsXML(),
        QStringLiteral(
            "text <b xml:base=\"http://example.org/\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\">"
            "bold</b>\n <i xml:base=\"http://o/\" xmlns:xml=\"http://www.w3.org/XML/1998/namespace\">i</i>"));

    const ElementWrapper plain(rootOf("<r><content> <b>x</b> </content></r>").firstChildElement());
    // Without a base in the ancestors no attribute is added.
    EXPECT_EQ(plain.childNodesAsXML(), QStringLiteral("<b>x</b>"));
    // An existing element without children gives an empty string, where the null wrapper gives a
    // null one.
    EXPECT_STR(ElementWrapper(rootOf("<r><content/></r>").firstChildElement()).childNodesAsXML(), QStringLiteral(""));
}

// Namespace names are compared character by character, so a changed scheme or a lost trailing
// slash or # would stop elements from matching.
TEST(Namespaces, WellKnownUris)
{
    EXPECT_EQ(xmlNamespace(), QStringLiteral("http://www.w3.org/XML/1998/namespace"));
    EXPECT_EQ(xhtmlNamespace(), QStringLiteral("http://www.w3.org/1999/xhtml"));
    EXPECT_EQ(contentNameSpace(), QStringLiteral("http://purl.org/rss/1.0/modules/content/"));
    EXPECT_EQ(dublinCoreNamespace(), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    EXPECT_EQ(itunesNamespace(), QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtd"));
    EXPECT_EQ(commentApiNamespace(), QStringLiteral("http://wellformedweb.org/CommentAPI/"));
    EXPECT_EQ(slashNamespace(), QStringLiteral("http://purl.org/rss/1.0/modules/slash/"));
    EXPECT_EQ(Atom::atom1Namespace(), QStringLiteral("http://www.w3.org/2005/Atom"));
    EXPECT_EQ(Atom::atom0_3Namespace(), QStringLiteral("http://purl.org/atom/ns#"));
}

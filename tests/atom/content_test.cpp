/*
 * Checks how a content element's type and src decide its format, and what it then gives as string,
 * bytes and debug dump. contentOf parses one element inside an entry that has an xml:base, so the
 * tests follow the text through unescaping, serialising or Base64 decoding; the table test asks
 * mapTypeToFormat directly. The last test edits the DOM under two copies to show that they share
 * one decision, made at the first question.
 */
#include "atom/content.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;
using Rivora::Atom::Content;

namespace {

// The element under test must be the entry's first child element, as that is the one handed to
// Content.
Content contentOf(const QByteArray &element)
{
    const QByteArray xml =
        "<entry xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/e/'>" + element + "</entry>";
    return Content(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomContentFormat, MapsTypeAndSrc)
{
    // Null and empty differ for the type but not for src: no type with an empty src is plain text,
    // while an empty type is binary. Letter case matters for the short names and for text/html, so
    // TEXT/HTML falls through to the general text/ rule and HTML ends as binary; the XML types
    // match in either case.
    const struct {
        QString type;
        QString src;
        Content::Format expected;
    } cases[] = {
        {QString(), QString(), Content::PlainText},
        {QString(), QStringLiteral(""), Content::PlainText},
        {QString(), QStringLiteral("http://x/a"), Content::Binary},
        {QStringLiteral(""), QString(), Content::Binary},
        {QStringLiteral("text"), QString(), Content::PlainText},
        {QStringLiteral("html"), QString(), Content::EscapedHTML},
        {QStringLiteral("text/html"), QStringLiteral("http://x/a"), Content::EscapedHTML},
        {QStringLiteral("TEXT/HTML"), QString(), Content::PlainText},
        {QStringLiteral("HTML"), QString(), Content::Binary},
        {QStringLiteral("text/plain"), QString(), Content::PlainText},
        {QStringLiteral("text/css"), QString(), Content::PlainText},
        {QStringLiteral("xhtml"), QString(), Content::XML},
        {QStringLiteral("XHTML"), QString(), Content::Binary},
        {QStringLiteral("text/xml"), QString(), Content::XML},
        {QStringLiteral("TEXT/XML"), QString(), Content::XML},
        {QStringLiteral("text/xml-external-parsed-entity"), QString(), Content::XML},
        // Caught by the text/ rule before the list of XML types is consulted.
        {QStringLiteral("text/x-dtd"), QString(), Content::PlainText},
        {QStringLiteral("application/xml-dtd"), QString(), Content::XML},
        {QStringLiteral("application/atom+xml"), QString(), Content::XML},
        {QStringLiteral("image/svg+XML"), QString(), Content::XML},
        {QStringLiteral("application/XML"), QString(), Content::XML},
        {QStringLiteral("image/png"), QString(), Content::Binary},
        {QStringLiteral("application/octet-stream"), QString(), Content::Binary},
    };
    for (const auto &c : cases) {
        // The null flag is printed because a null and an empty type would look the same in a
        // failure message.
        SCOPED_TRACE(
            qPrintable(QStringLiteral("type '%1' (null %2), src '%3'").arg(c.type).arg(c.type.isNull()).arg(c.src)));
        EXPECT_EQ(Content::mapTypeToFormat(c.type, c.src), c.expected);
    }
}

TEST(AtomContent, PlainTextWithoutTypeOrSrc)
{
    const Content content = contentOf("<content>  a &amp; \"b\" &lt;c&gt;\nline 'two'  </content>");
    EXPECT_TRUE(content.type().isNull());
    EXPECT_TRUE(content.src().isNull());
    EXPECT_TRUE(content.isPlainText());
    EXPECT_TRUE(content.isContained());
    // Outer whitespace is trimmed and the line feed becomes a line break element. Unlike the title
    // reader, this path leaves the greater-than sign and the apostrophes as they are.
    EXPECT_EQ(content.asString(), QStringLiteral("a &amp; &quot;b&quot; &lt;c><br/>line 'two'"));
    EXPECT_TRUE(content.asByteArray().isNull());
}

TEST(AtomContent, EscapedHtmlIsReadUnescapedOnce)
{
    // Parsing the XML removes one level of escaping and nothing removes a second, so the doubly
    // escaped ampersand comes out escaped once.
    for (const char *type : {"html", "text/html"}) {
        SCOPED_TRACE(type);
        const Content content =
            contentOf(QByteArray("<content type='") + type + "'> &lt;p&gt;A &amp;amp; B&lt;/p&gt; </content>");
        EXPECT_TRUE(content.isEscapedHTML());
        EXPECT_EQ(content.asString(), QStringLiteral("<p>A &amp; B</p>"));
    }
}

TEST(AtomContent, XhtmlIsSerialisedWithTheInheritedBase)
{
    const Content content = contentOf("<content type='xhtml'> <div xmlns='http://www.w3.org/1999/xhtml'>"
                                      "<img src='a.png'/></div> </content>");
    EXPECT_TRUE(content.isXML());
    // The div has no base of its own, so the entry's is written onto it; the relative a.png can
    // then still be resolved outside the document. The writer declares the xml prefix like any
    // other attribute prefix. The image sits at depth 2 and gets two spaces, the closing div at
    // depth 1 gets one.
    EXPECT_EQ(content.asString(),
        QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\" xml:base=\"http://example.org/e/\" "
                       "xmlns:xml=\"http://www.w3.org/XML/1998/namespace\">\n"
                       "  <img xmlns=\"http://www.w3.org/1999/xhtml\" src=\"a.png\"/>\n"
                       " </div>"));
}

TEST(AtomContent, BinaryDecodesBase64)
{
    const Content content = contentOf("<content type='image/png'>\n  iVBORw0KGgo=\n</content>");
    EXPECT_TRUE(content.isBinary());
    EXPECT_TRUE(content.isContained());
    // The whitespace around the data does not disturb decoding. Twelve Base64 characters with one
    // pad give 3 * 3 - 1 = 8 bytes, the length the dump reports.
    EXPECT_EQ(content.asByteArray(), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_TRUE(content.asString().isNull());
    EXPECT_EQ(content.debugInfo(),
        QStringLiteral("### Content: ###################\n"
                       "type: #image/png#\n"
                       "binary length: #8#\n"
                       "### Content end ################\n"));
}

TEST(AtomContent, SrcIsCompletedAndNotContained)
{
    // Without a type, the src alone makes the content binary. Nothing is embedded, so the dump
    // reports length 0, and it keeps a type line although the type is missing.
    const Content binary = contentOf("<content src='movie.mp4'/>");
    EXPECT_EQ(binary.src(), QStringLiteral("http://example.org/e/movie.mp4"));
    EXPECT_TRUE(binary.isBinary());
    EXPECT_FALSE(binary.isContained());
    EXPECT_EQ(binary.debugInfo(),
        QStringLiteral("### Content: ###################\n"
                       "type: ##\n"
                       "src: #http://example.org/e/movie.mp4#\n"
                       "binary length: #0#\n"
                       "### Content end ################\n"));

    // The type decides the format here; src changes only where the content is found, so there is
    // no text to return.
    const Content html = contentOf("<content type='text/html' src='page.html'/>");
    EXPECT_TRUE(html.isEscapedHTML());
    EXPECT_FALSE(html.isContained());
    EXPECT_TRUE(html.asString().isEmpty());

    // Present but empty: contained, and the base is not taken for it.
    const Content empty = contentOf("<content src=''>x</content>");
    EXPECT_STR(empty.src(), QStringLiteral(""));
    EXPECT_TRUE(empty.isContained());
    EXPECT_TRUE(empty.isPlainText());
    // An empty src still has its line in the dump, and plain text is shown in place of a binary
    // length.
    EXPECT_EQ(empty.debugInfo(),
        QStringLiteral("### Content: ###################\n"
                       "type: ##\n"
                       "src: ##\n"
                       "content: #x#\n"
                       "### Content end ################\n"));
}

TEST(AtomContent, NullContentIsContainedPlainText)
{
    const Content content;
    EXPECT_TRUE(content.isNull());
    EXPECT_EQ(content.format(), Content::PlainText);
    EXPECT_TRUE(content.isContained());
    EXPECT_TRUE(content.asString().isEmpty());
    EXPECT_TRUE(content.asByteArray().isEmpty());
}

TEST(AtomContent, CopiesShareTheFormatDecision)
{
    const Content original = contentOf("<content type='html'>x</content>");
    const Content copy = original;
    // Change the DOM before anyone asks: the first answer sticks for both.
    QDomElement element = original.element();
    // A QDomElement is a handle to a shared node, so this edit is seen by both Content objects.
    element.setAttribute(QStringLiteral("type"), QStringLiteral("image/png"));
    // The first question put to either object. The type is image/png at this moment, so binary is
    // stored for both.
    EXPECT_TRUE(copy.isBinary());
    element.setAttribute(QStringLiteral("type"), QStringLiteral("html"));
    // The type is html again, yet the original repeats the answer that its copy caused to be
    // stored.
    EXPECT_TRUE(original.isBinary());
    // A Content built anew from the same element shares nothing with the other two and decides
    // from the current type.
    EXPECT_FALSE(Content(element).isBinary());
}

} // namespace

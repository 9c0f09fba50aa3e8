/*
 * Checks how an Atom text construct is read according to its type attribute, and how references
 * are completed against xml:base. Each parameterised case puts its markup into a small feed, reads
 * the title from the root and compares the value as well as its nullness. The completion test
 * tries a relative, an absolute, an empty and a null reference against one base.
 */
#include "atom/atomtools_p.h"

#include "constants.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

namespace {

// Atom is the default namespace here, so an unprefixed title is an Atom one; dc serves the foreign
// title. The children go in unescaped, so the cases write their own references.
QByteArray inFeed(const char *children)
{
    return QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' xmlns:dc='http://purl.org/dc/elements/1.1/'>")
        + children + "</feed>";
}

struct TextConstructCase {
    // Becomes the test's name through the lambda at the end of the list, so gtest needs it unique
    // and made of letters, digits or underscores.
    const char *name;
    const char *children;
    QString expected;
};

class AtomTextConstruct : public testing::TestWithParam<TextConstructCase>
{
};

TEST_P(AtomTextConstruct, ReadsByType)
{
    const ElementWrapper feed(rootOf(inFeed(GetParam().children)));
    const QString value = Atom::readTextConstruct(feed, QStringLiteral("title"));
    EXPECT_EQ(value, GetParam().expected);
    // A null and an empty QString compare equal, so the line above cannot tell a missing result
    // from an empty one.
    EXPECT_EQ(value.isNull(), GetParam().expected.isNull());
}

// Plain text comes back escaped for HTML. An escaped ampersand inside CDATA is resolved before
// that and ends with one level of escaping; outside CDATA the doubly escaped one keeps both
// levels.
INSTANTIATE_TEST_SUITE_P(Types, AtomTextConstruct,
    testing::Values(TextConstructCase{"TextIsEscaped", "<title> a &amp; \"b\" &lt;c&gt; 'd' </title>",
                        QStringLiteral("a &amp; &quot;b&quot; &lt;c&gt; &apos;d&apos;")},
        TextConstructCase{"ExplicitTextType", "<title type='text'>x &lt; y</title>", QStringLiteral("x &lt; y")},
        TextConstructCase{"TextCdataHasEntitiesResolvedFirst", "<title><![CDATA[x &amp; <y>]]></title>",
            QStringLiteral("x &amp; &lt;y&gt;")},
        TextConstructCase{
            "TextWithoutCdataKeepsReferencesLiteral", "<title>x &amp;amp; y</title>", QStringLiteral("x &amp;amp; y")},
        TextConstructCase{"HtmlAsWritten", "<title type='html'> &lt;b&gt;x&lt;/b&gt; &amp;amp; \"q\" </title>",
            QStringLiteral("<b>x</b> &amp; \"q\"")},
        TextConstructCase{"XhtmlSerialised",
            "<title type='xhtml'> <div xmlns='http://www.w3.org/1999/xhtml'>A <b>b</b></div> </title>",
            QStringLiteral("<div xmlns=\"http://www.w3.org/1999/xhtml\">A <b "
                           "xmlns=\"http://www.w3.org/1999/xhtml\">b</b>\n </div>")},
        TextConstructCase{"MediaTypeGivesNull", "<title type='text/plain'>plain</title>", QString()},
        TextConstructCase{"TypeComparedCaseSensitively", "<title type='HTML'>x</title>", QString()},
        TextConstructCase{"MissingGivesNull", "<subtitle>other</subtitle>", QString()},
        TextConstructCase{
            "ForeignTitleIgnored", "<dc:title>foreign</dc:title><title>atom</title>", QStringLiteral("atom")},
        TextConstructCase{"FirstOfSeveral", "<title>one</title><title>two</title>", QStringLiteral("one")},
        TextConstructCase{"GrandchildNotFound", "<entry><title>deep</title></entry>", QString()}),
    [](const testing::TestParamInfo<TextConstructCase> &info) { return std::string(info.param.name); });

TEST(AtomCompleteNonEmpty, ResolvesOnlyNonEmptyValues)
{
    // The base ends in a slash, so b.html is added below it and replaces no part of the path.
    const ElementWrapper feed(rootOf("<feed xml:base='http://example.org/a/'><x/></feed>"));
    EXPECT_EQ(Atom::completeNonEmpty(feed, QStringLiteral("b.html")), QStringLiteral("http://example.org/a/b.html"));
    EXPECT_EQ(Atom::completeNonEmpty(feed, QStringLiteral("http://other.org/")), QStringLiteral("http://other.org/"));
    // An empty reference would resolve to the base itself.
    EXPECT_STR(Atom::completeNonEmpty(feed, QStringLiteral("")), QStringLiteral(""));
    EXPECT_TRUE(Atom::completeNonEmpty(feed, QString()).isNull());
}

} // namespace

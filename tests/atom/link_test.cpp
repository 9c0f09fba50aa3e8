/*
 * Checks the view of an Atom link: its defaults, the completion of its address, the parsing of its
 * length and its dump. A helper puts raw attribute text into a link element below a fixed base, so
 * each case differs from the next in its attributes alone.
 */
#include "atom/link.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The argument is pasted into the tag unescaped, so it must be well-formed attribute text, quotes
// included.
Atom::Link linkOf(const QByteArray &attributes)
{
    const QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/dir/'><link "
        + attributes + "/></feed>";
    return Atom::Link(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomLink, NullLinkReadsEmptyButRelIsAlternate)
{
    const Atom::Link link;
    EXPECT_TRUE(link.isNull());
    EXPECT_TRUE(link.href().isEmpty());
    EXPECT_EQ(link.rel(), QStringLiteral("alternate"));
    EXPECT_TRUE(link.type().isEmpty());
    EXPECT_TRUE(link.hrefLanguage().isEmpty());
    EXPECT_TRUE(link.title().isEmpty());
    EXPECT_EQ(link.length(), 0u);
    // The default relation is written even for a null link, whereas a length of 0 counts as
    // absent.
    EXPECT_EQ(link.debugInfo(),
        QStringLiteral("### Link: ###################\n"
                       "rel: #alternate#\n"
                       "### Link end ################\n"));
}

TEST(AtomLink, RelDefaultsOnlyWhenMissing)
{
    EXPECT_EQ(linkOf("href='a'").rel(), QStringLiteral("alternate"));
    // An attribute that is present but empty is kept; the default replaces a missing one.
    EXPECT_STR(linkOf("rel='' href='a'").rel(), QStringLiteral(""));
    EXPECT_EQ(linkOf("rel='enclosure'").rel(), QStringLiteral("enclosure"));
}

TEST(AtomLink, HrefCompletedAgainstBase)
{
    EXPECT_EQ(linkOf("href='page.html'").href(), QStringLiteral("http://example.org/dir/page.html"));
    EXPECT_EQ(linkOf("href='/root.html'").href(), QStringLiteral("http://example.org/root.html"));
    EXPECT_EQ(linkOf("href='http://other.org/x'").href(), QStringLiteral("http://other.org/x"));
    // Missing or empty stays as read, not the base.
    EXPECT_TRUE(linkOf("rel='self'").href().isNull());
    EXPECT_STR(linkOf("href=''").href(), QStringLiteral(""));
}

TEST(AtomLink, LengthIsAPlainUnsignedDecimal)
{
    // The value must consist of digits throughout: signs, blanks, fractions and trailing letters
    // give 0. The largest accepted value is 4294967295, and one more yields 0 instead of wrapping
    // or clamping. Leading zeros are allowed, so "007" reads as 7. A result of 0 therefore means
    // zero, missing or unreadable.
    const struct {
        const char *value;
        uint expected;
    } cases[] = {
        {"12345", 12345u},
        {"0", 0u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"-1", 0u},
        {"+5", 0u},
        {" 5", 0u},
        {"5 ", 0u},
        {"12abc", 0u},
        {"", 0u},
        {"1.5", 0u},
        {"99999999999999999999999", 0u},
        {"007", 7u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(linkOf(QByteArray("length='") + c.value + "'").length(), c.expected);
    }
    EXPECT_EQ(linkOf("href='x'").length(), 0u);
}

TEST(AtomLink, DumpLeavesOutEmptyValues)
{
    EXPECT_EQ(linkOf("title='T' href='a.mp3' rel='enclosure' type='audio/mpeg' length='42' hreflang='de'").debugInfo(),
        QStringLiteral("### Link: ###################\n"
                       "title: #T#\n"
                       "href: #http://example.org/dir/a.mp3#\n"
                       "rel: #enclosure#\n"
                       "type: #audio/mpeg#\n"
                       "length: #42#\n"
                       "hrefLanguage: #de#\n"
                       "### Link end ################\n"));
    // The explicit empty relation suppresses the default and "x" reads as length 0, so no line is
    // left between the markers.
    EXPECT_EQ(linkOf("rel='' title='' length='x'").debugInfo(),
        QStringLiteral("### Link: ###################\n"
                       "### Link end ################\n"));
}

} // namespace

/*
 * Checks HTML character references at two levels: htmlEntityCharacters() looks up a bare name, and
 * resolveHtmlEntities() scans a whole string and replaces each reference that ends in a semicolon
 * and is known or numeric. Text that is no such reference has to come back unchanged, while a
 * numeric one outside the valid code points gives U+FFFD. The last test ties the two to the table
 * they rest on by sending its entries through both.
 */
#include "xml/entities_p.h"
#include "xml/entities_table_p.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Rivora;

struct ResolveCase {
    const char *name;
    QString input;
    QString expected;
};

TEST(EntitiesResolve, Table)
{
    const QString replacement(QChar(0xFFFD));
    // The digit runs would break plain accumulation: the low 32 bits of 0xFFFFFFFFFFFFFFFFFFFF41
    // are 0xFFFFFF41, negative as a signed int, so a value left to wrap could pass an upper limit
    // check. Some decimal cases repeat hexadecimal borders, as 55296 is 0xD800 and 1114112 is
    // 0x110000.
    const ResolveCase cases[] = {
        {"named", QStringLiteral("&lt;p&gt; &amp; &quot;&apos; &copy;&eacute;"),
            QStringLiteral("<p> & \"' \u00a9\u00e9")},
        {"names are case-sensitive", QStringLiteral("&AMP; &Amp;"), QStringLiteral("& &Amp;")},
        {"non-BMP named", QStringLiteral("&Afr;"), QString::fromUcs4(U"\U0001D504")},
        {"two code points", QStringLiteral("&acE;&NotEqualTilde;"), QStringLiteral("\u223e\u0333\u2242\u0338")},
        {"longest name", QStringLiteral("&CounterClockwiseContourIntegral;"), QStringLiteral("\u2233")},
        {"decimal", QStringLiteral("&#65;&#0066;&#8364;&#128512;"),
            QStringLiteral("AB\u20ac") + QString::fromUcs4(U"\U0001F600")},
        {"hexadecimal", QStringLiteral("&#x41;&#X42;&#x20aC;&#x1F600;"),
            QStringLiteral("AB\u20ac") + QString::fromUcs4(U"\U0001F600")},
        {"adjacent", QStringLiteral("&amp;&amp;&#38;&#x26;&lt;"), QStringLiteral("&&&&<")},
        {"ampersand before a reference", QStringLiteral("&&amp;& &#&lt;"), QStringLiteral("&&& &#<")},
        {"no semicolon", QStringLiteral("AT&T &copy 2024 &#65 &#x41 &amp"),
            QStringLiteral("AT&T &copy 2024 &#65 &#x41 &amp")},
        {"unknown or malformed", QStringLiteral("&bogus; &; &#; &#x; &#xG; &#12a; &# 65; &a-b; &\u00e9;"),
            QStringLiteral("&bogus; &; &#; &#x; &#xG; &#12a; &# 65; &a-b; &\u00e9;")},
        {"name longer than any known", QStringLiteral("&CounterClockwiseContourIntegralX; &amp;"),
            QStringLiteral("&CounterClockwiseContourIntegralX; &")},
        {"code point 0", QStringLiteral("&#0;&#x0;&#00000;"), replacement + replacement + replacement},
        {"surrogates", QStringLiteral("&#xD800;&#xDFFF;&#55296;"), replacement + replacement + replacement},
        {"largest code point", QStringLiteral("&#x10FFFF;"), QString::fromUcs4(U"\U0010FFFF")},
        {"beyond the largest", QStringLiteral("&#x110000;&#1114112;"), replacement + replacement},
        {"overflowing digit runs", QStringLiteral("&#99999999999999999999999999;&#xFFFFFFFFFFFFFFFFFFFF41;"),
            replacement + replacement},
        {"characters that are not ASCII digits", QStringLiteral("&#\u0661\u0662;"), QStringLiteral("&#\u0661\u0662;")},
        {"no reference", QStringLiteral("plain text"), QStringLiteral("plain text")},
        {"ampersand at the end", QStringLiteral("a &"), QStringLiteral("a &")},
        {"empty", QStringLiteral(""), QStringLiteral("")},
        {"null", QString(), QString()},
    };
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString result = resolveHtmlEntities(c.input);
        EXPECT_EQ(result, c.expected);
        // QString's == takes null and empty as equal, so nullness needs its own check: null in
        // gives null out, while an empty string comes back empty and not null.
        EXPECT_EQ(result.isNull(), c.expected.isNull());
    }
}

TEST(EntitiesResolve, LongRuns)
{
    // Long digit runs and many ampersands are read in one pass and kept
    // exactly when they are no reference.
    const QString digits(100000, QLatin1Char('9'));
    // Out of range but still a complete reference, so the 100000 digits become a single U+FFFD;
    // without the semicolon, below, nothing is replaced.
    EXPECT_EQ(resolveHtmlEntities(QStringLiteral("&#") + digits + QLatin1Char(';')), QString(QChar(0xFFFD)));
    EXPECT_EQ(resolveHtmlEntities(QStringLiteral("&#") + digits), QStringLiteral("&#") + digits);

    const QString ampersands(100000, QLatin1Char('&'));
    EXPECT_EQ(resolveHtmlEntities(ampersands), ampersands);

    QString names;
    for (int i = 0; i < 10000; ++i)
        names += QStringLiteral("&amp");
    // Only the last of the 10000 names gets a semicolon, so the other 9999 stay as text: left()
    // cuts off the last four characters and one "&" takes their place.
    EXPECT_EQ(resolveHtmlEntities(names + QLatin1Char(';')), names.left(names.size() - 4) + QLatin1Char('&'));
}

TEST(EntitiesLookup, Names)
{
    EXPECT_EQ(htmlEntityCharacters(u"amp"), QStringLiteral("&"));
    EXPECT_EQ(htmlEntityCharacters(u"AElig"), QStringLiteral("\u00c6"));
    EXPECT_EQ(htmlEntityCharacters(u"zwnj"), QStringLiteral("\u200c"));
    EXPECT_EQ(htmlEntityCharacters(u"Tab"), QStringLiteral("\t"));
    EXPECT_EQ(htmlEntityCharacters(u"NewLine"), QStringLiteral("\n"));
    EXPECT_EQ(htmlEntityCharacters(u"bne"), QStringLiteral("=\u20e5"));
    // The lookup takes a whole name without "&" or ";". A prefix (am) and a longer string (ampx)
    // must fail like an unknown name, so a search that compares just the shorter length would show
    // here.
    EXPECT_STR(htmlEntityCharacters(u"amp;"), QString());
    EXPECT_STR(htmlEntityCharacters(u"am"), QString());
    EXPECT_STR(htmlEntityCharacters(u"ampx"), QString());
    EXPECT_STR(htmlEntityCharacters(u""), QString());
    EXPECT_STR(htmlEntityCharacters(QStringView()), QString());
}

TEST(EntitiesLookup, EveryTableNameIsFound)
{
    // Catches a table whose order disagrees with the binary search.
    ASSERT_EQ(EntityTable::count, 2125);
    for (const EntityTable::Entry &entry : EntityTable::entries) {
        SCOPED_TRACE(entry.name);
        const QString name = QString::fromLatin1(entry.name);
        // Read up to the terminating zero, so an entry can hold more than one code point, such as
        // "=" with U+20E5 for bne.
        const QString characters = QString::fromUtf16(entry.characters);
        EXPECT_EQ(htmlEntityCharacters(name), characters);
        EXPECT_EQ(resolveHtmlEntities(QLatin1Char('&') + name + QLatin1Char(';')), characters);
    }
}

} // namespace

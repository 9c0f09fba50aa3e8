/*
 * Checks that an enclosure record takes its url, length and type from the attributes of the root
 * element it is given, and how debugInfo() prints them.
 */
#include "rss2/enclosure.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

TEST(RSS2Enclosure, ReadsAttributes)
{
    const RSS2::Enclosure enclosure(rootOf("<enclosure url=\"http://e/a.mp3\" length=\"1234\" type=\"audio/mpeg\"/>"));
    EXPECT_STR(enclosure.url(), QStringLiteral("http://e/a.mp3"));
    EXPECT_EQ(enclosure.length(), 1234);
    EXPECT_STR(enclosure.type(), QStringLiteral("audio/mpeg"));
    EXPECT_STR(enclosure.debugInfo(), QStringLiteral(R"(### Enclosure: ###################
url: #http://e/a.mp3#
type: #audio/mpeg#
length: #1234#
### Enclosure end ################
)"));
}

TEST(RSS2Enclosure, LengthRules)
{
    // The length is a signed int. Text that is no number gives 0, and so does 99999999999, which
    // exceeds the int maximum of 2147483647, while -7 is kept as read.
    const struct {
        const char *attribute;
        int length;
        const char *line;
    } cases[] = {
        {"", 0, "length: #0#\n"},
        {" length=\"big\"", 0, "length: #0#\n"},
        {" length=\"99999999999\"", 0, "length: #0#\n"},
        {" length=\"-7\"", -7, "length: #-7#\n"},
        // -1 is the dump's marker for "no length", so it prints nothing.
        {" length=\"-1\"", -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.attribute);
        const RSS2::Enclosure enclosure(rootOf(QByteArray("<enclosure") + c.attribute + "/>"));
        EXPECT_EQ(enclosure.length(), c.length);
        // No row sets url or type, and an absent one gets no line, so only the length line varies.
        EXPECT_STR(enclosure.debugInfo(),
            QStringLiteral("### Enclosure: ###################\n") + QLatin1String(c.line)
                + QStringLiteral("### Enclosure end ################\n"));
    }
}

TEST(RSS2Enclosure, NullRecord)
{
    const RSS2::Enclosure enclosure;
    EXPECT_TRUE(enclosure.isNull());
    EXPECT_STR(enclosure.url(), QString());
    EXPECT_STR(enclosure.type(), QString());
    // The same 0 as for an element without the attribute, so length() alone cannot tell the two
    // apart.
    EXPECT_EQ(enclosure.length(), 0);
}

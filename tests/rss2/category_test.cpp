/*
 * Parses single category elements from short strings and checks what the record makes of them,
 * through its accessors and its exact text dump.
 */
#include "rss2/category.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

TEST(RSS2Category, SimplifiesTextAndReadsDomain)
{
    // The line break, the double space and the tab each end up as one space, and the ends are
    // trimmed.
    const RSS2::Category category(rootOf("<category domain=\"http://d/\">\n Tools  and\tparts </category>"));
    EXPECT_STR(category.category(), QStringLiteral("Tools and parts"));
    EXPECT_STR(category.domain(), QStringLiteral("http://d/"));
    EXPECT_STR(category.debugInfo(), QStringLiteral(R"(### Category: ###################
category: #Tools and parts#
domain: #http://d/#
### Category end ################
)"));
}

TEST(RSS2Category, EmptyDomainIsKeptApartFromMissing)
{
    // An empty attribute still prints its line, as domain: ##, while a missing one prints none.
    const RSS2::Category empty(rootOf("<category domain=\"\">x</category>"));
    EXPECT_STR(empty.domain(), QStringLiteral(""));
    EXPECT_TRUE(empty.debugInfo().contains(QStringLiteral("\ndomain: ##\n")));

    const RSS2::Category missing(rootOf("<category>x</category>"));
    EXPECT_STR(missing.domain(), QString());
    EXPECT_FALSE(missing.debugInfo().contains(QStringLiteral("domain")));
}

TEST(RSS2Category, NullRecord)
{
    // A default-made record prints only its frame.
    const RSS2::Category category;
    EXPECT_TRUE(category.isNull());
    EXPECT_STR(category.category(), QString());
    EXPECT_STR(category.domain(), QString());
    EXPECT_STR(category.debugInfo(),
        QStringLiteral("### Category: ###################\n"
                       "### Category end ################\n"));
}

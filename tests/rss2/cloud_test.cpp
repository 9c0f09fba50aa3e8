/*
 * Builds cloud records from single XML elements and checks their accessors and exact text dump.
 * The port gets the closest look, since one int has to tell a missing or unreadable number from a
 * real one: -1 stands for the first, and the dump then leaves the port line out.
 */
#include "rss2/cloud.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

TEST(RSS2Cloud, ReadsAllAttributes)
{
    const RSS2::Cloud cloud(rootOf("<cloud domain=\"rpc.example.com\" port=\"8080\" path=\"/RPC2\" "
                                   "registerProcedure=\"notify\" protocol=\"soap\"/>"));
    EXPECT_STR(cloud.domain(), QStringLiteral("rpc.example.com"));
    EXPECT_EQ(cloud.port(), 8080);
    EXPECT_STR(cloud.path(), QStringLiteral("/RPC2"));
    EXPECT_STR(cloud.registerProcedure(), QStringLiteral("notify"));
    EXPECT_STR(cloud.protocol(), QStringLiteral("soap"));
    EXPECT_STR(cloud.debugInfo(), QStringLiteral(R"(### Cloud: ###################
domain: #rpc.example.com#
port: #8080#
path: #/RPC2#
registerProcedure: #notify#
protocol: #soap#
### Cloud end ################
)"));
}

TEST(RSS2Cloud, MissingOrBadPortIsMinusOneWithoutLine)
{
    // Zero is a readable number and so is kept apart from -1: port="0" gives 0 and the line port:
    // #0#.
    const struct {
        const char *xml;
        int port;
    } cases[] = {
        {"<cloud domain=\"\"/>", -1},
        {"<cloud domain=\"\" port=\"eighty\"/>", -1},
        {"<cloud domain=\"\" port=\"\"/>", -1},
        {"<cloud domain=\"\" port=\"0\"/>", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml);
        const RSS2::Cloud cloud(rootOf(c.xml));
        EXPECT_EQ(cloud.port(), c.port);
        EXPECT_STR(cloud.domain(), QStringLiteral(""));
        // The domain is present but empty in each case, so its line stays and the port line is the
        // only part that varies.
        const QString expected = QStringLiteral("### Cloud: ###################\ndomain: ##\n")
            + (c.port == -1 ? QString() : QStringLiteral("port: #%1#\n").arg(c.port))
            + QStringLiteral("### Cloud end ################\n");
        EXPECT_EQ(cloud.debugInfo(), expected);
    }
}

TEST(RSS2Cloud, NullRecord)
{
    const RSS2::Cloud cloud;
    EXPECT_TRUE(cloud.isNull());
    EXPECT_EQ(cloud.port(), -1);
    EXPECT_STR(cloud.domain(), QString());
    EXPECT_STR(cloud.debugInfo(), QStringLiteral("### Cloud: ###################\n### Cloud end ################\n"));
}

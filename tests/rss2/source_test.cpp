/*
 * Checks that a source record keeps its element text exactly as written and reads url from the
 * attribute.
 */
#include "rss2/source.h"
#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

TEST(RSS2Source, KeepsTextUntrimmed)
{
    const QDomElement element =
        DocumentSource(QByteArray("<source url=\"http://o/feed\">  Other feed </source>"), QString())
            .asDomDocument()
            .documentElement();
    const RSS2::Source source(element);
    // The spaces on both sides survive, unlike those around an item's comments or guid, and the
    // dump shows them between the # marks.
    EXPECT_STR(source.source(), QStringLiteral("  Other feed "));
    EXPECT_STR(source.url(), QStringLiteral("http://o/feed"));
    EXPECT_STR(source.debugInfo(), QStringLiteral(R"(### Source: ###################
source: #  Other feed #
url: #http://o/feed#
### Source end ################
)"));
}

TEST(RSS2Source, NullRecord)
{
    const RSS2::Source source;
    EXPECT_TRUE(source.isNull());
    EXPECT_STR(source.source(), QString());
    EXPECT_STR(source.url(), QString());
    // Absent values get no line, so only the frame remains.
    EXPECT_STR(
        source.debugInfo(), QStringLiteral("### Source: ###################\n### Source end ################\n"));
}

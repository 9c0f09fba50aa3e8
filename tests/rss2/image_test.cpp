/*
 * Checks that an image record reads its child elements with the surrounding white space removed,
 * and that width and height fall back to 88 and 31.
 */
#include "rss2/image.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

TEST(RSS2Image, ReadsTrimmedChildren)
{
    const RSS2::Image image(rootOf("<image><url> http://e/logo.png </url><title>Logo</title><link>http://e/</link>"
                                   "<description></description><width>1000</width><height>40</height></image>"));
    EXPECT_STR(image.url(), QStringLiteral("http://e/logo.png"));
    EXPECT_STR(image.title(), QStringLiteral("Logo"));
    EXPECT_STR(image.link(), QStringLiteral("http://e/"));
    // An element that is present but empty still gets its dump line, printed as ##, whereas the
    // null record further down prints no description line.
    EXPECT_STR(image.description(), QStringLiteral(""));
    EXPECT_EQ(image.width(), 1000u);
    EXPECT_EQ(image.height(), 40u);
    EXPECT_STR(image.debugInfo(), QStringLiteral(R"(### Image: ###################
title: #Logo#
link: #http://e/#
description: ##
url: #http://e/logo.png#
width: #1000#
height: #40#
### Image end ################
)"));
}

TEST(RSS2Image, DimensionsDefaultTo88By31)
{
    // Each row fails to give an unsigned whole number in its own way: no element, a word, a
    // negative number, empty text, a fraction.
    const char *cases[] = {
        "<image/>",
        "<image><width>wide</width><height>-3</height></image>",
        "<image><width></width><height>1.5</height></image>",
    };
    for (const char *xml : cases) {
        SCOPED_TRACE(xml);
        const RSS2::Image image(rootOf(xml));
        EXPECT_EQ(image.width(), 88u);
        EXPECT_EQ(image.height(), 31u);
    }
}

TEST(RSS2Image, NullRecordDumpsDimensions)
{
    const RSS2::Image image;
    EXPECT_TRUE(image.isNull());
    EXPECT_STR(image.url(), QString());
    // The dimensions are printed even without an element, because the fallback values apply there
    // too.
    EXPECT_STR(image.debugInfo(), QStringLiteral(R"(### Image: ###################
width: #88#
height: #31#
### Image end ################
)"));
}

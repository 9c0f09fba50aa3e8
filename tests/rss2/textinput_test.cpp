/*
 * Checks that a text input record reads its four child elements, and that the dump follows a fixed
 * order and not the order in the XML.
 */
#include "rss2/textinput.h"
#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

TEST(RSS2TextInput, ReadsChildrenInDumpOrder)
{
    // The name comes first here but last in the dump, so printing in document order would fail.
    // The spaces around q show that child text is trimmed.
    const QDomElement element = DocumentSource(QByteArray("<textInput><name> q </name><title>Search</title>"
                                                          "<description>Find</description><link>http://e/s</link>"
                                                          "</textInput>"),
        QString())
                                    .asDomDocument()
                                    .documentElement();
    const RSS2::TextInput input(element);
    EXPECT_STR(input.name(), QStringLiteral("q"));
    EXPECT_STR(input.title(), QStringLiteral("Search"));
    EXPECT_STR(input.description(), QStringLiteral("Find"));
    EXPECT_STR(input.link(), QStringLiteral("http://e/s"));
    EXPECT_STR(input.debugInfo(), QStringLiteral(R"(### TextInput: ###################
title: #Search#
link: #http://e/s#
description: #Find#
name: #q#
### TextInput end ################
)"));
}

TEST(RSS2TextInput, NullRecord)
{
    const RSS2::TextInput input;
    EXPECT_TRUE(input.isNull());
    EXPECT_STR(input.title(), QString());
    // Nothing but the frame is printed, as no field has a default value to show.
    EXPECT_STR(
        input.debugInfo(), QStringLiteral("### TextInput: ###################\n### TextInput end ################\n"));
}

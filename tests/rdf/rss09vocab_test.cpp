/*
 * Checks the RSS 0.9 terms, their two URI lists and which terms are properties. The lists are
 * compared with their order, so reordering the terms breaks the test.
 */
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/rss09vocab.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(RSS09Vocab, TermsAndUriLists)
{
    const RSS09Vocab *vocab = RSS09Vocab::self();
    const QString ns = QStringLiteral("http://my.netscape.com/rdf/simple/0.9/");
    EXPECT_EQ(vocab->namespaceURI(), ns);
    EXPECT_EQ(vocab->properties(),
        (QStringList{ns + QStringLiteral("title"), ns + QStringLiteral("link"), ns + QStringLiteral("description"),
            ns + QStringLiteral("name"), ns + QStringLiteral("url"), ns + QStringLiteral("image"),
            ns + QStringLiteral("textinput")}));
    EXPECT_EQ(vocab->classes(), (QStringList{ns + QStringLiteral("item"), ns + QStringLiteral("channel")}));
    EXPECT_STR(vocab->channel()->uri(), ns + QStringLiteral("channel"));
    EXPECT_FALSE(vocab->channel()->isProperty());
    EXPECT_FALSE(vocab->item()->isProperty());
    EXPECT_TRUE(vocab->textinput()->isProperty());
    // Ids are handed out one after the other, so this holds only while channel is created directly
    // after item.
    EXPECT_EQ(vocab->channel()->id(), vocab->item()->id() + 1);
}

} // namespace

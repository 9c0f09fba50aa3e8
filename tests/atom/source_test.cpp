/*
 * Builds a feed entry's source element from inline XML and checks what Atom::Source reads from it,
 * through its getters and in the text debugInfo() writes. The first two tests pass their child
 * elements through sourceOf(), which adds the surrounding entry. The last one starts from a
 * default-constructed Source and expects every query it makes to come back null, empty or 0.
 */
#include "atom/source.h"

#include "constants.h"
#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The xml:base sits on the entry, so a resolved link shows that the base is found through the
// parent. The DocumentSource and its QDomDocument are temporaries that end with the return
// statement; the Source handed back must still resolve against that base.
Atom::Source sourceOf(const QByteArray &children)
{
    const QByteArray xml = "<entry xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/'><source>"
        + children + "</source></entry>";
    return Atom::Source(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomSource, ReadsFeedMetadataWithoutCompletingIconAndLogo)
{
    const Atom::Source source = sourceOf(
        "<id> urn:origin </id><title type='html'>&lt;b&gt;Origin&lt;/b&gt;</title><subtitle>A &amp; B</subtitle>"
        "<rights type='text/plain'>dropped</rights><icon>i.png</icon><logo>l.png</logo>"
        "<updated>2023-12-31T23:59:59Z</updated><generator version='1'>Gen</generator>"
        "<link href='home'/><link rel='self' href='feed'/><category term='t'/>"
        "<author><name>A</name></author><contributor><name>C1</name></contributor><contributor><name>C2</name></"
        "contributor>");
    EXPECT_EQ(source.id(), QStringLiteral("urn:origin"));
    EXPECT_EQ(source.title(), QStringLiteral("<b>Origin</b>"));
    // XML parsing turns the input into A & B, and the getter escapes this untyped text again as
    // HTML. The title, marked html, comes back as bare markup.
    EXPECT_EQ(source.subtitle(), QStringLiteral("A &amp; B"));
    EXPECT_TRUE(source.rights().isNull());
    EXPECT_EQ(source.icon(), QStringLiteral("i.png"));
    EXPECT_EQ(source.logo(), QStringLiteral("l.png"));
    // One second before 2024-01-01T00:00:00Z, which is 1704067200.
    EXPECT_EQ(source.updated(), 1704067199u);
    EXPECT_EQ(source.generator().name(), QStringLiteral("Gen"));
    ASSERT_EQ(source.links().size(), 2);
    EXPECT_EQ(source.links()[0].href(), QStringLiteral("http://example.org/home"));
    EXPECT_EQ(source.categories().size(), 1);
    EXPECT_EQ(source.authors().size(), 1);
    ASSERT_EQ(source.contributors().size(), 2);
    EXPECT_EQ(source.contributors()[1].name(), QStringLiteral("C2"));

    // The null rights get no line. The link without a rel is written as alternate, while a
    // person's missing email and uri keep their lines, empty between the marks.
    EXPECT_EQ(source.debugInfo(), QStringLiteral(R"(### Source: ###################
title: #<b>Origin</b>#
subtitle: #A &amp; B#
id: #urn:origin#
icon: #i.png#
logo: #l.png#
### Generator: ###################
name: #Gen#
version: #1#
### Generator end ################
updated: #Sun Dec 31 23:59:59 2023#
### Link: ###################
href: #http://example.org/home#
rel: #alternate#
### Link end ################
### Link: ###################
href: #http://example.org/feed#
rel: #self#
### Link end ################
### Category: ###################
term: #t#
### Category end ################
### Authors: ###################
### Person: ###################
name: #A#
email: ##
uri: ##
### Person end ################
### Contributors: ###################
### Person: ###################
name: #C1#
email: ##
uri: ##
### Person end ################
### Person: ###################
name: #C2#
email: ##
uri: ##
### Person end ################
### Source end ################
)"));
}

TEST(AtomSource, EmptySourceStillWritesListHeaders)
{
    const Atom::Source source = sourceOf("<updated>not a date</updated>");
    // An unreadable date gives 0, and the text below then has no updated line.
    EXPECT_EQ(source.updated(), 0u);
    EXPECT_TRUE(source.generator().isNull());
    EXPECT_EQ(source.debugInfo(),
        QStringLiteral("### Source: ###################\n"
                       "### Authors: ###################\n"
                       "### Contributors: ###################\n"
                       "### Source end ################\n"));
}

TEST(AtomSource, NullSourceReadsEmpty)
{
    const Atom::Source source;
    EXPECT_TRUE(source.isNull());
    EXPECT_TRUE(source.authors().isEmpty());
    EXPECT_TRUE(source.generator().isNull());
    EXPECT_TRUE(source.title().isNull());
    EXPECT_EQ(source.updated(), 0u);
}

} // namespace

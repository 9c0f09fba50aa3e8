/*
 * Checks how a feed element is read: its metadata, links, people and entries, the completion of
 * relative addresses, the text dump, the list of unhandled elements and visitor dispatch. Tests
 * turn XML bytes into a feed through one helper, then compare either single getters or the whole
 * dump. The dumps are compared as exact strings, so a change of field order, escaping or blank
 * handling shows up here. Default-constructed and empty feeds mark the border between an invalid
 * document and a valid one without content.
 */
#include "atom/feeddocument.h"

#include "atom/entrydocument.h"
#include "constants.h"
#include "documentsource.h"
#include "documentvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The source is a temporary that is gone once this returns, so the feed handed back must keep hold
// of the tree it reads. The source address is empty, which leaves xml:base in the given XML to
// complete relative addresses.
Atom::FeedDocument feedOf(const QByteArray &xml)
{
    return Atom::FeedDocument(DocumentSource(xml, QString()).asDomDocument().documentElement());
}

TEST(AtomFeedDocument, DumpsContentOfEveryKind)
{
    const Atom::FeedDocument feed = feedOf(TestSupport::fixture("atom/fixtures/xhtml_and_html_content.xml"));
    EXPECT_TRUE(feed.isValid());
    // Plain text comes out escaped and HTML as markup, so a title shows "&amp;" where the subtitle
    // shows a real "<b>". A missing title or date drops its line, as in the entry without a title,
    // but the type of a content block and the three person lines are written even when empty, as
    // "##". Line breaks in untyped content become "<br/>", and binary content is shown by its
    // length alone, here 4 bytes.
    EXPECT_EQ(feed.debugInfo(), QStringLiteral(R"DUMP(### FeedDocument: ###################
title: #Tom &amp; &quot;Jerry&quot; &lt;3 &gt;#
subtitle: #<b>Bold</b> news#
id: #urn:uuid:feed-1#
rights: #<div xmlns="http://www.w3.org/1999/xhtml">© <em xmlns="http://www.w3.org/1999/xhtml">us</em>
 </div>#
updated: #Fri Mar 1 10:00:00 2024#
### Link: ###################
href: #http://example.org/#
rel: #alternate#
### Link end ################
### Authors: ###################
### Person: ###################
name: #Ann#
email: #ann@example.org#
uri: ##
### Person end ################
### Contributors: ###################
### Entry: ###################
title: #<div xmlns="http://www.w3.org/1999/xhtml">An <b xmlns="http://www.w3.org/1999/xhtml">xhtml</b> title</div>#
id: #urn:uuid:entry-xhtml#
### Content: ###################
type: #xhtml#
content: #<div xmlns="http://www.w3.org/1999/xhtml">
  <p xmlns="http://www.w3.org/1999/xhtml">Hello <a xmlns="http://www.w3.org/1999/xhtml" href="http://example.org/x">x</a>
  </p>
 </div>#
### Content end ################
updated: #Fri Mar 1 09:00:00 2024#
### Authors: ###################
### Person: ###################
name: #Ann#
email: #ann@example.org#
uri: ##
### Person end ################
### Contributors: ###################
### Entry end ################
### Entry: ###################
title: #<i>html</i> title#
summary: #Fish &amp; &lt;chips&gt;#
id: #urn:uuid:entry-html#
### Content: ###################
type: #html#
content: #<p>Escaped &amp; markup</p>#
### Content end ################
published: #Wed Feb 28 07:30:00 2024#
### Authors: ###################
### Person: ###################
name: #Ann#
email: #ann@example.org#
uri: ##
### Person end ################
### Contributors: ###################
### Entry end ################
### Entry: ###################
id: #urn:uuid:entry-text#
### Content: ###################
type: ##
content: #line one<br/>line &quot;two&quot; &amp; more#
### Content end ################
### Authors: ###################
### Person: ###################
name: #Ann#
email: #ann@example.org#
uri: ##
### Person end ################
### Contributors: ###################
### Entry end ################
### Entry: ###################
title: #binary#
id: #urn:uuid:entry-binary#
### Content: ###################
type: #application/octet-stream#
binary length: #4#
### Content end ################
### Authors: ###################
### Person: ###################
name: #Ann#
email: #ann@example.org#
uri: ##
### Person end ################
### Contributors: ###################
### Entry end ################
### FeedDocument end ################
)DUMP"));
}

TEST(AtomFeedDocument, IconAndLogoUseTheFeedBase)
{
    const Atom::FeedDocument feed = feedOf(TestSupport::fixture("atom/fixtures/xml_base_feed_and_entry.xml"));
    // The xml:base written on the icon element itself is not used.
    EXPECT_EQ(feed.icon(), QStringLiteral("http://example.org/blog/img/icon.png"));
    EXPECT_EQ(feed.logo(), QStringLiteral("http://example.org/blog/img/logo.png"));
    // Blanks around a generator name are part of the value and must not be trimmed.
    EXPECT_EQ(feed.generator().name(), QStringLiteral("  Generator X  "));
    EXPECT_EQ(feed.generator().uri(), QStringLiteral("http://example.org/blog/gen/"));
    EXPECT_EQ(feed.authors()[0].uri(), QStringLiteral("http://example.org/blog/people/bob"));
    // A category scheme is returned as written, unlike the addresses around it, so "tags/" does
    // not gain the base.
    EXPECT_EQ(feed.categories()[0].scheme(), QStringLiteral("tags/"));
    // The size is asserted, not just expected, because the index below would be out of range on a
    // shorter list.
    ASSERT_EQ(feed.links().size(), 2);
    EXPECT_EQ(feed.links()[1].href(), QStringLiteral("http://example.org/feed.atom"));

    const QList<Atom::Entry> entries = feed.entries();
    ASSERT_EQ(entries.size(), 2);
    // Each entry resolves against its own effective base: the first one works under "blog/2024/",
    // which also reaches its author and content source, while the second resolves directly under
    // "blog/".
    EXPECT_EQ(entries[0].links()[0].href(), QStringLiteral("http://example.org/blog/2024/first.html"));
    EXPECT_EQ(entries[0].authors()[0].uri(), QStringLiteral("http://example.org/blog/2024/dan/"));
    EXPECT_EQ(entries[0].content().src(), QStringLiteral("http://example.org/blog/2024/first.txt"));
    EXPECT_EQ(entries[1].links()[0].href(), QStringLiteral("http://example.org/blog/second.html"));

    const Atom::FeedDocument bare = feedOf("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://x/'>"
                                           "<icon> </icon></feed>");
    EXPECT_TRUE(bare.icon().isNull());
    EXPECT_TRUE(bare.logo().isNull());
    // Zero stands for a missing date, so it cannot be told apart from the epoch itself.
    EXPECT_EQ(bare.updated(), 0u);
}

TEST(AtomFeedDocument, DumpPlacesFeedMetadataBeforeTheLists)
{
    // Written out of order on purpose: the dump has its own fixed order.
    const Atom::FeedDocument feed =
        feedOf("<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/'>"
               "<contributor><name>Cy</name></contributor><category term='c' label='C'/><link rel='self' href='f'/>"
               "<updated>2024-03-01T10:00:00Z</updated><generator version='3'>Gen</generator><logo>l.png</logo>"
               "<icon>i.png</icon><rights>R</rights><id>urn:f</id><title>T</title></feed>");
    EXPECT_EQ(feed.debugInfo(), QStringLiteral(R"(### FeedDocument: ###################
title: #T#
id: #urn:f#
rights: #R#
icon: #http://example.org/i.png#
logo: #http://example.org/l.png#
### Generator: ###################
name: #Gen#
version: #3#
### Generator end ################
updated: #Fri Mar 1 10:00:00 2024#
### Link: ###################
href: #http://example.org/f#
rel: #self#
### Link end ################
### Category: ###################
term: #c#
label: #C#
### Category end ################
### Authors: ###################
### Contributors: ###################
### Person: ###################
name: #Cy#
email: ##
uri: ##
### Person end ################
### FeedDocument end ################
)"));
}

TEST(AtomFeedDocument, UnhandledElementsSkipTheFeedsOwn)
{
    // Elements are matched by namespace and local name together, which is why the iTunes author
    // and the "urn:x" title remain although Atom has elements of the same names. Published and
    // summary are in the Atom namespace but belong to entries, so a feed leaves them unhandled
    // too. Text, comments and processing instructions are not elements and do not appear.
    const Atom::FeedDocument feed = feedOf(
        "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:itunes='http://www.itunes.com/dtds/podcast-1.0.dtd'"
        " xmlns:x='urn:x'>"
        "<author/><contributor/><category/><generator/><icon/><logo/><id/><rights/><title/><subtitle/><updated/>"
        "<link/> text <!-- comment --><?pi data?><itunes:author>I</itunes:author><published>2024-01-01</published>"
        "<x:title>foreign</x:title><entry/><summary/></feed>");
    const QList<QDomElement> unhandled = feed.unhandledElements();
    // Four remain, in document order; the indexed checks below depend on both.
    ASSERT_EQ(unhandled.size(), 4);
    EXPECT_EQ(unhandled[0].namespaceURI(), itunesNamespace());
    EXPECT_EQ(unhandled[0].localName(), QStringLiteral("author"));
    EXPECT_EQ(unhandled[1].localName(), QStringLiteral("published"));
    EXPECT_EQ(unhandled[2].namespaceURI(), QStringLiteral("urn:x"));
    EXPECT_EQ(unhandled[2].localName(), QStringLiteral("title"));
    EXPECT_EQ(unhandled[3].localName(), QStringLiteral("summary"));
}

TEST(AtomFeedDocument, DefaultConstructedIsInvalidAndEmpty)
{
    const Atom::FeedDocument feed;
    EXPECT_FALSE(feed.isValid());
    EXPECT_TRUE(feed.entries().isEmpty());
    EXPECT_TRUE(feed.unhandledElements().isEmpty());
    EXPECT_TRUE(feed.generator().isNull());
    // Unlike the entry document, an invalid feed still writes the two people headings between its
    // outer markers.
    EXPECT_EQ(feed.debugInfo(),
        QStringLiteral("### FeedDocument: ###################\n"
                       "### Authors: ###################\n"
                       "### Contributors: ###################\n"
                       "### FeedDocument end ################\n"));
    // An empty feed element is still a valid document.
    EXPECT_TRUE(feedOf("<feed xmlns='http://www.w3.org/2005/Atom'/>").isValid());
}

// Overrides the feed hook alone, so that visiting another document kind falls back to the
// inherited answer.
class FeedOnlyVisitor : public DocumentVisitor
{
public:
    bool visitAtomFeedDocument(Atom::FeedDocument *document) override
    {
        visited = document;
        return true;
    }
    Atom::FeedDocument *visited = nullptr;
};

TEST(AtomFeedDocument, ReachesItsVisitorHook)
{
    Atom::FeedDocument feed;
    Atom::EntryDocument entryDocument;
    DocumentVisitor plain;
    EXPECT_FALSE(plain.visit(&feed));
    FeedOnlyVisitor visitor;
    // An entry document must not end up in the feed hook: the inherited entry hook answers false,
    // and the pointer checked below is set by the feed visit.
    EXPECT_FALSE(visitor.visit(&entryDocument));
    EXPECT_TRUE(visitor.visit(&feed));
    EXPECT_EQ(visitor.visited, &feed);
}

} // namespace

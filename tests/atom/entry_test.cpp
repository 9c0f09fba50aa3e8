/*
 * Checks what an Atom entry reports once a feed has been parsed from bytes. Most tests build a
 * small feed in place or load a fixture, turn it into a FeedDocument with feedOf and look at the
 * entries it hands out. They cover where authors are taken from, how fields and dates are read,
 * which children count as unhandled, the exact text of the debug dump and the way an entry reaches
 * a visitor.
 */
#include "atom/entry.h"

#include "atom/feeddocument.h"
#include "constants.h"
#include "documentsource.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Gives one name per person, in order; a person without a name adds a null string, so the length
// still tells how many there were.
QStringList namesOf(const QList<Atom::Person> &persons)
{
    QStringList names;
    for (const Atom::Person &person : persons)
        names.append(person.name());
    return names;
}

// Runs the bytes through DocumentSource, so the tests read trees built the way the library builds
// them, with namespaces resolved. The URL is left empty.
Atom::FeedDocument feedOf(const QByteArray &xml)
{
    return Atom::FeedDocument(DocumentSource(xml, QString()).asDomDocument().documentElement());
}

// The four entries of the fixture each stop at a different point of the lookup: the first at its
// own author, the second at the one of its source, the third only at the feed's, the fourth at an
// author that has just an email.
TEST(AtomEntryAuthors, OwnThenSourceThenFeed)
{
    const QList<Atom::Entry> entries = feedOf(TestSupport::fixture("atom/fixtures/entry_with_source.xml")).entries();
    // Asserted and not just expected, because the lines below index up to 3.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(namesOf(entries[0].authors()), QStringList{QStringLiteral("Own Author")});
    EXPECT_EQ(namesOf(entries[1].authors()), QStringList{QStringLiteral("Source Author")});
    // The entry that borrows its authors from the source still reports its own contributor, so the
    // two lists are filled independently.
    EXPECT_EQ(namesOf(entries[1].contributors()), QStringList{QStringLiteral("Entry Contributor")});
    // The feed's contributors never stand in for authors.
    EXPECT_EQ(namesOf(entries[2].authors()), QStringList{QStringLiteral("Feed Author")});
    // An author without a name still counts and stops the fallback.
    ASSERT_EQ(entries[3].authors().size(), 1);
    EXPECT_TRUE(entries[3].authors()[0].name().isNull());
    EXPECT_EQ(entries[3].authors()[0].email(), QStringLiteral("x@example.org"));
}

TEST(AtomEntryAuthors, DirectlyBuiltEntryHasNoFeedAuthors)
{
    const Atom::FeedDocument feed = feedOf(TestSupport::fixture("atom/fixtures/entry_with_source.xml"));
    // Index 2 is the entry that reports "Feed Author" in the test above. Built straight from its
    // element it has no authors, which shows that the feed's list is handed over by entries() and
    // not looked up in the tree.
    const QDomElement third = feed.elementsByTagNameNS(Atom::atom1Namespace(), QStringLiteral("entry"))[2];
    Atom::Entry entry(third);
    EXPECT_TRUE(entry.authors().isEmpty());

    // Copies take the list along; setting it again replaces it.
    const Atom::Entry withFeedAuthors = feed.entries()[2];
    Atom::Entry copy = withFeedAuthors;
    EXPECT_EQ(copy.authors().size(), 1);
    // An empty list takes the fallback away from this copy alone; the entry it was copied from
    // must still report one author.
    copy.setFeedAuthors(QList<Atom::Person>());
    EXPECT_TRUE(copy.authors().isEmpty());
    EXPECT_EQ(withFeedAuthors.authors().size(), 1);
}

// The title and the summary show the two readings of text. Declared as html, the title is
// unescaped once by XML and kept as the markup that remains. The summary has no type and is plain
// text, so its "&" comes back escaped for use as markup. The id loses the white space around it.
TEST(AtomEntry, ReadsFieldsAndDates)
{
    const Atom::FeedDocument feed =
        feedOf("<feed xmlns='http://www.w3.org/2005/Atom'><entry>"
               "<id> urn:1 </id><title type='html'>&lt;b&gt;T&lt;/b&gt;</title><summary>S &amp; s</summary>"
               "<rights>R</rights><updated>2024-01-02T03:04:05Z</updated><published>2024-01-01</published>"
               "<link href='http://a/'/><category term='c'/><content type='html'>&lt;p&gt;C&lt;/p&gt;</content>"
               "</entry><entry><updated>garbage</updated></entry></feed>");
    const QList<Atom::Entry> entries = feed.entries();
    ASSERT_EQ(entries.size(), 2);
    const Atom::Entry &entry = entries[0];
    EXPECT_EQ(entry.id(), QStringLiteral("urn:1"));
    EXPECT_EQ(entry.title(), QStringLiteral("<b>T</b>"));
    EXPECT_EQ(entry.summary(), QStringLiteral("S &amp; s"));
    EXPECT_EQ(entry.rights(), QStringLiteral("R"));
    // 2024-01-01 at midnight UTC is 1704067200; one day (86400) and 3:04:05 (11045) more make
    // 1704164645.
    EXPECT_EQ(entry.updated(), 1704164645u);
    EXPECT_EQ(entry.published(), 1704110400u); // a bare date is noon UTC
    EXPECT_EQ(entry.links().size(), 1);
    EXPECT_EQ(entry.categories().size(), 1);
    EXPECT_EQ(entry.content().asString(), QStringLiteral("<p>C</p>"));
    EXPECT_TRUE(entry.source().isNull());

    // A date that cannot be read gives 0, just as a missing one does. Missing text fields are null
    // and not merely empty.
    const Atom::Entry &empty = entries[1];
    EXPECT_EQ(empty.updated(), 0u);
    EXPECT_EQ(empty.published(), 0u);
    EXPECT_TRUE(empty.content().isNull());
    EXPECT_TRUE(empty.content().asString().isEmpty());
    EXPECT_TRUE(empty.id().isNull());
    EXPECT_TRUE(empty.title().isNull());
}

// The entry holds every child the class reads, most of them empty: an empty element still counts
// as handled. What remains is two elements of other namespaces and one Atom element not read in an
// entry. The loose text and the comment are no elements and do not show up.
TEST(AtomEntry, UnhandledElementsInDocumentOrder)
{
    const Atom::FeedDocument feed =
        feedOf("<feed xmlns='http://www.w3.org/2005/Atom' xmlns:dc='http://purl.org/dc/elements/1.1/'"
               " xmlns:itunes='http://www.itunes.com/dtds/podcast-1.0.dtd'><entry>"
               "<dc:title>foreign title</dc:title> text <published>2024-01-01</published><!-- c -->"
               "<itunes:duration>1:00</itunes:duration><generator>not read here</generator><author/><title/>"
               "<content/><source/><summary/><rights/><updated/><link/><id/><category/><contributor/></entry></feed>");
    const QList<QDomElement> unhandled = feed.entries()[0].unhandledElements();
    ASSERT_EQ(unhandled.size(), 3);
    EXPECT_EQ(unhandled[0].namespaceURI(), dublinCoreNamespace());
    EXPECT_EQ(unhandled[0].localName(), QStringLiteral("title"));
    EXPECT_EQ(unhandled[1].namespaceURI(), itunesNamespace());
    EXPECT_EQ(unhandled[2].namespaceURI(), Atom::atom1Namespace());
    EXPECT_EQ(unhandled[2].localName(), QStringLiteral("generator"));
}

TEST(AtomEntry, ChildrenOfOtherNamespacesAndRepeatsKeepTheirPlace)
{
    // Elements of other namespaces named like Atom's come first; repeated
    // children come back in document order, whatever was read before.
    const Atom::FeedDocument feed =
        feedOf("<feed xmlns='http://www.w3.org/2005/Atom' xmlns:o='urn:other'><entry>"
               "<o:title>no</o:title><o:id>no</o:id><o:link href='http://no/'/><o:author><name>No</name></o:author>"
               "<link href='http://a/'/><title>T</title><author><name>A</name></author><id>urn:1</id>"
               "<link href='http://b/'/><o:content>no</o:content><author><name>B</name></author>"
               "<content>C</content></entry></feed>");
    // A match on the local name alone would return "no" for the title and the id, because the
    // foreign elements stand first.
    const Atom::Entry entry = feed.entries()[0];
    EXPECT_EQ(entry.title(), QStringLiteral("T"));
    EXPECT_EQ(entry.id(), QStringLiteral("urn:1"));
    EXPECT_EQ(entry.content().asString(), QStringLiteral("C"));
    EXPECT_EQ(namesOf(entry.authors()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Copied after some fields have been read but before the links were asked for, so the copy has
    // to find the links whatever state the earlier reads left behind.
    const Atom::Entry copy = entry;
    const QList<Atom::Link> links = copy.links();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0].href(), QStringLiteral("http://a/"));
    EXPECT_EQ(links[1].href(), QStringLiteral("http://b/"));
    // The five are the foreign title, id, link, author and content; the repeated Atom links and
    // authors are not among them.
    EXPECT_EQ(copy.unhandledElements().size(), 5);
}

// Compares the whole dump, line feeds included. A person prints an empty email and uri as "##",
// while an entry leaves out the lines of fields it lacks. The feed's author appears under the
// entry but not under its source.
TEST(AtomEntry, DumpOfAnEntryWithSource)
{
    const QList<Atom::Entry> entries = feedOf(TestSupport::fixture("atom/fixtures/entry_with_source.xml")).entries();
    EXPECT_EQ(entries[2].debugInfo(), QStringLiteral(R"(### Entry: ###################
title: #from feed#
id: #e3#
### Authors: ###################
### Person: ###################
name: #Feed Author#
email: ##
uri: ##
### Person end ################
### Contributors: ###################
### Source: ###################
title: #No authors here#
### Authors: ###################
### Contributors: ###################
### Source end ################
### Entry end ################
)"));
    // With no element behind it, an entry still prints the headings of both person lists.
    EXPECT_EQ(Atom::Entry().debugInfo(),
        QStringLiteral("### Entry: ###################\n"
                       "### Authors: ###################\n"
                       "### Contributors: ###################\n"
                       "### Entry end ################\n"));
}

// The children are written in exactly the reverse of the dump's order, so a dump that followed the
// document would fail at the first line. Both dates are given at midnight UTC and print as such.
TEST(AtomEntry, DumpOrderIgnoresDocumentOrder)
{
    const QList<Atom::Entry> entries = feedOf(
        "<feed xmlns='http://www.w3.org/2005/Atom'><entry>"
        "<contributor><name>Co</name></contributor><author><name>Au</name></author><category term='k'/>"
        "<link rel='related' href='http://r/'/><published>2024-01-01T00:00:00Z</published>"
        "<updated>2024-01-02T00:00:00Z</updated><rights>R</rights><content type='html'>&lt;p&gt;C&lt;/p&gt;</content>"
        "<id>urn:e</id><summary>S</summary><title>T</title></entry></feed>")
                                           .entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].debugInfo(), QStringLiteral(R"(### Entry: ###################
title: #T#
summary: #S#
id: #urn:e#
### Content: ###################
type: #html#
content: #<p>C</p>#
### Content end ################
rights: #R#
updated: #Tue Jan 2 00:00:00 2024#
published: #Mon Jan 1 00:00:00 2024#
### Link: ###################
href: #http://r/#
rel: #related#
### Link end ################
### Category: ###################
term: #k#
### Category end ################
### Authors: ###################
### Person: ###################
name: #Au#
email: ##
uri: ##
### Person end ################
### Contributors: ###################
### Person: ###################
name: #Co#
email: ##
uri: ##
### Person end ################
### Entry end ################
)"));
}

// Accepts Atom entries and keeps the pointer it was given, so a test can compare it with the
// object it passed in.
class EntryVisitor : public SpecificItemVisitor
{
public:
    bool visitAtomEntry(Atom::Entry *item) override
    {
        visited = item;
        return true;
    }
    Atom::Entry *visited = nullptr;
};

// As a SpecificItem pointer, the entry may have another address than the object itself. The
// visitor must get the pointer converted back to the full entry, which the comparison with &entry
// checks. A visitor that overrides nothing reports false.
TEST(AtomEntry, ReachesTheVisitorThroughTheSecondBase)
{
    Atom::Entry entry;
    SpecificItem *item = &entry;
    SpecificItemVisitor plain;
    EXPECT_FALSE(plain.visit(item));
    EntryVisitor visitor;
    EXPECT_TRUE(visitor.visit(item));
    EXPECT_EQ(visitor.visited, &entry);
}

} // namespace

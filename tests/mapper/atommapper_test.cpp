/*
 * Exercises the mapping of Atom 1.0 and 0.3 documents to the format-neutral feed, item, person and
 * image objects. Two tests hand AtomMapper documents they have built themselves; the others send
 * bytes or a fixture through Rivora::parse, so recognition, parsing and mapping are covered
 * together. Complete feeds are compared through debugInfo(), which leaves out null strings and
 * unset numbers, and getters then check states the dump cannot show. The outcome of a parse is
 * kept in the shared parserCollection(), so lastError() has to be read before the next parse
 * replaces it.
 */
#include "mapper/atommapper_p.h"

#include "atom/entrydocument.h"
#include "atom/feeddocument.h"
#include "constants.h"
#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "parsercollection.h"
#include "person.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Passes no format name, so the format has to be recognised from the bytes. A document that cannot
// be used comes back as a null FeedPtr, which is why callers assert on the result before they
// dereference it. The source URL is the same for each call, so it cannot be the cause of a
// difference between two results.
FeedPtr parseBytes(const QByteArray &xml)
{
    return Rivora::parse(DocumentSource(xml, QStringLiteral("http://example.org/feed")));
}

// The name is taken relative to atom/fixtures/ and read as Latin-1. The fixture bytes then go
// through parseBytes(), so fixtures and inline snippets take the same route.
FeedPtr parseFixture(const char *name)
{
    return parseBytes(TestSupport::fixture(QStringLiteral("atom/fixtures/") + QLatin1String(name)));
}

// The default namespace declared here also covers the entries, so snippets need no prefix. Other
// prefixes, such as slash, are not declared, and a test that needs one has to write its own feed
// element. The first literal is wrapped in a QByteArray because two plain character pointers
// cannot be added. An empty argument gives a feed without entries.
QByteArray inFeed(const char *entries)
{
    return QByteArray("<feed xmlns='http://www.w3.org/2005/Atom'>") + entries + "</feed>";
}

// A document of a foreign type that claims to be valid, so when the mapper turns it down the
// reason can only be its type. accept() calls no hook of the visitor and returns false.
class OtherDocument : public SpecificDocument
{
public:
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return true; }
    QString debugInfo() const override { return QString(); }
};

// The type of the document decides, not its content: a default-constructed FeedDocument without
// any XML still maps to a feed, while a foreign document and a null pointer both give a null feed.
TEST(AtomMapper, MapsOnlyAtomDocuments)
{
    const AtomMapper mapper;
    const SpecificDocumentPtr feedDocument(new Atom::FeedDocument);
    const FeedPtr feed = mapper.map(feedDocument);
    ASSERT_TRUE(feed);
    // Shared pointers compare by address, so this demands the very object that was passed in and
    // not an equal copy.
    EXPECT_EQ(feed->specificDocument(), feedDocument);

    EXPECT_FALSE(mapper.map(SpecificDocumentPtr(new OtherDocument)));
    EXPECT_FALSE(mapper.map(SpecificDocumentPtr()));
}

// A lone entry has no surrounding feed, so the feed-level getters must stay null or empty and must
// not borrow from the entry. The language shows this: the item says "fr" while the feed's language
// is null.
TEST(AtomMapper, EntryDocumentIsAFeedOfOneItem)
{
    const DocumentSource source(TestSupport::fixture("atom/fixtures/entry_document.xml"), QString());
    const SpecificDocumentPtr document(new Atom::EntryDocument(source.asDomDocument().documentElement()));
    const FeedPtr feed = AtomMapper().map(document);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->specificDocument(), document);
    EXPECT_TRUE(feed->title().isNull());
    EXPECT_TRUE(feed->link().isNull());
    EXPECT_TRUE(feed->description().isNull());
    EXPECT_TRUE(feed->language().isNull());
    EXPECT_TRUE(feed->copyright().isNull());
    EXPECT_TRUE(feed->authors().isEmpty());
    EXPECT_TRUE(feed->categories().isEmpty());
    EXPECT_TRUE(feed->extensionElements().isEmpty());
    // The pointer is set even when there is no picture; the object behind it reports isNull().
    // Callers can therefore write feed->image()->url() without testing the pointer first.
    ASSERT_TRUE(feed->image());
    EXPECT_TRUE(feed->image()->isNull());
    ASSERT_TRUE(feed->icon());
    EXPECT_TRUE(feed->icon()->isNull());
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->id(), QStringLiteral("urn:uuid:lonely"));
    EXPECT_EQ(items[0]->language(), QStringLiteral("fr"));
    EXPECT_TRUE(items[0]->authors().isEmpty());
}

// Takes the same fixture as the test above through the whole parser. The expected text is compared
// exactly, so the order of fields matters, and a field that starts to be filled shows up as an
// extra line.
TEST(AtomMapperParse, EntryDocumentEndToEnd)
{
    const FeedPtr feed = parseFixture("entry_document.xml");
    ASSERT_TRUE(feed);
    EXPECT_EQ(parserCollection()->lastError(), Success);
    // dynamicCast gives a null pointer for a different type, so this proves that a root entry
    // became an EntryDocument and was not turned into a feed document.
    EXPECT_TRUE(feed->specificDocument().dynamicCast<Atom::EntryDocument>());
    EXPECT_EQ(feed->debugInfo(), QStringLiteral(R"(# Feed begin ######################
# Item begin ######################
id: #urn:uuid:lonely#
title: #Seule#
link: #http://example.org/posts/lonely.html#
content: #Just &lt;one>#
datePublished: #Mon May 6 07:08:09 2024#
dateUpdated: #Mon May 6 07:08:09 2024#
language: #fr#
# Category begin ##################
term: #solo#
# Category end ####################
# Item end ########################
# Feed end ########################
)"));
}

// Expected links lie under different bases, /blog/ for the feed and /blog/2024/ for Dan's uri,
// because the base in force at each element counts. The category scheme "tags/" stays relative,
// and so does the src inside the second entry's markup, which carries its xml:base along instead.
// The first image block is the logo, the second the icon. Item one prints "content: ##", which is
// an empty string; a null one would have no line. Item two has Bob, the feed's author, but not the
// contributor Carol.
TEST(AtomMapperParse, XmlBaseFeedEndToEnd)
{
    const FeedPtr feed = parseFixture("xml_base_feed_and_entry.xml");
    ASSERT_TRUE(feed);
    EXPECT_TRUE(feed->specificDocument().dynamicCast<Atom::FeedDocument>());
    // Feed authors come before contributors; the second entry's id is the
    // digest of its title, link and serialised content.
    EXPECT_EQ(feed->debugInfo(), QStringLiteral(R"DUMP(# Feed begin ######################
title: #Based#
link: #http://example.org/blog/index.html#
# Person begin ####################
name: #Bob#
uri: #http://example.org/blog/people/bob#
# Person end ######################
# Person begin ####################
name: #Carol#
# Person end ######################
# Category begin ##################
term: #news#
scheme: #tags/#
label: #News#
# Category end ####################
# Image begin #####################
url: #http://example.org/blog/img/logo.png#
# Image end #######################
# Image begin #####################
url: #http://example.org/blog/img/icon.png#
# Image end #######################
# Item begin ######################
id: #tag:example.org,2024:1#
title: #First#
link: #http://example.org/blog/2024/first.html#
content: ##
# Person begin ####################
name: #Dan#
uri: #http://example.org/blog/2024/dan/#
# Person end ######################
# Item end ########################
# Item begin ######################
id: #hash:5785be6537ede2287cf6f778e0386e3a#
title: #Second#
link: #http://example.org/blog/second.html#
content: #<div xmlns="http://www.w3.org/1999/xhtml" xml:base="http://example.org/blog/parts/" xmlns:xml="http://www.w3.org/XML/1998/namespace">
  <img xmlns="http://www.w3.org/1999/xhtml" src="pic.png"/>
 </div>#
# Person begin ####################
name: #Bob#
uri: #http://example.org/blog/people/bob#
# Person end ######################
# Item end ########################
# Feed end ########################
)DUMP"));
}

// Covers what the neutral item takes from links and comment modules. The dump comes first; the
// getters after it pin down the values that the dump leaves out.
TEST(AtomMapperParse, EnclosuresAndCommentsEndToEnd)
{
    const FeedPtr feed = parseFixture("enclosure_links.xml");
    ASSERT_TRUE(feed);
    // The second enclosure's length does not fit the neutral signed length.
    EXPECT_EQ(feed->debugInfo(), QStringLiteral(R"(# Feed begin ######################
title: #Casts#
link: #http://example.org/casts#
# Item begin ######################
id: #ep1#
title: #Episode 1#
link: #http://example.org/ep1#
datePublished: #Tue Jan 2 03:04:05 2024#
dateUpdated: #Tue Jan 2 03:04:05 2024#
# Enclosure begin #################
url: #http://example.org/ep1.mp3#
title: #Audio#
type: #audio/mpeg#
length: #12345#
# Enclosure end ###################
# Enclosure begin #################
url: #http://example.org/ep1.mp4#
type: #video/mp4#
# Enclosure end ###################
commentsCount: #7#
commentsFeed: #http://example.org/ep1/comments.atom#
commentPostUri: #http://example.org/ep1/post#
# Item end ########################
# Item begin ######################
id: #hash:f6ac92abfbccee3988a5a9e29a2ac923#
title: #Episode 2#
# Item end ########################
# Feed end ########################
)"));

    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    // A length that cannot be represented becomes 0, the same value as no length, so the dump has
    // no length line for this enclosure.
    EXPECT_EQ(items[0]->enclosures()[1]->length(), 0);
    EXPECT_EQ(items[0]->enclosures()[0]->duration(), 0u);
    EXPECT_TRUE(items[0]->commentsLink().isNull());
    // -1 means that no count was given, which keeps it apart from a real count of 0.
    EXPECT_EQ(items[1]->commentsCount(), -1);
    EXPECT_TRUE(items[1]->link().isNull());
    EXPECT_TRUE(items[1]->enclosures().isEmpty());
    EXPECT_TRUE(items[1]->commentsFeed().isNull());
    EXPECT_TRUE(items[1]->content().isNull());

    // Keys are the namespace followed directly by the local name. Elements that were already
    // mapped, such as slash:comments, are still listed here, so the map is not limited to what the
    // mapper left over.
    const QMultiMap<QString, QDomElement> extensions = items[0]->extensionElements();
    EXPECT_EQ(extensions.size(), 6);
    const QList<QDomElement> keywords = extensions.values(itunesNamespace() + QStringLiteral("keywords"));
    ASSERT_EQ(keywords.size(), 2);
    // QMultiMap::values() returns the values of one key from the latest inserted to the earliest,
    // so "b" before "a" means that the element with "a" went in first.
    EXPECT_EQ(keywords[0].text(), QStringLiteral("b"));
    EXPECT_EQ(keywords[1].text(), QStringLiteral("a"));
    // The iTunes duration remains raw text among the extensions; it is not carried over to the
    // enclosures, whose duration() was 0 above.
    EXPECT_EQ(extensions.value(itunesNamespace() + QStringLiteral("duration")).text(), QStringLiteral("10:00"));
    EXPECT_TRUE(extensions.contains(slashNamespace() + QStringLiteral("comments")));
    EXPECT_TRUE(extensions.contains(commentApiNamespace() + QStringLiteral("commentRss")));

    const QMultiMap<QString, QDomElement> feedExtensions = feed->extensionElements();
    ASSERT_EQ(feedExtensions.size(), 1);
    EXPECT_EQ(feedExtensions.firstKey(), itunesNamespace() + QStringLiteral("explicit"));
}

// Atom 0.3 has to end up in the same neutral fields as 1.0. Plain text is escaped on the way, as
// in "Old &amp; plain", while markup such as <em> is kept. Both items show the feed's language and
// its author Eve. The second item has no id of its own and gets a digest, and its two dates are
// the same.
TEST(AtomMapperParse, Atom03EndToEnd)
{
    const FeedPtr feed = parseFixture("atom03_feed.xml");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->debugInfo(), QStringLiteral(R"DUMP(# Feed begin ######################
title: #Old &amp; plain#
link: #http://example.org/old/#
description: #<em>Still</em> here#
copyright: #<div xmlns="http://www.w3.org/1999/xhtml">(c) <b xmlns="http://www.w3.org/1999/xhtml">2004</b>
 </div>#
language: #en-US#
# Person begin ####################
name: #Eve#
uri: #http://example.org/eve#
email: #eve@example.org#
# Person end ######################
# Item begin ######################
id: #tag:example.org,2004:1#
title: #<b>Bold</b> entry#
link: #http://example.org/old/1#
description: #Plain &lt;summary&gt;#
content: #<p>Escaped body</p>#
datePublished: #Wed Jun 30 12:00:00 2004#
dateUpdated: #Thu Jul 1 09:30:00 2004#
language: #en-US#
# Person begin ####################
name: #Eve#
uri: #http://example.org/eve#
email: #eve@example.org#
# Person end ######################
# Item end ########################
# Item begin ######################
id: #hash:7c1e433de737478cf13c298f069cb19f#
title: #Second &lt;one&gt;#
content: #<div xmlns="http://www.w3.org/1999/xhtml">
  <p xmlns="http://www.w3.org/1999/xhtml">Inline</p>
 </div>#
datePublished: #Tue Jun 29 12:00:00 2004#
dateUpdated: #Tue Jun 29 12:00:00 2004#
language: #en-US#
# Person begin ####################
name: #Eve#
uri: #http://example.org/eve#
email: #eve@example.org#
# Person end ######################
# Item end ########################
# Feed end ########################
)DUMP"));
    // Unmapped Atom 0.3 and foreign elements are extensions of the feed.
    const QMultiMap<QString, QDomElement> extensions = feed->extensionElements();
    // keys() is sorted and repeats a key for each of its values, so this exact list also rules out
    // duplicates and further elements. The "info" key is in the Atom 1.0 namespace although the
    // feed is 0.3.
    EXPECT_EQ(extensions.keys(),
        (QStringList{
            dublinCoreNamespace() + QStringLiteral("subject"), Atom::atom1Namespace() + QStringLiteral("info")}));
}

// Input that is recognisably Atom but cannot be used must give InvalidDocument along with the null
// feed. The first snippet differs from the accepted empty feed at the end in that its root has a
// prefix; the others are a bare 0.3 feed without a version and a 0.3 entry used as the root.
TEST(AtomMapperParse, UnusableAtomIsAnInvalidDocument)
{
    for (const char *xml : {"<a:feed xmlns:a='http://www.w3.org/2005/Atom'/>",
             "<feed xmlns='http://purl.org/atom/ns#'/>", "<entry xmlns='http://purl.org/atom/ns#' version='0.3'/>"}) {
        // Adds the snippet to a failure message, since the loop otherwise gives no clue which
        // input failed.
        SCOPED_TRACE(xml);
        EXPECT_FALSE(parseBytes(xml));
        EXPECT_EQ(parserCollection()->lastError(), InvalidDocument);
    }
    // A feed without title or entries is still valid. Parsing it right after the failures also
    // shows that lastError() goes back to Success.
    EXPECT_TRUE(parseBytes(inFeed("")));
    EXPECT_EQ(parserCollection()->lastError(), Success);
}

// The four entries have updated alone, published alone, both, and neither. A missing date is
// filled from the other one, but two dates that are present are not mixed.
TEST(AtomMapperItem, DatesFallBackOnEachOther)
{
    const FeedPtr feed = parseBytes(inFeed("<entry><updated>2024-01-02T00:00:00Z</updated></entry>"
                                           "<entry><published>2024-01-01T00:00:00Z</published></entry>"
                                           "<entry><published>2024-01-01T00:00:00Z</published>"
                                           "<updated>2024-01-02T00:00:00Z</updated></entry>"
                                           "<entry/>"));
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 4);
    // 1704067200 is 2024-01-01T00:00:00Z, and the second value is 86400 seconds, one day, later.
    const uint first = 1704067200u;
    const uint second = 1704153600u;
    EXPECT_EQ(items[0]->datePublished(), second);
    EXPECT_EQ(items[0]->dateUpdated(), second);
    EXPECT_EQ(items[1]->datePublished(), first);
    EXPECT_EQ(items[1]->dateUpdated(), first);
    EXPECT_EQ(items[2]->datePublished(), first);
    EXPECT_EQ(items[2]->dateUpdated(), second);
    // With nothing to fall back on, both dates are 0, which stands for "no date".
    EXPECT_EQ(items[3]->datePublished(), 0u);
    EXPECT_EQ(items[3]->dateUpdated(), 0u);
}

// Without an id, the item is identified by the MD5 of title, summary, link and content, joined in
// that order with no separator. The entries repeat the same texts with one change at a time.
TEST(AtomMapperItem, IdentifierDigestFollowsTheContent)
{
    const FeedPtr feed = parseBytes(
        inFeed("<entry><title>T</title><summary>S</summary><link href='http://a/'/><content>C</content></entry>"
               "<entry><title>T</title><summary>S</summary><link href='http://a/'/><content>C</content>"
               "<updated>2024-01-01T00:00:00Z</updated></entry>"
               "<entry><title>T</title><summary>S</summary><link href='http://a/'/><content>C!</content></entry>"
               "<entry><id>  </id></entry>"));
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 4);
    // md5 of "TShttp://a/C"
    EXPECT_EQ(items[0]->id(), QStringLiteral("hash:40eb285c1416895475066abece41b70c"));
    // The added date is not part of the digest, so an entry that is merely re-dated keeps its id.
    EXPECT_EQ(items[1]->id(), items[0]->id());
    // One more character in the content, "C!" for "C", is enough for a new id.
    EXPECT_NE(items[2]->id(), items[0]->id());
    // An empty id counts as none: md5 of the empty string.
    EXPECT_EQ(items[3]->id(), QStringLiteral("hash:d41d8cd98f00b204e9800998ecf8427e"));
}

// The entry's list starts with the author from its source element and holds neither of the feed's
// names. Contributors follow the authors on both levels.
TEST(AtomMapperItem, AuthorsBeforeContributors)
{
    const FeedPtr feed = parseFixture("entry_with_source.xml");
    ASSERT_TRUE(feed);
    QStringList names;
    for (const PersonPtr &person : feed->items()[1]->authors())
        names.append(person->name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Source Author"), QStringLiteral("Entry Contributor")}));
    // The list is reused for the feed and has to be emptied, or the entry's names would be
    // compared again.
    names.clear();
    for (const PersonPtr &person : feed->authors())
        names.append(person->name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Feed Author"), QStringLiteral("Feed Contributor")}));
}

// A count is a whole decimal number with optional blanks around it. " 3 " gives 3 and "0" is a
// real count, while words, empty text, fractions and hexadecimal notation give -1.
TEST(AtomMapperItem, CommentsCountReadsDecimals)
{
    const struct {
        const char *text;
        int expected;
    } cases[] = {{"12", 12}, {" 3 ", 3}, {"0", 0}, {"many", -1}, {"", -1}, {"1.5", -1}, {"0x10", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Builds its own feed element because inFeed() does not declare the slash prefix.
        const FeedPtr feed = parseBytes(QByteArray("<feed xmlns='http://www.w3.org/2005/Atom' "
                                                   "xmlns:slash='http://purl.org/rss/1.0/modules/slash/'><entry>"
                                                   "<slash:comments>")
            + c.text + "</slash:comments></entry></feed>");
        ASSERT_TRUE(feed);
        EXPECT_EQ(feed->items()[0]->commentsCount(), c.expected);
    }
}

// Goes through both getters with the same checks: a missing picture is a null image behind a
// usable pointer, with an empty url, a null title and width 0.
TEST(AtomMapperFeed, MissingLogoAndIconAreNullImages)
{
    const FeedPtr feed = parseBytes(inFeed("<title>t</title>"));
    ASSERT_TRUE(feed);
    for (const ImagePtr &image : {feed->image(), feed->icon()}) {
        ASSERT_TRUE(image);
        EXPECT_TRUE(image->isNull());
        EXPECT_TRUE(image->url().isEmpty());
        EXPECT_TRUE(image->title().isNull());
        EXPECT_EQ(image->width(), 0);
    }
    EXPECT_TRUE(feed->link().isNull());
    EXPECT_TRUE(feed->language().isNull());
    EXPECT_TRUE(feed->items().isEmpty());
}

// Shows what lies behind a SpecificItemPtr without a cast: visit() leads to the Atom hook, which
// copies the values the test wants to see.
class EntryVisitor : public SpecificItemVisitor
{
public:
    bool visitAtomEntry(Atom::Entry *item) override
    {
        id = item->id();
        feedAuthors = item->authors().size();
        return true;
    }
    QString id;
    // Starts at -1 so that a hook that was not reached differs from an entry with an empty author
    // list.
    int feedAuthors = -1;
};

// specificItem() builds a new entry on each call, so its pointers cannot serve as an identity for
// the item. The entry still knows its feed, as its one author shows.
TEST(AtomMapperItem, SpecificItemIsAFreshEntryWithTheFeedAuthors)
{
    const FeedPtr feed = parseFixture("entry_with_source.xml");
    ASSERT_TRUE(feed);
    const ItemPtr item = feed->items()[2];
    const SpecificItemPtr first = item->specificItem();
    // The first entry is still held here, so the second cannot land at the same address and the
    // comparison means something.
    EXPECT_NE(first, item->specificItem());
    EntryVisitor visitor;
    // The visitor gets a raw pointer; the shared pointer "first" keeps the entry alive during the
    // visit.
    EXPECT_TRUE(visitor.visit(first.data()));
    EXPECT_EQ(visitor.id, QStringLiteral("e3"));
    EXPECT_EQ(visitor.feedAuthors, 1);
}

} // namespace

/*
 * Checks how FeedRSS2Impl presents an RSS 2.0 document as neutral feed, item, enclosure, person
 * and category objects. Tests pass fragments of channel or item markup to a chain of helpers that
 * wrap them, build the DOM, read it into an RSS2::Document and put the mapper on top, so format
 * detection by parse() plays no part. Tables hold variants of one rule, and single assertions the
 * rest. Each call of a helper builds a document of its own, so the tests share no state and can
 * run in any order.
 */
#include "mapper/rss2impl_p.h"
#include "documentsource.h"
#include "person.h"
#include "rss2/document.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Joined directly behind "<rss", so the first declaration needs its leading space. The content
// prefix is not among these; markup using content:encoded declares it on the element itself.
const char namespaces[] = " xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
                          " xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\""
                          " xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\""
                          " xmlns:atom=\"http://www.w3.org/2005/Atom\""
                          " xmlns:dc=\"http://purl.org/dc/elements/1.1/\"";

// The QByteArray conversion is needed because two plain character pointers cannot be added. The
// model is copied to the heap since the mapper takes it by shared pointer.
QSharedPointer<RSS2::Document> documentOf(const QByteArray &channelContent)
{
    return QSharedPointer<RSS2::Document>(new RSS2::Document(RSS2::Document::fromXML(
        DocumentSource("<rss" + QByteArray(namespaces) + "><channel>" + channelContent + "</channel></rss>", QString())
            .asDomDocument())));
}

FeedRSS2Impl feedOf(const QByteArray &channelContent)
{
    return FeedRSS2Impl(documentOf(channelContent));
}

// The feed is a temporary that is gone when this returns, so the items must keep alive whatever
// they read from.
QList<ItemPtr> itemsOf(const QByteArray &channelContent)
{
    return feedOf(channelContent).items();
}

// Gives a null pointer if no item was read, where first() would be invalid on the empty list.
ItemPtr itemOf(const QByteArray &itemContent)
{
    const QList<ItemPtr> items = itemsOf("<item>" + itemContent + "</item>");
    return items.value(0);
}

} // namespace

// Up to three fields count as hours, minutes and seconds: 1:02:03 is 3600 + 120 + 3 = 3723. Fields
// may exceed 59, so 1:75 is 60 + 75 = 135. An empty field or a fourth one makes the whole value 0,
// but a negative last field merely adds nothing, as in "1:-5". A fraction is allowed on the last
// field, needs digits on both sides of the point and is cut off, not rounded.
TEST(RSS2ImplDuration, ItunesDurationRules)
{
    // The last row is the largest result a 32-bit uint holds: 1193046 * 3600 + 28 * 60 + 15 =
    // 4294967295. The row before it would need far more and must give 0, not a wrapped number.
    const struct {
        const char *text;
        uint seconds;
    } cases[] = {
        {"1:02:03", 3723},
        {"5:30", 330},
        {"90", 90},
        {"1:75", 135},
        {"0:0:61", 61},
        {"1:2:3:4", 0},
        {"abc", 0},
        {"-5", 0},
        {"1::3", 0},
        {":30", 0},
        {"", 0},
        {" 7 ", 7},
        {"1:-5", 60},
        // White space around the value, and a fraction of the seconds.
        {"\n\t\t28:59\n", 1739},
        {"00:04:49.0", 289},
        {"1:02:03.999", 3723},
        {"5:30.25", 330},
        {"1.5", 1},
        {"1.", 0},
        {"1.5.5", 0},
        {"1.x", 0},
        {"1.5:30", 0},
        {"1:.5", 0},
        // Too long to count in seconds: treated as unreadable instead of overflowing.
        {"2147483647:59:59", 0},
        {"1193046:28:15", 4294967295u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(itunesDurationSeconds(QString::fromLatin1(c.text)), c.seconds);
    }
    // Tested apart from the table, whose "" becomes an empty but not null string.
    EXPECT_EQ(itunesDurationSeconds(QString()), 0u);
}

// The duration belongs to the item: 1:00 gives both enclosures 60 seconds, and the 9 nested inside
// the first enclosure is ignored.
TEST(RSS2ImplDuration, ReadFromTheItemForEveryEnclosure)
{
    const ItemPtr item = itemOf("<enclosure url=\"a\"><itunes:duration>9</itunes:duration></enclosure>"
                                "<enclosure url=\"b\"/><itunes:duration>1:00</itunes:duration>");
    ASSERT_TRUE(item);
    const QList<EnclosurePtr> enclosures = item->enclosures();
    ASSERT_EQ(enclosures.size(), 2);
    EXPECT_EQ(enclosures[0]->duration(), 60u);
    EXPECT_EQ(enclosures[1]->duration(), 60u);
    // Without a duration the result is 0, the same as for an unreadable one.
    EXPECT_EQ(itemOf("<enclosure url=\"a\"/>")->enclosures()[0]->duration(), 0u);
}

// A link with text wins; a missing or empty one gives way to the guid, unless that says
// isPermaLink="false". A guid without the attribute counts as a permanent link.
TEST(RSS2ImplItemLink, FallsBackToAPermaLinkGuid)
{
    const struct {
        const char *content;
        QString link;
    } cases[] = {
        {"<guid>http://e/g</guid>", QStringLiteral("http://e/g")},
        {"<guid isPermaLink=\"false\">http://e/g</guid>", QString()},
        {"<link/><guid>http://e/g</guid>", QStringLiteral("http://e/g")},
        {"<link>http://e/l</link><guid>http://e/g</guid>", QStringLiteral("http://e/l")},
        {"<guid/>", QStringLiteral("")},
        {"", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_STR(itemOf(c.content)->link(), c.link);
    }
}

// A guid is used as it stands, even when it is no permanent link. Otherwise the id is "hash:" and
// the MD5 of title, description, link and content joined without separators, absent parts adding
// nothing.
TEST(RSS2ImplItemId, GuidOrHashOfTheNeutralTexts)
{
    EXPECT_STR(itemOf("<guid isPermaLink=\"false\">abc</guid>")->id(), QStringLiteral("abc"));

    // md5 of "T" + "D" + "http://e/x" + "C"; an empty guid counts as none.
    const QList<ItemPtr> items =
        itemsOf("<item><title>T</title><description>D</description><guid/><link>http://e/x</link>"
                "<content:encoded xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">C</content:encoded></item>"
                "<item><title>T</title><description>D</description><link>http://e/x</link>"
                "<content:encoded xmlns:content=\"http://purl.org/rss/1.0/modules/content/\">C</content:encoded></item>"
                "<item><title>T</title></item>");
    ASSERT_EQ(items.size(), 3);
    EXPECT_STR(items[0]->id(), QStringLiteral("hash:80d858f85c0ac8332d1a34aeeda1f2b5"));
    // These two items differ just by the empty guid, so equal ids show that it has no effect.
    EXPECT_STR(items[1]->id(), items[0]->id());
    // md5("T")
    EXPECT_STR(items[2]->id(), QStringLiteral("hash:b9ece18c950afbfa6b0fdbfa4ff731d3"));
}

// A missing or unreadable count is -1, which keeps it apart from a real 0. The unprefixed comments
// element holds a link, so a number in it is not taken as the count.
TEST(RSS2ImplItemComments, CountFeedAndPostUri)
{
    const struct {
        const char *content;
        int count;
    } counts[] = {
        {"<slash:comments>12</slash:comments>", 12},
        {"<slash:comments>0</slash:comments>", 0},
        {"<slash:comments>many</slash:comments>", -1},
        {"<comments>12</comments>", -1},
        {"", -1},
    };
    for (const auto &c : counts) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(itemOf(c.content)->commentsCount(), c.count);
    }

    EXPECT_STR(itemOf("<wfw:commentRSS>upper</wfw:commentRSS>")->commentsFeed(), QStringLiteral("upper"));
    // Both spellings of the element are read. With both present commentRss decides, even when it
    // is empty.
    EXPECT_STR(itemOf("<wfw:commentRSS>upper</wfw:commentRSS><wfw:commentRss/>")->commentsFeed(), QStringLiteral(""));
    EXPECT_STR(itemOf("")->commentsFeed(), QString());
    EXPECT_STR(itemOf("<wfw:comment> http://e/post </wfw:comment>")->commentPostUri(), QStringLiteral("http://e/post"));
    EXPECT_STR(itemOf("<comments>http://e/c</comments>")->commentsLink(), QStringLiteral("http://e/c"));
}

// The two times are 2021-04-05 08:00 and 2021-04-06 09:15 UTC, in seconds since 1970.
TEST(RSS2ImplItemDates, UpdatedFromAtomElseWhenPublished)
{
    const ItemPtr updated = itemOf("<pubDate>Mon, 05 Apr 2021 08:00:00 GMT</pubDate>"
                                   "<atom:updated>2021-04-06T09:15:00Z</atom:updated>");
    EXPECT_EQ(updated->datePublished(), 1617609600u);
    EXPECT_EQ(updated->dateUpdated(), 1617700500u);

    // An empty atom:updated counts as absent, so the publication date stands in.
    const ItemPtr published = itemOf("<pubDate>Mon, 05 Apr 2021 08:00:00 GMT</pubDate><atom:updated/>");
    EXPECT_EQ(published->dateUpdated(), 1617609600u);
    EXPECT_EQ(itemOf("")->dateUpdated(), 0u);
    // An unreadable date is not the same as an empty one: it gives 0 and does not fall back to
    // pubDate.
    EXPECT_EQ(
        itemOf("<pubDate>Mon, 05 Apr 2021 08:00:00 GMT</pubDate><atom:updated>soon</atom:updated>")->dateUpdated(), 0u);
}

// The form "address (name)" is split into e-mail and name.
TEST(RSS2ImplItemAuthors, OnePersonOrNone)
{
    const QList<PersonPtr> authors = itemOf("<author>jo@e.org (Jo Doe)</author>")->authors();
    ASSERT_EQ(authors.size(), 1);
    EXPECT_STR(authors[0]->name(), QStringLiteral("Jo Doe"));
    EXPECT_STR(authors[0]->email(), QStringLiteral("jo@e.org"));
    EXPECT_STR(itemOf("<dc:creator>Ann</dc:creator>")->authors().value(0)->name(), QStringLiteral("Ann"));
    // A blank author element still takes precedence over dc:creator, so the result is no person
    // instead of Ann.
    EXPECT_TRUE(itemOf("<author>  </author><dc:creator>Ann</dc:creator>")->authors().isEmpty());
    EXPECT_TRUE(itemOf("")->authors().isEmpty());
}

// Editor and web master are not reported as feed authors. Image and icon are objects even when the
// channel has none, so callers test isNull() and not the pointer; a missing image still reports 88
// by 31.
TEST(RSS2ImplFeed, ImageIconAuthorsAndCategories)
{
    const FeedRSS2Impl plain = feedOf("<managingEditor>ed@e (Ed)</managingEditor><webMaster>wm@e</webMaster>");
    EXPECT_TRUE(plain.authors().isEmpty());
    ASSERT_TRUE(plain.image());
    EXPECT_TRUE(plain.image()->isNull());
    EXPECT_EQ(plain.image()->width(), 88);
    EXPECT_EQ(plain.image()->height(), 31);
    ASSERT_TRUE(plain.icon());
    EXPECT_TRUE(plain.icon()->isNull());
    EXPECT_TRUE(plain.categories().isEmpty());
    EXPECT_TRUE(plain.items().isEmpty());

    // The width is 2^32 - 1, one that fits an unsigned 32-bit number but not an int. It is capped
    // at 2^31 - 1.
    const FeedRSS2Impl rich = feedOf("<image><url>u</url><width>4294967295</width></image>"
                                     "<category domain=\"s\"> a  b </category>");
    EXPECT_FALSE(rich.image()->isNull());
    EXPECT_STR(rich.image()->url(), QStringLiteral("u"));
    // The neutral width is an int: a huge width stays positive.
    EXPECT_EQ(rich.image()->width(), 2147483647);
    // The channel image is not offered as an icon as well.
    EXPECT_TRUE(rich.icon()->isNull());
    const QList<CategoryPtr> categories = rich.categories();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_FALSE(categories[0]->isNull());
    // White space is trimmed at the ends and collapsed inside: " a  b " becomes "a b".
    EXPECT_STR(categories[0]->term(), QStringLiteral("a b"));
    EXPECT_STR(categories[0]->scheme(), QStringLiteral("s"));
    EXPECT_STR(categories[0]->label(), QString());
}

// title() returns HTML, while the document's own title stays as the XML parser delivered it.
// Whether a channel title is text to be escaped or markup to be kept depends on the item titles,
// not on its own look: the script title beside a plain item is escaped. In the CDATA row the XML
// text "Tom &amp; Jerry" is decoded to "Tom & Jerry" and escaped once, avoiding a doubled
// "&amp;amp;".
TEST(RSS2ImplFeed, TitleIsHtmlReadyLikeItemTitles)
{
    const struct {
        const char *content;
        QString title;
        QString documentTitle;
    } cases[] = {
        {"<title>AT&amp;T &lt;News&gt;</title>", QStringLiteral("AT&amp;T &lt;News&gt;"),
            QStringLiteral("AT&T <News>")},
        {"<title>&lt;script&gt;x()&lt;/script&gt;</title><item><title>Plain</title></item>",
            QStringLiteral("&lt;script&gt;x()&lt;/script&gt;"), QStringLiteral("<script>x()</script>")},
        // Item titles that carry markup make the channel title markup too.
        {"<title>&lt;i&gt;Mine&lt;/i&gt;</title><item><title>&lt;b&gt;Bold&lt;/b&gt;</title></item>",
            QStringLiteral("<i>Mine</i>"), QStringLiteral("<i>Mine</i>")},
        // CDATA item titles: references in the text are decoded first.
        {"<title>Tom &amp;amp; Jerry</title><item><title><![CDATA[Plain]]></title></item>",
            QStringLiteral("Tom &amp; Jerry"), QStringLiteral("Tom &amp; Jerry")},
        {"<title> Plain </title>", QStringLiteral("Plain"), QStringLiteral("Plain")},
        {"<title/>", QStringLiteral(""), QStringLiteral("")},
        {"", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        const FeedRSS2Impl feed = feedOf(c.content);
        EXPECT_STR(feed.title(), c.title);
        // The static cast is unchecked; it relies on feedOf() having built the mapper on an
        // RSS2::Document.
        EXPECT_STR(feed.specificDocument().staticCast<RSS2::Document>()->title(), c.documentTitle);
    }
}

// The key is namespace URI and local name with nothing between them, and the bare name for
// elements without a namespace. The title is left out, but category stays in although categories()
// reads it too.
TEST(RSS2ImplExtensions, KeyedByNamespaceAndLocalName)
{
    const FeedRSS2Impl feed = feedOf("<category>one</category><atom:link href=\"h1\"/><foo>f</foo>"
                                     "<atom:link href=\"h2\"/><title>t</title>");
    const QMultiMap<QString, QDomElement> extensions = feed.extensionElements();
    // Counts elements, not keys: the two atom:link elements share one key, so four entries have
    // three unique keys, listed in sorted order.
    EXPECT_EQ(extensions.size(), 4);
    EXPECT_EQ(extensions.uniqueKeys(),
        QStringList(
            {QStringLiteral("category"), QStringLiteral("foo"), QStringLiteral("http://www.w3.org/2005/Atomlink")}));
    // Multi-insert: the latest element of a key comes first.
    const QList<QDomElement> links = extensions.values(QStringLiteral("http://www.w3.org/2005/Atomlink"));
    ASSERT_EQ(links.size(), 2);
    EXPECT_STR(links[0].attribute(QStringLiteral("href")), QStringLiteral("h2"));
    EXPECT_STR(links[1].attribute(QStringLiteral("href")), QStringLiteral("h1"));

    const QMultiMap<QString, QDomElement> itemExtensions =
        itemOf("<title>t</title><dc:creator>c</dc:creator><guid>g</guid>")->extensionElements();
    // title and guid are left out here, whereas dc:creator is kept although it can also supply the
    // author.
    EXPECT_EQ(itemExtensions.keys(), QStringList({QStringLiteral("http://purl.org/dc/elements/1.1/creator")}));
}

namespace {

// Takes the title out of an RSS 2.0 item reached through the general SpecificItem pointer. visit()
// picks the method by the item's real type, so a caught title also proves that type.
class RSS2ItemCatcher : public SpecificItemVisitor
{
public:
    bool visitRSS2Item(RSS2::Item *item) override
    {
        title = item->title();
        return true;
    }
    QString title;
};

} // namespace

TEST(RSS2ImplItem, SpecificItemIsAFreshCopy)
{
    const ItemPtr item = itemOf("<title>t</title>");
    const SpecificItemPtr first = item->specificItem();
    // Both pointers are held at once; had the first copy been freed, the second could have been
    // given the same address.
    const SpecificItemPtr second = item->specificItem();
    ASSERT_TRUE(first);
    EXPECT_NE(first.data(), second.data());
    RSS2ItemCatcher catcher;
    EXPECT_TRUE(catcher.visit(first.data()));
    EXPECT_STR(catcher.title, QStringLiteral("t"));
}

// Items and enclosures may be kept by an application after it drops the feed. The block ends the
// item list, and the feed is already gone when itemsOf() returns, so just the two pointers outside
// remain.
TEST(RSS2ImplItem, OutlivesTheFeedAndDocument)
{
    ItemPtr item;
    EnclosurePtr enclosure;
    {
        const QList<ItemPtr> items = itemsOf("<link>http://e</link><item><title>t</title><link>rel</link>"
                                             "<enclosure url=\"u\" type=\"x/y\" length=\"3\"/></item>");
        item = items.value(0);
        enclosure = item->enclosures().value(0);
    }
    EXPECT_STR(item->title(), QStringLiteral("t"));
    EXPECT_STR(item->link(), QStringLiteral("http://e/rel"));
    ASSERT_TRUE(enclosure);
    EXPECT_FALSE(enclosure->isNull());
    EXPECT_STR(enclosure->url(), QStringLiteral("http://e/u"));
    EXPECT_STR(enclosure->type(), QStringLiteral("x/y"));
    EXPECT_EQ(enclosure->length(), 3);
}

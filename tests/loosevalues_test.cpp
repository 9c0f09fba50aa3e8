// Values that real feeds write loosely: white space around URLs, relative
// enclosure URLs, authors with child elements, Media RSS under other URIs.

#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "item.h"
#include "mediacontent.h"
#include "parsercollection.h"
#include "person.h"
#include "rss2/document.h"
#include "rss2/item.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Rivora;

namespace {

// The namespaces text is spliced in straight behind the version attribute, so it has to bring its
// own leading space, as mediaItem() does with " xmlns:m=". Left out, it adds nothing.
QByteArray rss2(const QByteArray &channel, const QByteArray &namespaces = QByteArray())
{
    return "<rss version=\"2.0\"" + namespaces + "><channel>" + channel + "</channel></rss>";
}

// RSS 1.0 puts items beside the channel, not inside it, so the body carries both. The default
// namespace lets them go unprefixed.
QByteArray rss10(const QByteArray &body)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
        + body + "</rdf:RDF>";
}

// The feed title is fixed here; callers pass just the entries.
QByteArray atom(const QByteArray &body)
{
    return "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title>" + body + "</feed>";
}

// The prefix is m and not the usual media, so the element can be recognized by its URI alone,
// which is what the Media RSS rows vary.
QByteArray mediaItem(const char *uri)
{
    return rss2(QByteArray("<item><title>i</title><m:content url=\"https://example.org/v.mp4\"/></item>"),
        QByteArray(" xmlns:m=\"") + uri + "\"");
}

// Answers a placeholder when the feed has no items, so that a lost item shows up as a readable
// mismatch. The field reader runs only on an existing item and may dereference it.
QString firstItem(const FeedPtr &feed, const std::function<QString(const ItemPtr &)> &field)
{
    const QList<ItemPtr> items = feed->items();
    return items.isEmpty() ? QStringLiteral("(no item)") : field(items.first());
}

// The placeholder differs from an empty string on purpose: the row with url=" " expects an
// enclosure that is present and whose URL is empty.
QString enclosureUrl(const ItemPtr &item)
{
    const QList<EnclosurePtr> enclosures = item->enclosures();
    return enclosures.isEmpty() ? QStringLiteral("(no enclosure)") : enclosures.first()->url();
}

QString itemLink(const ItemPtr &item)
{
    return item->link();
}

// Reads the first author's name; the placeholder tells an item without authors from an author
// without a name.
QString authorName(const ItemPtr &item)
{
    const QList<PersonPtr> authors = item->authors();
    return authors.isEmpty() ? QStringLiteral("(no author)") : authors.first()->name();
}

// Two rows expect this placeholder: under an unknown namespace URI the content element must give
// no media entry at all.
QString mediaUrl(const ItemPtr &item)
{
    const QList<MediaContent> media = item->media();
    return media.isEmpty() ? QStringLiteral("(no media)") : media.first().url();
}

} // namespace

TEST(LooseValues, ReadAsWellFormedOnes)
{
    // The row's field function picks the property to compare, so one loop serves links,
    // enclosures, authors and media alike.
    const struct {
        const char *name;
        QByteArray document;
        std::function<QString(const ItemPtr &)> field;
        const char *expected;
    } cases[] = {
        // Enclosure URLs are completed as the item's link is.
        {"relative enclosure", rss2("<link>https://example.org/show</link><item><enclosure url=\"ep1.mp3\"/></item>"),
            enclosureUrl, "https://example.org/show/ep1.mp3"},
        {"rooted enclosure, spaces around",
            rss2("<link>https://example.org/show</link><item><enclosure url=\" /media/ep1.mp3\n\"/></item>"),
            enclosureUrl, "https://example.org/show/media/ep1.mp3"},
        {"absolute enclosure",
            rss2("<link>https://example.org/show</link><item><enclosure url=\"http://cdn.example/e.mp3\"/></item>"),
            enclosureUrl, "http://cdn.example/e.mp3"},
        {"enclosure without channel link", rss2("<item><enclosure url=\"ep1.mp3\"/></item>"), enclosureUrl, "ep1.mp3"},
        // Only a relative path: any scheme, or a host of its own, stays as written.
        {"enclosure with another scheme",
            rss2("<link>https://example.org/show</link><item><enclosure url=\"magnet:?xt=urn:x\"/></item>"),
            enclosureUrl, "magnet:?xt=urn:x"},
        {"enclosure with a capital scheme",
            rss2("<link>https://example.org/show</link><item><enclosure url=\"HTTP://cdn.example/e.mp3\"/></item>"),
            enclosureUrl, "HTTP://cdn.example/e.mp3"},
        {"enclosure with a host of its own",
            rss2("<link>https://example.org/show</link><item><enclosure url=\"//cdn.example/e.mp3\"/></item>"),
            enclosureUrl, "//cdn.example/e.mp3"},
        {"empty enclosure URL", rss2("<link>https://example.org/</link><item><enclosure url=\" \"/></item>"),
            enclosureUrl, ""},
        // White space around URLs.
        {"RSS 1.0 item link",
            rss10("<channel rdf:about=\"c\"><title>c</title><link>\n  http://example.com/\n</link></channel>"
                  "<item rdf:about=\"i\"><title>i</title><link>\n\t\thttp://example.com/1\n\t</link></item>"),
            itemLink, "http://example.com/1"},
        {"Atom href", atom("<entry><title>e</title><link href=\" http://example.com/a \"/><id>x</id></entry>"),
            itemLink, "http://example.com/a"},
        {"Atom relative href",
            atom("<entry xml:base=\"http://example.com/dir/\"><title>e</title><link href=\"\n b.html\"/></entry>"),
            itemLink, "http://example.com/dir/b.html"},
        {"Atom enclosure href",
            atom("<entry><title>e</title><link rel=\"enclosure\" href=\" http://example.com/e.mp3\"/></entry>"),
            enclosureUrl, "http://example.com/e.mp3"},
        // An author with element children is its name child.
        {"author with name child",
            rss2("<item><author><name>Ann Writer</name><title>Product Manager</title></author></item>"), authorName,
            "Ann Writer"},
        {"author with name child after another",
            rss2("<item><author>\n<title>Product Manager</title><name> Ann Writer </name></author></item>"), authorName,
            "Ann Writer"},
        {"author without name child", rss2("<item><author><title>Product Manager</title></author></item>"), authorName,
            "Product Manager"},
        {"author as text", rss2("<item><author>ann@example.com (Ann Writer)</author></item>"), authorName,
            "Ann Writer"},
        // Media RSS under the URIs feeds use for it.
        {"Media RSS canonical", mediaItem("http://search.yahoo.com/mrss/"), mediaUrl, "https://example.org/v.mp4"},
        {"Media RSS without slash", mediaItem("http://search.yahoo.com/mrss"), mediaUrl, "https://example.org/v.mp4"},
        {"Media RSS over https", mediaItem("https://search.yahoo.com/mrss/"), mediaUrl, "https://example.org/v.mp4"},
        {"Media RSS of the board", mediaItem("http://www.rssboard.org/media-rss"), mediaUrl,
            "https://example.org/v.mp4"},
        {"Media RSS of the board with slash", mediaItem("http://www.rssboard.org/media-rss/"), mediaUrl,
            "https://example.org/v.mp4"},
        {"not Media RSS", mediaItem("http://search.yahoo.com/mrss/x"), mediaUrl, "(no media)"},
        {"not Media RSS either", mediaItem("http://search.yahoo.com/"), mediaUrl, "(no media)"},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, since all rows share the same assertions.
        SCOPED_TRACE(c.name);
        // The source gets an empty URL, so a base for relative links can come from nothing but the
        // document itself.
        const FeedPtr feed = Rivora::parse(DocumentSource(c.document, QString()));
        // Ends the whole test, later rows included, because firstItem() dereferences the feed.
        ASSERT_TRUE(feed);
        EXPECT_STR(firstItem(feed, c.field), QString::fromUtf8(c.expected));
    }
}

TEST(LooseValues, FormatModelsReadTheSame)
{
    // The format's own author is the name child too; its enclosure URL is
    // trimmed but stays as written otherwise.
    const FeedPtr feed = Rivora::parse(DocumentSource(
        rss2("<link>https://example.org/show</link><item><author><name>Ann</name><title>PM</title></author>"
             "<enclosure url=\" ep1.mp3 \"/></item>"),
        QString()));
    ASSERT_TRUE(feed);
    // The cast yields null if the document was taken for another format, which the next assertion
    // catches.
    const auto document = feed->specificDocument().dynamicCast<RSS2::Document>();
    ASSERT_TRUE(document);
    // Guards the first() below, which must not be called on an empty list.
    ASSERT_EQ(document->items().size(), 1);
    const RSS2::Item item = document->items().first();
    EXPECT_STR(item.author(), QStringLiteral("Ann"));
    EXPECT_STR(item.enclosures().first().url(), QStringLiteral("ep1.mp3"));
    // The item has no link element, and the channel's link is not handed down to it.
    EXPECT_STR(item.link(), QString());
}

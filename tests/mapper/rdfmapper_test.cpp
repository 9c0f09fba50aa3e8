/*
 * Exercises the mapping of RDF-based feeds, RSS 1.0 and 0.90, to the format-neutral feed and item
 * objects. Tests of single fields build small documents with rss10() or rss090() and run them
 * through mapRdf(), which calls the parser and the mapper directly. Tests that also concern the
 * choice of parser or lastError() go through parse() instead. Where the concrete type behind a
 * neutral object matters, a visitor finds it out. A generated feed of ten thousand items closes
 * the set.
 */
#include "documentsource.h"
#include "documentvisitor.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "mapper/rdfmapper_p.h"
#include "parsercollection.h"
#include "person.h"
#include "rdf/document.h"
#include "rdf/item.h"
#include "rdf/parser.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Declares the rdf, dc and slash prefixes for the body; others, such as wfw, have to be declared
// inside it. The channel is not supplied, so the body must bring one, or the document is invalid.
QByteArray rss10(const QByteArray &body)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\""
           " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:slash=\"http://purl.org/rss/1.0/modules/slash/\">"
        + body + "</rdf:RDF>";
}

// Unlike rss10(), this supplies a channel, titled "c", so the body consists of items alone. The dc
// and slash prefixes are not declared here.
QByteArray rss090(const QByteArray &body)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
           " xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><channel><title>c</title></channel>"
        + body + "</rdf:RDF>";
}

// Names the RDF parser directly, so no format detection takes part. Callers dereference the result
// without a check, so the XML has to be a valid document with a channel.
FeedPtr mapRdf(const QByteArray &xml)
{
    const SpecificDocumentPtr doc = RDF::Parser().parse(DocumentSource(xml, QStringLiteral("http://example.org/feed")));
    return RDFMapper().map(doc);
}

// Computes the expected digest from readable text, so a test shows what goes into an id. The text
// is hashed as UTF-8 and written as 32 lower-case hex digits.
QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// Valid but of a foreign type, so a null feed can only be due to the type. The Atom tests have a
// class of the same name; the unnamed namespaces keep the two apart when both are linked into one
// program.
class OtherDocument : public SpecificDocument
{
public:
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return true; }
    QString debugInfo() const override { return QString(); }
};

// A foreign document and a null pointer are refused, while an empty RDF document is accepted and
// returned as the same object.
TEST(RDFMapper, OtherDocumentsGiveANullFeed)
{
    EXPECT_FALSE(RDFMapper().map(SpecificDocumentPtr(new OtherDocument)));
    EXPECT_FALSE(RDFMapper().map(SpecificDocumentPtr()));
    const SpecificDocumentPtr doc(new RDF::Document());
    const FeedPtr feed = RDFMapper().map(doc);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->specificDocument(), doc);
}

// The items appear as Z, Y, X, and the dump is compared exactly, so a change in their order fails
// the test. Both dates of item X are the same moment, and a line break in the channel's
// description is kept as <br/>.
TEST(RDFMapperParse, Rss10FeedDump)
{
    const FeedPtr feed =
        parse(DocumentSource(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss10_seq_order_modules.xml")),
            QStringLiteral("http://example.org/feed.rdf")));
    ASSERT_TRUE(feed);
    EXPECT_EQ(parserCollection()->lastError(), Success);
    EXPECT_TRUE(feed->specificDocument().dynamicCast<RDF::Document>());
    EXPECT_STR(feed->debugInfo(), QStringLiteral(R"(# Feed begin ######################
title: #Example &amp; Co#
link: #http://example.org/#
description: #News<br/>about things#
copyright: #Copyright 2024 Example#
language: #en-gb#
# Person begin ####################
name: #Jane Doe#
email: #jane@example.org#
# Person end ######################
# Person begin ####################
name: #John Roe#
email: #john@example.org#
# Person end ######################
# Person begin ####################
name: #Max Mustermann#
# Person end ######################
# Image begin #####################
url: #http://example.org/logo.png#
title: #Example logo#
link: #http://example.org/#
# Image end #######################
# Item begin ######################
id: #http://example.org/z#
title: #Item Z#
link: #http://example.org/z#
# Item end ########################
# Item begin ######################
id: #http://example.org/y#
title: #Item Y#
link: #http://example.org/y#
# Item end ########################
# Item begin ######################
id: #http://example.org/x#
title: #Item X#
link: #http://example.org/x#
description: #About x &lt; y#
content: #<p>Full <b>x</b></p>#
datePublished: #Sat Mar 2 07:30:00 2024#
dateUpdated: #Sat Mar 2 07:30:00 2024#
# Person begin ####################
name: #Jane Doe#
# Person end ######################
commentsCount: #12#
commentsFeed: #http://example.org/x/comments.rss#
commentPostUri: #http://example.org/x/post#
# Item end ########################
# Feed end ########################
)"));
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 3);
    // 2024-03-02T07:30:00Z, the moment that the dump prints as text.
    EXPECT_EQ(items.at(2)->datePublished(), 1709364600u);
    EXPECT_STR(items.at(2)->commentsLink(), QString());
    EXPECT_TRUE(items.at(2)->categories().isEmpty());
    EXPECT_TRUE(items.at(2)->enclosures().isEmpty());
    // Item X has a comment count and comment links, yet no extensions are listed; the Atom mapper,
    // in contrast, keeps such elements in its map.
    EXPECT_TRUE(items.at(2)->extensionElements().isEmpty());
    EXPECT_STR(items.at(2)->language(), QString());
    EXPECT_EQ(items.at(1)->commentsCount(), -1);
    EXPECT_EQ(items.at(0)->commentsCount(), -1);
    EXPECT_TRUE(feed->categories().isEmpty());
    EXPECT_TRUE(feed->extensionElements().isEmpty());
    EXPECT_STR(feed->image()->description(), QString());
    EXPECT_EQ(feed->image()->width(), 0);
    EXPECT_EQ(feed->image()->height(), 0);
    // The icon is a null image behind a valid pointer, so callers can use it without testing the
    // pointer.
    ASSERT_TRUE(feed->icon());
    EXPECT_TRUE(feed->icon()->isNull());
}

// The items of this feed are identified by digests, and the fixed hashes in the dump guard them
// against change: a different digest would make known items look new to a reader that stores ids.
TEST(RDFMapperParse, Rss090FeedDump)
{
    const FeedPtr feed =
        parse(DocumentSource(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss090_three_items.xml")),
            QStringLiteral("http://old.example.com/rss.rdf")));
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->debugInfo(), QStringLiteral(R"(# Feed begin ######################
title: #Old Times#
link: #http://old.example.com/#
description: #Headlines from 1999#
# Item begin ######################
id: #hash:9bb7a36e30a7dbdc664161f2354dd225#
title: #First#
link: #http://old.example.com/1#
# Item end ########################
# Item begin ######################
id: #hash:12465244c3333f633581381755d0e239#
title: #Second#
link: #http://old.example.com/2#
# Item end ########################
# Item begin ######################
id: #hash:140c27121a53e6ca11f5a4eaf5997a32#
title: #Third#
link: #http://old.example.com/3#
# Item end ########################
# Feed end ########################
)"));
    // The fixture has no image, and again the getter returns an object that reports isNull() and
    // not a null pointer.
    ASSERT_TRUE(feed->image());
    EXPECT_TRUE(feed->image()->isNull());
    EXPECT_TRUE(feed->authors().isEmpty());
}

// The second argument of parse() names the format, so this test covers the name under which the
// parser is registered. A channel without items is a valid feed.
TEST(RDFMapperParse, RegisteredUnderRdf)
{
    const QByteArray xml = rss10("<channel rdf:about=\"http://example.org/c\"><title>Hinted</title></channel>");
    const FeedPtr feed = parse(DocumentSource(xml, QString()), QStringLiteral("rdf"));
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->title(), QStringLiteral("Hinted"));
    EXPECT_TRUE(feed->items().isEmpty());
}

// Which visitor hook a document reaches tells its family.
class FamilyVisitor : public DocumentVisitor
{
public:
    bool visitRSS2Document(RSS2::Document *) override { return record("rss2"); }
    bool visitRDFDocument(RDF::Document *) override { return record("rdf"); }
    bool visitAtomFeedDocument(Atom::FeedDocument *) override { return record("atom"); }
    // Remains null if none of the three hooks is reached, so it cannot match an expected name by
    // accident.
    QString family;

private:
    // The value returned here comes back from visit(), where the test expects true.
    bool record(const char *name)
    {
        family = QLatin1String(name);
        return true;
    }
};

// Each root element has to lead to its own parser. The two RDF rows differ in their namespaces,
// RSS 1.0 and 0.90, and must both arrive at the RDF hook.
TEST(RDFMapperParse, EachFamilyReachesItsOwnParser)
{
    const struct {
        const char *family;
        // Held by value because rss10() and rss090() return temporaries; a plain pointer into them
        // would dangle once the table is built.
        QByteArray xml;
        const char *title;
    } cases[] = {
        {"rss2", "<rss version=\"2.0\"><channel><title>Two</title></channel></rss>", "Two"},
        {"atom", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Atom</title></feed>", "Atom"},
        {"rdf", rss10("<channel rdf:about=\"http://example.org/c\"><title>One</title></channel>"), "One"},
        {"rdf", rss090("<item><title>i</title></item>"), "c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml.constData());
        const FeedPtr feed = parse(DocumentSource(c.xml, QStringLiteral("http://example.org/")));
        ASSERT_TRUE(feed);
        FamilyVisitor visitor;
        EXPECT_TRUE(visitor.visit(feed->specificDocument().data()));
        EXPECT_STR(visitor.family, QLatin1String(c.family));
        // The title proves that the content was read and not just the family recognised. In the
        // 0.90 row, "c" comes from the channel that rss090() adds.
        EXPECT_STR(feed->title(), QLatin1String(c.title));
    }
}

// An item without a channel is recognised as RDF but cannot be used, so the feed is null and the
// error is InvalidDocument.
TEST(RDFMapperParse, InvalidRdfIsReportedAsSuch)
{
    const FeedPtr feed = parse(DocumentSource(rss10("<item rdf:about=\"http://example.org/i\"/>"), QString()));
    EXPECT_FALSE(feed);
    EXPECT_EQ(parserCollection()->lastError(), InvalidDocument);
}

// The rdf:about address is the id where there is one. RSS 0.90 items have none and get a digest
// instead, tried here on two identical items, one with another link and one with another
// description.
TEST(ItemRDFImplId, AboutOrDigestOfTheTexts)
{
    const FeedPtr named = mapRdf(rss10("<channel rdf:about=\"http://example.org/c\"/>"
                                       "<item rdf:about=\"http://example.org/i\"><title>T</title></item>"));
    EXPECT_STR(named->items().first()->id(), QStringLiteral("http://example.org/i"));

    const FeedPtr anonymous =
        mapRdf(rss090("<item><title>Same</title><link>http://e/1</link><description>d</description></item>"
                      "<item><title>Same</title><link>http://e/1</link><description>d</description></item>"
                      "<item><title>Same</title><link>http://e/2</link><description>d</description></item>"
                      "<item><title>Same</title><link>http://e/1</link><description>e</description></item>"));
    const QList<ItemPtr> items = anonymous->items();
    ASSERT_EQ(items.size(), 4);
    const QRegularExpression shape(QStringLiteral("^hash:[0-9a-f]{32}$"));
    for (const ItemPtr &item : items)
        EXPECT_TRUE(shape.match(item->id()).hasMatch()) << qPrintable(item->id());
    EXPECT_STR(items.at(0)->id(), QStringLiteral("hash:") + md5(QStringLiteral("Samedhttp://e/1")));
    // Items with the same texts share one id, so an id need not be unique within a feed.
    EXPECT_EQ(items.at(0)->id(), items.at(1)->id());
    EXPECT_NE(items.at(0)->id(), items.at(2)->id());
    EXPECT_NE(items.at(0)->id(), items.at(3)->id());
}

// The wfw prefix is declared on the item because rss10() does not provide it. Text that is not a
// number gives -1, just like a missing element, while a signed number passes through as it is.
TEST(ItemRDFImplComments, SlashCountAndCommentApi)
{
    const FeedPtr feed =
        mapRdf(rss10("<channel rdf:about=\"http://example.org/c\"/>"
                     "<item rdf:about=\"http://example.org/1\" xmlns:wfw=\"http://wellformedweb.org/CommentAPI/\">"
                     "<slash:comments>12</slash:comments><wfw:commentRss>http://e/feed</"
                     "wfw:commentRss><wfw:comment>http://e/post</wfw:comment></item>"
                     "<item rdf:about=\"http://example.org/2\"><slash:comments>twelve</slash:comments></item>"
                     "<item rdf:about=\"http://example.org/3\"><slash:comments>-3</slash:comments></item>"
                     "<item rdf:about=\"http://example.org/4\"/>"));
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(0)->commentsCount(), 12);
    EXPECT_STR(items.at(0)->commentsFeed(), QStringLiteral("http://e/feed"));
    EXPECT_STR(items.at(0)->commentPostUri(), QStringLiteral("http://e/post"));
    EXPECT_EQ(items.at(1)->commentsCount(), -1);
    EXPECT_EQ(items.at(2)->commentsCount(), -3);
    EXPECT_EQ(items.at(3)->commentsCount(), -1);
    EXPECT_STR(items.at(3)->commentsFeed(), QString());
}

// In the XML the contributor stands before the creator, yet A comes before B, so the order follows
// the role and not the document. The blank creator is dropped.
TEST(FeedRDFImplAuthors, CreatorsThenContributors)
{
    const FeedPtr feed = mapRdf(rss10("<channel rdf:about=\"http://example.org/c\"><dc:contributor>B</dc:contributor>"
                                      "<dc:creator>A</dc:creator><dc:creator>  </dc:creator></channel>"
                                      "<item rdf:about=\"http://example.org/i\"><dc:subject>s</dc:subject></item>"));
    const QList<PersonPtr> authors = feed->authors();
    ASSERT_EQ(authors.size(), 2);
    EXPECT_STR(authors.at(0)->name(), QStringLiteral("A"));
    EXPECT_STR(authors.at(1)->name(), QStringLiteral("B"));
    const ItemPtr item = feed->items().first();
    // The channel's authors are not handed down to the item, unlike in the Atom and JSON Feed
    // mappers, and dc:subject does not become a category.
    EXPECT_TRUE(item->authors().isEmpty());
    EXPECT_TRUE(item->categories().isEmpty());
    // Without a date element both dates are 0.
    EXPECT_EQ(item->datePublished(), 0u);
    EXPECT_EQ(item->dateUpdated(), 0u);
    EXPECT_STR(item->content(), QString());
}

// Reached through visit() with an RDF item, it copies the title as the item itself returns it,
// before any mapping.
class RDFItemCatcher : public SpecificItemVisitor
{
public:
    bool visitRDFItem(RDF::Item *item) override
    {
        title = item->originalTitle();
        return true;
    }
    // Still null after the visit if the hook was not called.
    QString title;
};

// specificItem() has to lead back to an RDF item with the original texts.
TEST(ItemRDFImplSpecific, IsTheRdfItem)
{
    const FeedPtr feed = mapRdf(rss10("<channel rdf:about=\"http://example.org/c\"/>"
                                      "<item rdf:about=\"http://example.org/i\"><title>Mine</title></item>"));
    // Keeps the item alive while the visitor works on the raw pointer.
    const SpecificItemPtr specific = feed->items().first()->specificItem();
    RDFItemCatcher catcher;
    EXPECT_TRUE(catcher.visit(specific.data()));
    EXPECT_STR(catcher.title, QStringLiteral("Mine"));
}

// Every field of every item of a large feed: one ordering and one markup
// guess for the lot, so this stays close to linear in the feed size.
TEST(FeedRDFImplLargeFeed, EveryFieldOfTenThousandItems)
{
    const int count = 10000;
    QByteArray body = "<channel rdf:about=\"http://example.org/c\"><title>Big</title><items><rdf:Seq>";
    // The sequence lists the items from 9999 down to 0, while the loop below writes them from 0
    // upwards. The two orders are opposite, so the result shows which of them was followed.
    for (int i = count - 1; i >= 0; --i)
        body += "<rdf:li rdf:resource=\"http://example.org/i" + QByteArray::number(i) + "\"/>";
    body += "</rdf:Seq></items></channel>";
    for (int i = 0; i < count; ++i) {
        // The number goes into each text, the link and the comment count, so a value that ends up
        // on the wrong item can be noticed.
        const QByteArray n = QByteArray::number(i);
        body += "<item rdf:about=\"http://example.org/i" + n + "\"><title>Title " + n
            + "</title><link>http://example.org/" + n + "</link><description>Text " + n
            + "</description><dc:creator>Author " + n
            + "</dc:creator><dc:date>2024-01-01T00:00:00Z</dc:date><slash:comments>" + n + "</slash:comments></item>";
    }
    const FeedPtr feed = parse(DocumentSource(rss10(body), QString()));
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), count);
    // Adding up the counts checks ten thousand values with one comparison; an item whose count was
    // lost would add -1 and spoil the sum.
    qint64 comments = 0;
    int withAuthor = 0;
    for (const ItemPtr &item : items) {
        comments += item->commentsCount();
        withAuthor += item->authors().size();
        EXPECT_FALSE(item->title().isEmpty());
        // The results of these calls are dropped on purpose: they make the mapper compute the
        // fields, so a getter whose cost grows with the feed would slow the test noticeably.
        item->link();
        item->description();
        item->content();
        item->id();
        item->language();
        item->datePublished();
        item->commentsFeed();
        item->commentPostUri();
    }
    // The first item is number 9999 and the last is number 0, so the order of the rdf:Seq wins
    // over the order of the item elements.
    EXPECT_STR(items.first()->title(), QStringLiteral("Title 9999"));
    EXPECT_STR(items.last()->id(), QStringLiteral("http://example.org/i0"));
    // The sum of 0 to 9999 is 10000 * 9999 / 2 = 49995000. The cast comes before the
    // multiplication, so the product is computed in 64 bits even if the count is raised.
    EXPECT_EQ(comments, qint64(count) * (count - 1) / 2);
    // One creator per item, so the number of authors equals the number of items.
    EXPECT_EQ(withAuthor, count);
}

} // namespace

/*
 * Builds small RSS channels from strings and checks what their items answer: joined links, the
 * choice between competing content elements, fallbacks to Dublin Core, title normalisation,
 * unhandled elements, the dump and visitor dispatch. Most tests go through itemOf(), which wraps
 * the given markup in a channel by way of channelOf() and returns the first item. Several answers
 * depend on the whole channel and not on the item alone, so those tests also supply channel
 * elements or sibling items. Two tests leave the document or the element out to pin down the
 * answers that remain.
 */
#include "rss2/item.h"
#include "documentsource.h"
#include "rss2/document.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Declared once on the rss root, so the snippets in the tests can use the dc, content and xhtml
// prefixes. Without the declarations those prefixes would be unbound. The leading space separates
// the first one from the tag name.
const char namespaces[] = " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
                          " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\""
                          " xmlns:xhtml=\"http://www.w3.org/1999/xhtml\"";

// Content is pasted in unescaped, so it has to be well-formed XML and use no prefixes beyond those
// declared above.
RSS2::Document channelOf(const QByteArray &content)
{
    return RSS2::Document::fromXML(
        DocumentSource("<rss" + QByteArray(namespaces) + "><channel>" + content + "</channel></rss>", QString())
            .asDomDocument());
}

// The first item of a channel holding the given channel elements and item content.
RSS2::Item itemOf(const QByteArray &itemContent, const QByteArray &channelContent = QByteArray())
{
    // The document is a temporary that ends with this statement, yet the returned item must still
    // answer link() with the channel's link joined in. Channel content goes before the item.
    const QList<RSS2::Item> items = channelOf(channelContent + "<item>" + itemContent + "</item>").items();
    return items.isEmpty() ? RSS2::Item() : items.first();
}

} // namespace

TEST(RSS2ItemLink, JoinsRelativeLinksToTheChannelLink)
{
    const struct {
        const char *channelLink;
        const char *itemLink;
        QString expected;
    } cases[] = {
        {"http://e/news", "a/b", QStringLiteral("http://e/news/a/b")},
        {"http://e/news/", "/a", QStringLiteral("http://e/news//a")},
        {"http://e/news/", "a", QStringLiteral("http://e/news/a")},
        {"http://e/news", "/a", QStringLiteral("http://e/news/a")},
        {"http://e/news", "../up", QStringLiteral("http://e/news/../up")},
        {"http://e/news", "//cdn.e/x", QStringLiteral("http://e/news//cdn.e/x")},
        {"http://e/news", "HTTP://E/x", QStringLiteral("http://e/news/HTTP://E/x")},
        {"http://e/news", "ftp://f/x", QStringLiteral("http://e/news/ftp://f/x")},
        {"http://e/news", " http://other/x ", QStringLiteral("http://other/x")},
        {"http://e/news", "https://other/x", QStringLiteral("https://other/x")},
        {nullptr, "a/b", QStringLiteral("a/b")},
        {"", "a/b", QStringLiteral("a/b")},
        {"http://e/news", "", QString()},
        {"http://e/news", nullptr, QString()},
    };
    for (const auto &c : cases) {
        // A null pointer makes an empty QLatin1String, so rows without an element can be traced
        // too.
        SCOPED_TRACE(
            QStringLiteral("%1 + %2").arg(QLatin1String(c.channelLink), QLatin1String(c.itemLink)).toStdString());
        // A null pointer leaves the element out, while "" writes an empty one; the table holds
        // rows for both.
        const QByteArray channel = c.channelLink ? "<link>" + QByteArray(c.channelLink) + "</link>" : QByteArray();
        const QByteArray item = c.itemLink ? "<link>" + QByteArray(c.itemLink) + "</link>" : QByteArray();
        EXPECT_STR(itemOf(item, channel).link(), c.expected);
    }
}

TEST(RSS2ItemLink, ChannelLinkAfterTheItemsIsFound)
{
    // The channel link comes last here, so joining must not depend on it having been read before
    // the items.
    const QList<RSS2::Item> items =
        channelOf("<item><link>a</link></item><item><link>b</link></item><link>http://e</link>").items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items[0].link(), QStringLiteral("http://e/a"));
    EXPECT_STR(items[1].link(), QStringLiteral("http://e/b"));
}

TEST(RSS2ItemContent, FirstKindPresentDecides)
{
    // The order of preference is content:encoded, then xhtml:body, then xhtml:div, whatever their
    // order in the item. Presence decides, not text: an empty element of a preferred kind gives an
    // empty string and hides the later kinds. Body and div yield their inner markup without the
    // wrapping tag, and encoded text is trimmed. An encoded element outside the content namespace
    // does not count.
    const struct {
        const char *name;
        const char *content;
        QString expected;
    } cases[] = {
        {"encoded wins over body",
            "<xhtml:body><p>b</p></xhtml:body><content:encoded> <![CDATA[<p>e</p>]]> </content:encoded>",
            QStringLiteral("<p>e</p>")},
        {"empty encoded still wins", "<content:encoded/><xhtml:body><p>b</p></xhtml:body>", QStringLiteral("")},
        {"body over div", "<xhtml:div><i>d</i></xhtml:div><xhtml:body><b>b</b></xhtml:body>",
            QStringLiteral("<b>b</b>")},
        {"div", "<xhtml:div><i>d</i></xhtml:div>", QStringLiteral("<i>d</i>")},
        {"empty body still wins", "<xhtml:body/><xhtml:div><i>d</i></xhtml:div>", QStringLiteral("")},
        {"plain encoded is not content", "<encoded>x</encoded>", QString()},
        {"none", "<description>d</description>", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STR(itemOf(c.content).content(), c.expected);
    }
}

TEST(RSS2ItemGuid, OnlyExactFalseIsNotAPermaLink)
{
    // The attribute is compared exactly, so a capital letter or a leading space leaves the default
    // of true. With two guids the first one decides, as the last row shows. An item without any
    // guid also answers true.
    const struct {
        const char *content;
        bool permaLink;
    } cases[] = {
        {"", true},
        {"<guid>g</guid>", true},
        {"<guid isPermaLink=\"true\">g</guid>", true},
        {"<guid isPermaLink=\"False\">g</guid>", true},
        {"<guid isPermaLink=\" false\">g</guid>", true},
        {"<guid isPermaLink=\"\">g</guid>", true},
        {"<guid isPermaLink=\"false\">g</guid>", false},
        {"<guid isPermaLink=\"false\">g</guid><guid>h</guid>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(itemOf(c.content).guidIsPermaLink(), c.permaLink);
    }
}

TEST(RSS2ItemAccessors, AuthorAndDateFallbacksOnlyWhenAbsent)
{
    EXPECT_STR(itemOf("<dc:creator>Jo</dc:creator>").author(), QStringLiteral("Jo"));
    // An empty author element still counts as present, so dc:creator is not consulted and the
    // answer is empty.
    EXPECT_STR(itemOf("<author/><dc:creator>Jo</dc:creator>").author(), QStringLiteral(""));
    EXPECT_STR(itemOf("").author(), QString());
    // 1617609600 is 2021-04-05 08:00:00 UTC in seconds since 1970, so the ISO form and the RFC 822
    // form further down must agree.
    EXPECT_EQ(itemOf("<dc:date>2021-04-05T08:00:00Z</dc:date>").pubDate(), 1617609600u);
    // The empty pubDate blocks the fallback to dc:date and yields 0, the value that also stands
    // for no date.
    EXPECT_EQ(itemOf("<pubDate/><dc:date>2021-04-05T08:00:00Z</dc:date>").pubDate(), 0u);
    EXPECT_EQ(itemOf("<pubDate>Mon, 05 Apr 2021 08:00:00 GMT</pubDate>").pubDate(), 1617609600u);
    EXPECT_EQ(itemOf("<expirationDate>Mon, 05 Apr 2021 08:00:00 GMT</expirationDate>").expirationDate(), 1617609600u);
}

TEST(RSS2ItemAccessors, RecordsAndPlainFields)
{
    // Elements of the same kind are deliberately interleaved with others: the lists must gather
    // all of them, in document order, and not stop at the first gap.
    const RSS2::Item item = itemOf("<enclosure url=\"1\"/><category>a</category><enclosure url=\"2\"/>"
                                   "<source url=\"s\">S</source><enclosure url=\"3\"/><comments> c </comments>"
                                   "<rating>r</rating><guid> g </guid><category>b</category>");
    const QList<RSS2::Enclosure> enclosures = item.enclosures();
    ASSERT_EQ(enclosures.size(), 3);
    EXPECT_STR(enclosures[2].url(), QStringLiteral("3"));
    ASSERT_EQ(item.categories().size(), 2);
    EXPECT_STR(item.categories()[1].category(), QStringLiteral("b"));
    EXPECT_STR(item.source().url(), QStringLiteral("s"));
    EXPECT_STR(item.comments(), QStringLiteral("c"));
    EXPECT_STR(item.rating(), QStringLiteral("r"));
    EXPECT_STR(item.guid(), QStringLiteral("g"));
    EXPECT_TRUE(itemOf("").source().isNull());
}

TEST(RSS2ItemNormalisation, FollowsTheDocumentGuess)
{
    // The first title is CDATA and no title has markup: every title is read in CDATA mode.
    const QList<RSS2::Item> cdata = channelOf("<item><title><![CDATA[Fish & Chips]]></title></item>"
                                              "<item><title>A\n&quot;B&quot;</title></item>")
                                        .items();
    ASSERT_EQ(cdata.size(), 2);
    // The XML parser hands over a bare ampersand from the CDATA section; this mode escapes it
    // again for HTML output.
    EXPECT_STR(cdata[0].title(), QStringLiteral("Fish &amp; Chips"));
    // This title is not CDATA itself but follows the mode guessed for the document: the line feed
    // becomes a break and the quotes, decoded by the XML parser, are escaped.
    EXPECT_STR(cdata[1].title(), QStringLiteral("A<br/>&quot;B&quot;"));
    // originalTitle() bypasses the normalisation and gives the text as XML decoding left it.
    EXPECT_STR(cdata[1].originalTitle(), QStringLiteral("A\n\"B\""));

    // Markup anywhere in the first titles: every title passes through trimmed.
    const QList<RSS2::Item> markup = channelOf("<item><title> 1 &lt; 2 </title></item>"
                                               "<item><title>&lt;b&gt;bold&lt;/b&gt;</title></item>")
                                         .items();
    // The first title has no markup of its own; the bold tag in its sibling switches both to
    // pass-through, so the less-than sign stays unescaped.
    EXPECT_STR(markup[0].title(), QStringLiteral("1 < 2"));

    // Neither: special characters are escaped, line feeds kept.
    const RSS2::Item plain = itemOf("<title>a &lt; b\nc</title><description>x &amp; y</description>");
    EXPECT_STR(plain.title(), QStringLiteral("a &lt; b\nc"));
    EXPECT_STR(plain.description(), QStringLiteral("x &amp; y"));

    EXPECT_STR(itemOf("<title/>").title(), QStringLiteral(""));
    EXPECT_STR(itemOf("").title(), QString());
    EXPECT_STR(itemOf("").description(), QString());
}

TEST(RSS2ItemWithoutDocument, ReadsRawValues)
{
    const QDomElement element =
        DocumentSource(QByteArray("<item><title>a &lt; b</title><link>rel</link></item>"), QString())
            .asDomDocument()
            .documentElement();
    // With a null document pointer there is no guess to follow and no channel link to join, so the
    // title is not escaped and the link stays relative.
    const RSS2::Item item(element, QSharedPointer<RSS2::Document>());
    EXPECT_STR(item.title(), QStringLiteral("a < b"));
    EXPECT_STR(item.link(), QStringLiteral("rel"));
}

TEST(RSS2ItemNull, AnswersEmptily)
{
    const RSS2::Item item;
    EXPECT_TRUE(item.isNull());
    EXPECT_STR(item.title(), QString());
    EXPECT_STR(item.link(), QString());
    EXPECT_STR(item.content(), QString());
    EXPECT_EQ(item.pubDate(), 0u);
    EXPECT_TRUE(item.guidIsPermaLink());
    EXPECT_TRUE(item.enclosures().isEmpty());
    EXPECT_TRUE(item.source().isNull());
    // The permalink line appears even here, since guidIsPermaLink() answers true without a guid.
    EXPECT_STR(item.debugInfo(),
        QStringLiteral("### Item: ###################\n"
                       "guid is PL: #true#\n"
                       "### Item end ################\n"));
    // Having a document is not enough: this item holds no element, so it is still null and its
    // title is too.
    const RSS2::Item owned(QSharedPointer<RSS2::Document>(new RSS2::Document(channelOf("<item/>"))));
    EXPECT_TRUE(owned.isNull());
    EXPECT_STR(owned.title(), QString());
}

TEST(RSS2ItemUnhandled, ReportsEverythingOutsideTheCoreSet)
{
    // Category, enclosure, dc:creator, content:encoded and xhtml:body are reported although the
    // item has accessors for them, while dc:date is left out. Namespace matters: the plain title
    // is skipped but dc:title is listed.
    const RSS2::Item item = itemOf("<title>t</title><category>c</category><enclosure/><dc:creator>x</dc:creator>"
                                   "<dc:date>2021-01-01</dc:date><content:encoded>e</content:encoded>"
                                   "<guid>g</guid><xhtml:body/><author>a</author><expirationDate/><rating/>"
                                   "<source/><comments/><pubDate/><link/><description/><dc:title>d</dc:title>");
    QStringList names;
    // localName() drops the prefix, so the final "title" in the expected list stands for dc:title.
    for (const QDomElement &element : item.unhandledElements())
        names << element.localName();
    EXPECT_EQ(names,
        QStringList({QStringLiteral("category"), QStringLiteral("enclosure"), QStringLiteral("creator"),
            QStringLiteral("encoded"), QStringLiteral("body"), QStringLiteral("title")}));
}

TEST(RSS2ItemDump, AllLinesInOrder)
{
    // The children are written in a different order from the dump, which shows that the dump has a
    // fixed order of its own. The link is printed after joining, and the rating gets no line
    // although it is set.
    const RSS2::Item item =
        itemOf("<enclosure url=\"http://e/a.mp3\" type=\"audio/mpeg\" length=\"5\"/>"
               "<category>c</category><source url=\"http://o/\">O</source>"
               "<guid isPermaLink=\"true\">http://e/g</guid><pubDate>Mon, 05 Apr 2021 08:00:00 GMT</pubDate>"
               "<comments>http://e/c</comments><author>a@e</author>"
               "<content:encoded>full</content:encoded><description>d</description>"
               "<link>x</link><title>t</title><rating>r</rating>",
            "<link>http://e</link>");
    EXPECT_STR(item.debugInfo(), QStringLiteral(R"(### Item: ###################
title: #t#
link: #http://e/x#
description: #d#
content: #full#
author: #a@e#
comments: #http://e/c#
pubDate: #Mon Apr 5 08:00:00 2021#
guid: #http://e/g#
guid is PL: #true#
### Source: ###################
source: #O#
url: #http://o/#
### Source end ################
### Category: ###################
category: #c#
### Category end ################
### Enclosure: ###################
url: #http://e/a.mp3#
type: #audio/mpeg#
length: #5#
### Enclosure end ################
### Item end ################
)"));
}

TEST(RSS2ItemDump, NoGuidStillPermaLinkAndFalseGuidNot)
{
    EXPECT_STR(itemOf("<title>t</title>").debugInfo(),
        QStringLiteral("### Item: ###################\n"
                       "title: #t#\n"
                       "guid is PL: #true#\n"
                       "### Item end ################\n"));
    // A false answer drops the permalink line altogether; it never prints as #false#.
    EXPECT_STR(itemOf("<guid isPermaLink=\"false\">g</guid>").debugInfo(),
        QStringLiteral("### Item: ###################\n"
                       "guid: #g#\n"
                       "### Item end ################\n"));
}

namespace {

// Overrides only the RSS2 item hook and remembers which object arrived. Returning true is what
// visit() passes back as its result.
class RSS2ItemCatcher : public SpecificItemVisitor
{
public:
    bool visitRSS2Item(RSS2::Item *item) override
    {
        seen = item;
        return true;
    }
    // Not owned: it points at the caller's item and is valid only as long as that item lives.
    RSS2::Item *seen = nullptr;
};

} // namespace

TEST(RSS2ItemVisitor, ReachesTheWholeItemThroughTheSecondBase)
{
    RSS2::Item item = itemOf("<title>t</title>");
    SpecificItem *base = &item;
    SpecificItemVisitor plain;
    // With no hook overridden, the default handling reports the item as not visited.
    EXPECT_FALSE(plain.visit(base));
    RSS2ItemCatcher catcher;
    EXPECT_TRUE(catcher.visit(base));
    // The base pointer may hold a different address from the full object, so this checks that the
    // visitor gets the item through a proper cast and not a reinterpreted pointer.
    EXPECT_EQ(catcher.seen, &item);
    EXPECT_STR(catcher.seen->title(), QStringLiteral("t"));
}

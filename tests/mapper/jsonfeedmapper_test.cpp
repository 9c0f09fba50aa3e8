/*
 * Exercises the mapping of JSON Feed documents to the format-neutral feed, item, person and
 * enclosure objects. JsonFeedMapper and jsonFeedTextToHtml are called directly in one place each;
 * the other checks send a fixture through Rivora::parse and look at the getters or at the complete
 * dump. A recurring rule is that a bad value costs the field and not the feed: it turns into a
 * null string, 0 or an empty list, and parsing still succeeds.
 */
#include "mapper/jsonfeedmapper_p.h"

#include "category.h"
#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "jsonfeed/document.h"
#include "jsonfeed/item.h"
#include "parsercollection.h"
#include "person.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Checks for success itself, so the tests need not repeat it. It uses EXPECT because ASSERT
// returns without a value and does not compile in a function that returns one; callers therefore
// still have to assert on the pointer. The source URL is left empty.
FeedPtr parseFixture(const char *name)
{
    const FeedPtr feed = Rivora::parse(
        DocumentSource(TestSupport::fixture(QStringLiteral("jsonfeed/fixtures/") + QLatin1String(name)), QString()));
    EXPECT_EQ(parserCollection()->lastError(), Success);
    return feed;
}

// An empty document maps to a feed that hands back the same shared pointer, while a null pointer
// gives a null feed.
TEST(JsonFeedMapper, MapsOnlyJsonFeedDocuments)
{
    const JsonFeedMapper mapper;
    const SpecificDocumentPtr document(new JsonFeed::Document);
    const FeedPtr feed = mapper.map(document);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->specificDocument(), document);
    EXPECT_FALSE(mapper.map(SpecificDocumentPtr()));
}

// The getters first check what the dump cannot show, then the dump fixes the rest. Plain text is
// escaped, as in "Notes &amp; Links", while HTML content passes unchanged. The second item names
// no authors and gets the feed's two, but it has no language line although the feed says "en-GB".
TEST(JsonFeedMapper, FullFeedThroughTheNeutralModel)
{
    const FeedPtr feed = parseFixture("full_1_1.json");
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->copyright(), QString());
    EXPECT_TRUE(feed->categories().isEmpty());
    EXPECT_TRUE(feed->extensionElements().isEmpty());
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    // 2026-12-01T09:15:30Z; the update below is 2026-12-02T08:00:00Z. The dump prints the same
    // moments in UTC.
    EXPECT_EQ(items[0]->datePublished(), 1796116530u);
    EXPECT_EQ(items[0]->dateUpdated(), 1796198400u);
    EXPECT_EQ(items[0]->commentsCount(), -1);
    EXPECT_TRUE(items[0]->extensionElements().isEmpty());
    const SpecificItemPtr specific = items[0]->specificItem();
    ASSERT_TRUE(qSharedPointerDynamicCast<JsonFeed::Item>(specific));
    EXPECT_STR(
        qSharedPointerDynamicCast<JsonFeed::Item>(specific)->id(), QStringLiteral("https://example.org/2026/first"));

    // The duration line gives the seconds and their split: 3725 is 1 * 3600 + 2 * 60 + 5, hence
    // 1:2:5. The first image block comes from the large icon, the second from the favicon.
    EXPECT_STR(feed->debugInfo(), QStringLiteral(R"(# Feed begin ######################
title: #Notes &amp; Links#
link: #https://example.org/#
description: #Short notes &lt;and&gt; longer links#
language: #en-GB#
# Person begin ####################
name: #Ann Writer#
uri: #https://example.org/ann#
# Person end ######################
# Person begin ####################
name: #Bo Editor#
# Person end ######################
# Image begin #####################
url: #https://example.org/icon-512.png#
# Image end #######################
# Image begin #####################
url: #https://example.org/favicon-64.png#
# Image end #######################
# Item begin ######################
id: #https://example.org/2026/first#
title: #First &quot;note&quot;#
link: #https://example.org/2026/first#
description: #A greeting#
content: #<p>Hello, <b>world</b></p>#
datePublished: #Tue Dec 1 09:15:30 2026#
dateUpdated: #Wed Dec 2 08:00:00 2026#
language: #fr#
# Person begin ####################
name: #Cy Guest#
uri: #mailto:cy@example.org#
# Person end ######################
# Category begin ##################
term: #greetings#
# Category end ####################
# Category begin ##################
term: #misc#
# Category end ####################
# Enclosure begin #################
url: #https://example.org/first.mp3#
title: #Read aloud#
type: #audio/mpeg#
length: #4200000#
duration: #3725 (1:2:5)#
# Enclosure end ###################
# Enclosure begin #################
url: #https://example.org/first.pdf#
type: #application/pdf#
# Enclosure end ###################
# Item end ########################
# Item begin ######################
id: #2#
link: #https://example.org/2026/second#
content: #<p>Second</p>#
# Person begin ####################
name: #Ann Writer#
uri: #https://example.org/ann#
# Person end ######################
# Person begin ####################
name: #Bo Editor#
# Person end ######################
# Item end ########################
# Feed end ########################
)"));
}

// The single author of version 1 becomes a list with one person. The first item shows the feed's
// author; the second has its own, who replaces the feed's instead of being added.
TEST(JsonFeedMapper, Version1AuthorAtFeedAndItemLevel)
{
    const FeedPtr feed = parseFixture("version1_author.json");
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->authors().size(), 1);
    EXPECT_STR(feed->authors().front()->name(), QStringLiteral("Dee Solo"));
    EXPECT_STR(feed->authors().front()->uri(), QStringLiteral("https://old.example.org/dee"));
    EXPECT_STR(feed->authors().front()->email(), QString());
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(items[0]->authors().size(), 1);
    EXPECT_STR(items[0]->authors().front()->name(), QStringLiteral("Dee Solo"));
    // 2017-05-17T15:02:12Z.
    EXPECT_EQ(items[0]->datePublished(), 1495033332u);
    ASSERT_EQ(items[1]->authors().size(), 1);
    EXPECT_STR(items[1]->authors().front()->name(), QStringLiteral("Eve Other"));
    EXPECT_STR(items[1]->authors().front()->uri(), QString());
}

// Numbers are accepted as ids and turned into text. 9007199254740993 is 2^53 + 1, which a double
// cannot hold, so integers must not pass through one. 12345678901234567000 is beyond the signed
// 64-bit range and appears with its shortest digits, and larger numbers switch to the exponent
// form "1e+21".
TEST(JsonFeedMapper, NumericIdsInTheirShortestForm)
{
    const FeedPtr feed = parseFixture("numeric_ids.json");
    ASSERT_TRUE(feed);
    const QStringList expected = {QStringLiteral("42"), QStringLiteral("-7"), QStringLiteral("1.5"),
        QStringLiteral("9007199254740993"), QStringLiteral("12345678901234567000"), QStringLiteral("1e+21"),
        QStringLiteral("2.5")};
    const QList<ItemPtr> items = feed->items();
    // One item more than the list, because the last one has an empty id and is checked separately
    // below.
    ASSERT_EQ(items.size(), expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_STR(items[i]->id(), expected[i]);
    // An empty id is no id: the item gets a digest, as in the other formats.
    EXPECT_STR(items.last()->id(), QStringLiteral("hash:008c74f880a85d69e94f25f03a4a347e"));
}

// Plain text content has to be turned into HTML, as the neutral content() is markup. It is escaped
// and its line breaks become <br/>; the description stays null and does not receive a copy.
TEST(JsonFeedMapper, ContentTextMadeHtml)
{
    const FeedPtr feed = parseFixture("content_text_only.json");
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->items().size(), 1);
    EXPECT_STR(feed->items().front()->content(),
        QStringLiteral("Fish &amp; chips &lt;cheap&gt;<br/>said &quot;Bo&quot;<br/>then<br/>bye"));
    EXPECT_STR(feed->items().front()->description(), QString());

    // Null and empty text each have a row of their own, and an apostrophe is not escaped. In the
    // row with line breaks, those at both ends disappear, and the two between a and b become one
    // <br/> apiece.
    const struct {
        QString text;
        QString html;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a'b"), QStringLiteral("a'b")},
        {QStringLiteral("\n\na\n\nb\r\r\n"), QStringLiteral("a<br/><br/>b")},
        {QStringLiteral("<&>\""), QStringLiteral("&lt;&amp;&gt;&quot;")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_STR(jsonFeedTextToHtml(c.text), c.html);
    }
}

// The external URL fills in as the item's link. The feed itself has no link here and does not take
// one from its items.
TEST(JsonFeedMapper, ExternalUrlWhenThereIsNoUrl)
{
    const FeedPtr feed = parseFixture("external_url_only.json");
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items[0]->link(), QStringLiteral("https://elsewhere.example.com/article"));
    EXPECT_STR(items[1]->link(), QStringLiteral("https://elsewhere.example.com/other"));
    EXPECT_STR(feed->link(), QString());
    EXPECT_TRUE(feed->image()->isNull());
    EXPECT_TRUE(feed->icon()->isNull());
    EXPECT_TRUE(items[0]->authors().isEmpty());
}

// An unusable date counts as missing, so the other date takes its place, and if both fail the
// result is 0.
TEST(JsonFeedMapper, DatesFallBackAndBadOnesGiveZero)
{
    const FeedPtr feed = parseFixture("bad_dates.json");
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 4);
    // Offsets may move the day. 1796187600 is 05:00 UTC on 2 December 2026, which is 23:30 on the
    // 1st at -05:30; 1796032800 is 10:00 UTC on 30 November, which is midnight on 1 December at
    // +14:00.
    const uint expected[][2] = {
        {1796198400, 1796198400}, // unreadable published: the modified date, fraction dropped
        {0, 0}, // an impossible date and a number
        {1796187600, 1796187600}, // -05:30
        {1796032800, 1796032800}, // +14:00, published from modified
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->datePublished(), expected[i][0]);
        EXPECT_EQ(items[i]->dateUpdated(), expected[i][1]);
    }
}

// The mark stands before the opening brace and must not keep the document from being recognised.
// The accented title shows that the text after it is still decoded correctly.
TEST(JsonFeedMapper, ByteOrderMark)
{
    const FeedPtr feed = parseFixture("byte_order_mark.json");
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->title(), QStringLiteral("Marked"));
    ASSERT_EQ(feed->items().size(), 1);
    EXPECT_STR(feed->items().front()->title(), QStringLiteral("Caf\u00e9"));
}

// Fields of the wrong type are ignored one by one and the item survives. Its id is the MD5 of an
// empty string, as no text was left to digest.
TEST(JsonFeedMapper, WrongTypesAndOutOfRangeNumbers)
{
    const FeedPtr feed = parseFixture("wrong_types.json");
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->title(), QString());
    EXPECT_TRUE(feed->authors().isEmpty());
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 1);
    EXPECT_STR(items[0]->id(), QStringLiteral("hash:d41d8cd98f00b204e9800998ecf8427e"));
    ASSERT_EQ(items[0]->categories().size(), 2);
    ASSERT_EQ(items[0]->authors().size(), 1);
    // A person without a usable name is kept as long as there is a uri.
    EXPECT_STR(items[0]->authors().front()->name(), QString());
    EXPECT_STR(items[0]->authors().front()->uri(), QStringLiteral("https://example.org/u"));
    const QList<EnclosurePtr> enclosures = items[0]->enclosures();
    ASSERT_EQ(enclosures.size(), 5);
    // The five enclosures all stay in the list; the first four have numbers that cannot be used
    // and give 0, and the last shows that good ones still come through.
    const int lengths[] = {0, 0, 0, 0, 12};
    const uint durations[] = {0, 0, 0, 0, 59};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enclosures[i]->length(), lengths[i]);
        EXPECT_EQ(enclosures[i]->duration(), durations[i]);
    }
}

} // namespace

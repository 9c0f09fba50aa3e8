/*
 * Checks the step from an RSS 2 document to a neutral feed, first with the mapper alone and then
 * through the library's parse function. Direct mapping covers the documents that are turned down
 * and the link back to the source document. The parameterized suite parses fixture files and
 * compares the whole debug dump as text, and the closing tests read values that the dump leaves
 * out or shows in another form. The parser collection's last error is shared state that follows
 * the latest parse, so it is read before another parse runs.
 */
#include "mapper/rss2mapper_p.h"
#include "category.h"
#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "parsercollection.h"
#include "person.h"
#include "rss2/document.h"
#include "specificdocument.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Claims to be valid yet is no RSS2::Document, so when the mapper turns it down the reason can
// only be its type and not its validity.
class OtherDocument : public SpecificDocument
{
public:
    // Returns false without calling the visitor, so a visitor learns nothing about this document.
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return true; }
    QString debugInfo() const override { return QString(); }
};

// Passes no format name, unlike the test that asks for "rss2", so these fixtures also exercise the
// parse call without that hint. The callers assert that the feed is non-null before using it.
FeedPtr parseFixture(const char *name)
{
    return Rivora::parse(DocumentSource(TestSupport::fixture(QStringLiteral("rss2/fixtures/") + QLatin1String(name)),
        QStringLiteral("http://feeds.example/")));
}

} // namespace

TEST(RSS2MapperMap, OnlyRSS2DocumentsBecomeFeeds)
{
    const RSS2Mapper mapper;
    EXPECT_TRUE(mapper.map(SpecificDocumentPtr(new OtherDocument)).isNull());
    // A null document is accepted as input and gives a null feed, just as a foreign type does.
    EXPECT_TRUE(mapper.map(SpecificDocumentPtr()).isNull());

    // Built straight from XML, so the mapper is tested without the parser collection choosing a
    // format.
    const QSharedPointer<RSS2::Document> document(new RSS2::Document(RSS2::Document::fromXML(
        DocumentSource(QByteArray("<rss><channel><title>T</title></channel></rss>"), QString()).asDomDocument())));
    const FeedPtr feed = mapper.map(document);
    ASSERT_TRUE(feed);
    // The feed must hand back the very same document object, not an equal copy. The cast brings
    // the address to the base type, since a base subobject need not share the address of the
    // derived object.
    EXPECT_EQ(feed->specificDocument().data(), static_cast<SpecificDocument *>(document.data()));
    EXPECT_STR(feed->title(), QStringLiteral("T"));
}

TEST(RSS2MapperParse, RegisteredFirstUnderRss2)
{
    const DocumentSource source(
        QByteArray("<rss version=\"2.0\"><channel><title>T</title></channel></rss>"), QString());
    const FeedPtr feed = Rivora::parse(source, QStringLiteral("rss2"));
    ASSERT_TRUE(feed);
    // Read before the second parse below, which replaces the stored error.
    EXPECT_EQ(parserCollection()->lastError(), Success);
    // The concrete RSS 2 type can be recovered from the neutral feed by a dynamic cast of its
    // document.
    EXPECT_TRUE(qSharedPointerDynamicCast<RSS2::Document>(feed->specificDocument()));

    // An rss root without a channel fails as a whole: the feed is null and the error is
    // InvalidDocument, even though the XML itself is well formed.
    EXPECT_TRUE(Rivora::parse(DocumentSource(QByteArray("<rss version=\"2.0\"/>"), QString())).isNull());
    EXPECT_EQ(parserCollection()->lastError(), InvalidDocument);
}

// Pairs a file name with the expected dump. The pointers refer to string literals, which live as
// long as the program, so copying the parameters is enough for gtest to keep them until the tests
// run. The file name also becomes part of the test name.
struct FixtureDump {
    const char *fixture;
    const char *dump;
};

// Has no state of its own; it only ties the parameter type to the tests written with TEST_P.
class RSS2MapperFixtures : public testing::TestWithParam<FixtureDump>
{
};

TEST_P(RSS2MapperFixtures, GiveTheExactFeedDump)
{
    const FeedPtr feed = parseFixture(GetParam().fixture);
    // Stops here if parsing failed, because the next checks dereference the feed.
    ASSERT_TRUE(feed);
    EXPECT_EQ(parserCollection()->lastError(), Success);
    // The comparison covers the entire text, so a change to the order, the spacing or the set of
    // printed fields shows up in every fixture it touches.
    EXPECT_STR(feed->debugInfo(), QString::fromUtf8(GetParam().dump));
}

// The raw strings are compared literally: a dump starts right behind the opening parenthesis, and
// its lines stay at column zero because indentation would become part of the expected text. A
// field without a value has no line, so a missing line is a statement about the feed too.
// Durations appear twice, as seconds and split up: 3723 is 1:2:3 and 330 is 0:5:30. An item id
// starting with "hash:" is computed from the item's texts, so editing those texts in a fixture
// changes it.
INSTANTIATE_TEST_SUITE_P(Feeds, RSS2MapperFixtures,
    testing::Values(FixtureDump{"rss091_channel.xml", R"(# Feed begin ######################
title: #Harbour Notes#
link: #http://harbour.example.org/#
description: #Tides &amp; ships, daily#
copyright: #Copyright 2002, Harbour Office#
language: #en-gb#
# Image begin #####################
url: #http://harbour.example.org/logo.gif#
title: #Harbour Notes#
link: #http://harbour.example.org/#
description: #The harbour logo#
height: #31#
width: #120#
# Image end #######################
# Item begin ######################
id: #hash:758810060f52b6b2536ce99bb8393804#
title: #High tide at 5 &lt; 6#
link: #http://harbour.example.org/2002/06/03/tide#
description: #The tide came in.
Then it went out.#
# Item end ########################
# Item begin ######################
id: #hash:493ec087d657e22c4c1f44f74576d088#
title: #Ferry &quot;Gull&quot; delayed#
link: #http://harbour.example.org/2002/06/03/ferry#
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"rss092_cloud_source.xml", R"(# Feed begin ######################
title: #Station Log#
link: #http://station.example.net/log#
description: #Notes from the station#
# Category begin ##################
term: #Weather#
scheme: #http://station.example.net/topics#
# Category end ####################
# Item begin ######################
id: #hash:3d0b11aafc252d2ac2d5d7f4f128d33c#
description: #Wind from the north, force 4.#
# Category begin ##################
term: #Wind#
scheme: #http://station.example.net/topics#
# Category end ####################
# Enclosure begin #################
url: #http://station.example.net/wind.wav#
type: #audio/wav#
length: #12216320#
# Enclosure end ###################
# Item end ########################
# Item begin ######################
id: #hash:d4e00641144ab85355602250c9b65846#
description: #Calm.#
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"podcast_itunes_enclosures.xml", R"(# Feed begin ######################
title: #Night Shift Radio#
link: #https://radio.example.com/#
description: #Late conversations.#
language: #en-us#
# Image begin #####################
url: #https://radio.example.com/art.png#
title: #Night Shift Radio#
link: #https://radio.example.com/#
height: #144#
width: #144#
# Image end #######################
# Item begin ######################
id: #nsr-ep-2#
title: #Episode 2: Owls#
description: #We talk about owls.#
datePublished: #Tue Mar 10 23:00:00 2020#
dateUpdated: #Tue Mar 10 23:00:00 2020#
# Person begin ####################
name: #Mira Host#
email: #host@radio.example.com#
# Person end ######################
# Enclosure begin #################
url: #https://radio.example.com/ep2.mp3#
type: #audio/mpeg#
length: #34216300#
duration: #3723 (1:2:3)#
# Enclosure end ###################
# Item end ########################
# Item begin ######################
id: #nsr-ep-1#
title: #Episode 1: Moths#
description: #Moths, mostly.#
datePublished: #Tue Mar 3 23:00:00 2020#
dateUpdated: #Tue Mar 3 23:00:00 2020#
# Enclosure begin #################
url: #https://radio.example.com/ep1.mp3#
type: #audio/mpeg#
duration: #330 (0:5:30)#
# Enclosure end ###################
# Enclosure begin #################
url: #https://radio.example.com/ep1.ogg#
type: #audio/ogg#
duration: #330 (0:5:30)#
# Enclosure end ###################
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"cdata_titles.xml", R"(# Feed begin ######################
title: #Kitchen Log#
link: #http://kitchen.example.org/#
description: #Recipes#
# Item begin ######################
id: #http://kitchen.example.org/1#
title: #Salt &amp; Pepper &quot;Classics&quot;#
link: #http://kitchen.example.org/1#
# Item end ########################
# Item begin ######################
id: #http://kitchen.example.org/2#
title: #Bread<br/>and butter#
link: #http://kitchen.example.org/2#
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"html_descriptions.xml", R"(# Feed begin ######################
title: #Garden Diary#
link: #http://garden.example.org/#
description: #<b>Weekly</b> notes#
# Item begin ######################
id: #hash:a1e9acdf567df6e737898d8fd647233a#
title: #Roses#
link: #http://garden.example.org/roses#
description: #<p>Pruned the <em>roses</em>.</p>#
# Item end ########################
# Item begin ######################
id: #hash:ee86aeb1b545e81e2002026d0a9f02cf#
title: #Beans &amp; peas#
link: #http://garden.example.org/beans#
description: #Plain text, 3 < 4#
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"dublin_core_content.xml", R"(# Feed begin ######################
title: #Workbench#
link: #https://bench.example.com#
description: #Woodworking notes#
copyright: #CC BY 4.0#
language: #de-DE#
# Item begin ######################
id: #hash:ec5f5a86ae7f76b1b9c66ba07a1eff18#
title: #Dovetails#
link: #https://bench.example.com/dovetails#
description: #Cutting dovetails by hand.#
content: #<p>First, mark the <strong>tails</strong>.</p>#
datePublished: #Sun Apr 4 16:30:00 2021#
dateUpdated: #Tue Apr 6 09:15:00 2021#
# Person begin ####################
name: #Jo Carpenter#
# Person end ######################
# Category begin ##################
term: #Joinery#
# Category end ####################
commentsCount: #12#
commentsLink: #https://bench.example.com/dovetails#comments#
commentsFeed: #https://bench.example.com/dovetails/feed#
commentPostUri: #https://bench.example.com/dovetails/post#
# Item end ########################
# Feed end ########################
)"},
        FixtureDump{"relative_item_link.xml", R"(# Feed begin ######################
title: #Trail Reports#
link: #http://trails.example.org/reports#
description: #Conditions on the trails#
# Item begin ######################
id: #hash:509840fac3fd4fcc5319d9d6f5396087#
title: #North loop#
link: #http://trails.example.org/reports/north/loop.html#
# Item end ########################
# Item begin ######################
id: #south-1#
title: #South loop#
link: #http://trails.example.org/reports/south/loop.html#
# Item end ########################
# Item begin ######################
id: #http://trails.example.org/reports/east#
title: #East ridge#
link: #http://trails.example.org/reports/east#
# Item end ########################
# Feed end ########################
)"}),
    [](const testing::TestParamInfo<FixtureDump> &info) {
        // gtest allows only letters, digits and underscores in a parameter name, so the text is
        // cut at the first dot: "rss091_channel.xml" becomes "rss091_channel". A name without a
        // dot would be kept whole, as find() then returns npos. The results must be unique within
        // the suite, so two fixtures may not differ in their extension alone.
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        return name;
    });

TEST(RSS2MapperNeutralValues, PodcastBeyondTheDump)
{
    const FeedPtr feed = parseFixture("podcast_itunes_enclosures.xml");
    ASSERT_TRUE(feed);
    // The feed carries an itunes author, as the extension keys below show, but it does not count
    // as a neutral author.
    EXPECT_TRUE(feed->authors().isEmpty());
    // The icon pointer is set even when there is no icon; the object itself reports being null.
    EXPECT_TRUE(feed->icon()->isNull());
    EXPECT_EQ(feed->image()->width(), 144);
    EXPECT_STR(feed->copyright(), QString());
    const QMultiMap<QString, QDomElement> extensions = feed->extensionElements();
    // keys() lists one entry per element in sorted order, so the expectation does not depend on
    // the order in the fixture. The local name follows the namespace directly, which gives
    // "1.0.dtdauthor".
    EXPECT_EQ(extensions.keys(),
        QStringList({QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtdauthor"),
            QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtdexplicit")}));

    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    const ItemPtr first = items[0];
    EXPECT_STR(first->link(), QString());
    // The dump shows a description for this item, yet content stays null: the description is not
    // passed off as content.
    EXPECT_STR(first->content(), QString());
    EXPECT_STR(first->language(), QString());
    // -1 stands for an unknown count, whereas 0 would claim that there are no comments.
    EXPECT_EQ(first->commentsCount(), -1);
    EXPECT_STR(first->commentsLink(), QString());
    // The dump's 23:00:00 on 10 March 2020 is this value read as UTC: midnight is 1583798400, plus
    // 82800 seconds. The update time repeats it.
    EXPECT_EQ(first->datePublished(), 1583881200u);
    EXPECT_EQ(first->dateUpdated(), 1583881200u);
    // enclosure appears here although the item also offers it through enclosures(), so code
    // walking the extensions will meet it a second time.
    EXPECT_EQ(first->extensionElements().keys(),
        QStringList({QStringLiteral("enclosure"), QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtdduration"),
            QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtdepisode")}));

    const QList<EnclosurePtr> enclosures = items[1]->enclosures();
    ASSERT_EQ(enclosures.size(), 2);
    // An unknown length reads as 0, and the dump then prints no length line for the enclosure.
    EXPECT_EQ(enclosures[0]->length(), 0);
    // Both files carry the item's single duration, 5:30, as 5 * 60 + 30 = 330 seconds.
    EXPECT_EQ(enclosures[0]->duration(), 330u);
    EXPECT_EQ(enclosures[1]->duration(), 330u);
    EXPECT_STR(enclosures[1]->title(), QString());
}

TEST(RSS2MapperNeutralValues, DublinCoreFeedExtensions)
{
    const FeedPtr feed = parseFixture("dublin_core_content.xml");
    ASSERT_TRUE(feed);
    const QMultiMap<QString, QDomElement> extensions = feed->extensionElements();
    EXPECT_EQ(extensions.keys(), QStringList({QStringLiteral("http://www.w3.org/2005/Atom") + QStringLiteral("link")}));
    // The map holds DOM elements rather than texts, so attributes remain readable.
    EXPECT_STR(extensions.first().attribute(QStringLiteral("rel")), QStringLiteral("self"));

    const ItemPtr item = feed->items().value(0);
    ASSERT_TRUE(item);
    // 16:30 on 4 April 2021 in UTC. The update time below lies 146700 seconds later, so here the
    // two dates come from separate values and not from the fallback.
    EXPECT_EQ(item->datePublished(), 1617553800u);
    EXPECT_EQ(item->dateUpdated(), 1617700500u);
    ASSERT_EQ(item->authors().size(), 1);
    EXPECT_STR(item->authors()[0]->name(), QStringLiteral("Jo Carpenter"));
    // A creator given by name alone yields a person without an e-mail address.
    EXPECT_STR(item->authors()[0]->email(), QString());
}

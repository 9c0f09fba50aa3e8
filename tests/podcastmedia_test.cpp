/*
 * Parses feeds with podcast and media elements and checks the values that come out. Most tests go
 * through the neutral feed and its items, to podcast(), episode(), media() and image(); some also
 * compare with the RSS 2.0 or Atom model underneath, which must agree. Input is either a fixture
 * file, compared through whole debugInfo() dumps, or a small feed built in the test, often from a
 * table of spellings. A value that is missing or unreadable is expected as std::nullopt, a null
 * handle or an empty string, not as an error.
 */
#include "atom/entry.h"
#include "atom/feeddocument.h"
#include "documentsource.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "parsercollection.h"
#include "person.h"
#include "podcastinfo.h"
#include "episodeinfo.h"
#include "mediathumbnail.h"
#include "rss2/document.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Rivora;

namespace {

// The second argument is the address the document is said to come from; fixture paths are handed
// to TestSupport unchanged.
FeedPtr parseFixture(const QString &path)
{
    return Rivora::parse(DocumentSource(TestSupport::fixture(path), QStringLiteral("http://feeds.example/")));
}

FeedPtr parseText(const char *xml)
{
    return Rivora::parse(DocumentSource(QByteArray(xml), QStringLiteral("http://feeds.example/")));
}

// Several tests share this one file, so a change to it can touch dumps, counts and item positions
// in each of them. Each call parses it anew.
FeedPtr podcastFeed()
{
    return parseFixture(QStringLiteral("rss2/fixtures/podcast_every_element.xml"));
}

// An RSS 2.0 item with the given children, in a channel linked to
// https://example.org/show.
ItemPtr rssItem(const QByteArray &children)
{
    // The three prefixes are declared on the root, so callers can write itunes:, podcast: and
    // media: elements without declaring them. The children are inserted as they are and have to be
    // well-formed together.
    const QByteArray xml = "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
                           " xmlns:podcast=\"https://podcastindex.org/namespace/1.0\""
                           " xmlns:media=\"http://search.yahoo.com/mrss/\"><channel>"
                           "<link>https://example.org/show</link><item>"
        + children + "</item></channel></rss>";
    const FeedPtr feed = Rivora::parse(DocumentSource(xml, QString()));
    if (!feed || feed->items().size() != 1) {
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. The failure is recorded here and a null pointer handed back, so callers have to
        // check the item before they use it.
        ADD_FAILURE() << "no item in " << xml.constData();
        return ItemPtr();
    }
    return feed->items().first();
}

} // namespace

TEST(PodcastFeed, EveryShowElement)
{
    const FeedPtr feed = podcastFeed();
    ASSERT_TRUE(feed);
    const PodcastInfo info = feed->podcast();
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info.debugInfo(), QStringLiteral(R"(# PodcastInfo begin ###############
author: #Tidal Collective#
# Person begin ####################
name: #Ria Shore#
email: #ria@tidal.example.com#
# Person end ######################
explicit: #false#
type: #serial#
# PodcastCategory begin ###########
category: #Science#
subcategory: #Earth Sciences#
# PodcastCategory end #############
# PodcastCategory begin ###########
category: #Science#
subcategory: #Nature#
# PodcastCategory end #############
# PodcastCategory begin ###########
category: #Education#
# PodcastCategory end #############
image: #https://tidal.example.com/show/art/show.jpg#
summary: #Waves &amp; tides<br/>explained.#
subtitle: #Sea stories#
keyword: #ocean#
keyword: #tides#
keyword: #waves#
newFeedUrl: #https://feeds.example.com/tidal#
block: #true#
guid: #917393e3-1b1e-5cef-ace4-edaa54e1f810#
locked: #true#
# PodcastFunding begin ############
url: #https://tidal.example.com/support#
text: #Support the show#
# PodcastFunding end ##############
# PodcastFunding begin ############
url: #https://patrons.example.com/tidal#
text: #Become a patron#
# PodcastFunding end ##############
medium: #podcast#
# PodcastInfo end #################
)"));
    // The typed values behind the dump.
    EXPECT_EQ(info.explicitContent(), std::optional<bool>(false));
    EXPECT_EQ(info.locked(), std::optional<bool>(true));
    EXPECT_TRUE(info.block());
    EXPECT_FALSE(info.complete());
    EXPECT_STR(info.owner()->uri(), QString());
    EXPECT_STR(info.categories().at(2).subcategory(), QString());
    // Compared as a list, so the three keywords must come out separately and in this order.
    EXPECT_EQ(
        info.keywords(), (QStringList{QStringLiteral("ocean"), QStringLiteral("tides"), QStringLiteral("waves")}));

    // The format's own model gives the same.
    const auto document = feed->specificDocument().dynamicCast<RSS2::Document>();
    // The cast gives a null pointer if the feed was read as some other format, and the test then
    // stops before using it.
    ASSERT_TRUE(document);
    // Comparing the dumps stands for comparing every value printed in them, so the two ways to the
    // show's data cannot drift apart unnoticed.
    EXPECT_EQ(document->podcast().debugInfo(), info.debugInfo());
}

TEST(PodcastFeed, EpisodesOfTwoSeasons)
{
    // The temporary feed pointer is gone after this statement. The items are used on without it
    // and have to keep alive whatever they still read from.
    const QList<ItemPtr> items = podcastFeed()->items();
    // Stops the test when items are missing, since at() requires a valid index.
    ASSERT_EQ(items.size(), 4);

    const EpisodeInfo trailer = items.at(0)->episode();
    EXPECT_STR(trailer.episodeType(), QStringLiteral("trailer"));
    EXPECT_EQ(trailer.season(), std::optional<int>(1));
    // A trailer without a number has none, rather than episode 0, which would be a valid value of
    // its own.
    EXPECT_EQ(trailer.episode(), std::nullopt);
    EXPECT_STR(trailer.title(), QString());
    EXPECT_TRUE(trailer.chapters().isNull());

    const EpisodeInfo moon = items.at(1)->episode();
    // The duration is in seconds: 1:02:03 is 3600 + 120 + 3 = 3723. The title is that of the
    // podcast elements; the item's own title, "Season one, the moon", is checked in
    // ExistingValuesUnchanged.
    EXPECT_EQ(moon.debugInfo(), QStringLiteral(R"(# EpisodeInfo begin ###############
title: #The Moon#
subtitle: #Why tides happen#
summary: #<p>The <b>moon</b> pulls.</p>#
explicit: #true#
episode: #1#
season: #1#
duration: #3723#
episodeType: #full#
image: #https://tidal.example.com/art/s1e1.jpg#
# PodcastTranscript begin #########
url: #https://tidal.example.com/s1e1.vtt#
type: #text/vtt#
language: #en#
rel: #captions#
# PodcastTranscript end ###########
# PodcastTranscript begin #########
url: #https://tidal.example.com/show/transcripts/s1e1.html#
type: #text/html#
# PodcastTranscript end ###########
# PodcastChapters begin ###########
url: #https://tidal.example.com/s1e1-chapters.json#
type: #application/json+chapters#
# PodcastChapters end #############
# PodcastSoundbite begin ##########
start: #73#
duration: #60.5#
title: #The pull of the moon#
# PodcastSoundbite end ############
# PodcastSoundbite begin ##########
title: ##
# PodcastSoundbite end ############
# PodcastPerson begin #############
name: #Kai Reef#
role: #guest#
group: #cast#
href: #https://example.org/people/kai#
img: #https://tidal.example.com/show/kai.jpg#
# PodcastPerson end ###############
# EpisodeInfo end #################
)"));
    // A false flag leaves no line in the dump, so it is asked for directly.
    EXPECT_FALSE(moon.block());
    EXPECT_EQ(moon.soundbites().at(0).start(), std::optional<double>(73.0));
    // The second soundbite has neither a start nor a duration, yet it stays in the list with both
    // unset. Code that uses soundbites has to check the two values before it reads them.
    EXPECT_EQ(moon.soundbites().at(1).start(), std::nullopt);
    EXPECT_EQ(moon.soundbites().at(1).duration(), std::nullopt);

    // The first of two episode numbers counts; "maybe" says nothing.
    const EpisodeInfo opener = items.at(2)->episode();
    EXPECT_EQ(opener.season(), std::optional<int>(2));
    EXPECT_EQ(opener.episode(), std::optional<int>(1));
    EXPECT_EQ(opener.explicitContent(), std::nullopt);

    EXPECT_TRUE(items.at(3)->episode().isNull());

    const auto item = items.at(1)->specificItem().dynamicCast<RSS2::Item>();
    ASSERT_TRUE(item);
    // The item of the RSS model reads the same episode as the neutral item.
    EXPECT_EQ(item->episode().debugInfo(), moon.debugInfo());
}

TEST(PodcastFeed, MediaAndImageOfAnEpisode)
{
    const QList<ItemPtr> items = podcastFeed()->items();
    ASSERT_EQ(items.size(), 4);
    const QList<MediaContent> media = items.at(1)->media();
    ASSERT_EQ(media.size(), 1);
    // Item-level thumbnail and description; a negative height reads as none.
    EXPECT_EQ(media.first().debugInfo(), QStringLiteral(R"(# MediaContent begin ##############
url: #https://tidal.example.com/s1e1.mp4#
type: #video/mp4#
medium: #video#
fileSize: #5000000000#
duration: #3723#
width: #1280#
lang: #en#
isDefault: #true#
title: #The Moon, on video#
description: #Filmed at low tide.#
# MediaThumbnail begin ############
url: #https://tidal.example.com/thumbs/s1e1.jpg#
width: #640#
height: #360#
# MediaThumbnail end ##############
# MediaContent end ################
)"));
    // The bad height leaves the rest of the object intact: it loses its own line in the dump and
    // nothing else.
    EXPECT_EQ(media.first().height(), std::nullopt);
    EXPECT_STR(media.first().player(), QString());

    // The episode image comes before the thumbnail.
    const ImagePtr image = items.at(1)->image();
    // image() is expected to return a usable pointer, and whether there is an image is a second
    // question, answered by isNull().
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->isNull());
    EXPECT_STR(image->url(), QStringLiteral("https://tidal.example.com/art/s1e1.jpg"));
    // An image has a plain number where a thumbnail has an optional, so an unknown width is 0. A
    // width of 640 would mean that the thumbnail had been taken instead.
    EXPECT_EQ(image->width(), 0);

    EXPECT_TRUE(items.at(0)->media().isEmpty());
    // Without any picture the pointer is still set and the image behind it is null, so callers can
    // follow the pointer but have to ask isNull().
    ASSERT_TRUE(items.at(0)->image());
    EXPECT_TRUE(items.at(0)->image()->isNull());
}

// The elements stay where they were: the dumps, enclosures and extension
// elements of the feed and its items read as without the new values.
TEST(PodcastFeed, ExistingValuesUnchanged)
{
    const FeedPtr feed = podcastFeed();
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 4);
    // This item has an episode and a media object, as the tests above show, yet its dump names
    // neither. Code that compares or stores item dumps sees no difference.
    EXPECT_EQ(items.at(1)->debugInfo(), QStringLiteral(R"(# Item begin ######################
id: #tidal-s1e1#
title: #Season one, the moon#
# Enclosure begin #################
url: #https://tidal.example.com/s1e1.mp3#
type: #audio/mpeg#
length: #34216300#
duration: #3723 (1:2:3)#
# Enclosure end ###################
# Item end ########################
)"));
    EXPECT_FALSE(feed->debugInfo().contains(QLatin1String("Podcast")));
    const QString itunes = QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtd");
    // The keys are the namespace followed directly by the local name, with no separator. Two
    // category elements stand against three categories in the show's dump, because Science is
    // listed once for each of its two subcategories.
    EXPECT_EQ(feed->extensionElements().count(itunes + QLatin1String("category")), 2);
    EXPECT_EQ(feed->extensionElements().count(QStringLiteral("https://podcastindex.org/namespace/1.0funding")), 2);
    EXPECT_EQ(items.at(1)->extensionElements().count(QStringLiteral("http://search.yahoo.com/mrss/content")), 1);
    // In seconds, read from the enclosure, which reports its duration apart from the episode.
    EXPECT_EQ(items.at(0)->enclosures().first()->duration(), 90u);
}

TEST(ItunesExplicit, EachSpelling)
{
    const FeedPtr feed = parseFixture(QStringLiteral("rss2/fixtures/itunes_explicit_spellings.xml"));
    ASSERT_TRUE(feed);
    // The channel writes the namespace with other capitals.
    EXPECT_EQ(feed->podcast().explicitContent(), std::optional<bool>(true));
    // One entry per item, in the order of the fixture: four spellings that mean true, four that
    // mean false and two that say nothing.
    const std::optional<bool> expected[] = {
        true, true, true, true, false, false, false, false, std::nullopt, std::nullopt};
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 11);
    // The first ten items only; the eleventh has no entry in the table and is checked after the
    // loop.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // An element that is there makes the episode non-null even when its text is not
        // understood, so the last two rows have an episode but no value.
        EXPECT_FALSE(items.at(i)->episode().isNull());
        EXPECT_EQ(items.at(i)->episode().explicitContent(), expected[i]);
    }
    // An "explicit" element without the namespace is none of ours.
    EXPECT_TRUE(items.at(10)->episode().isNull());
}

// Puts the same text into each yes-or-no element at once, four in the channel and two in the item,
// and checks how each of them reads it.
TEST(ItunesFlags, EachSpellingOfEachFlag)
{
    struct Case {
        const char *text;
        std::optional<bool> explicitContent;
        std::optional<bool> yesNo; // podcast:locked; itunes:block and complete are set only when true
    };
    // Capitals and surrounding spaces do not matter, but the whole text has to match: " True " is
    // true and "yes please" is nothing. The words "explicit" and "clean" mean something to the
    // explicit flag alone, so for the others they are as unknown as "1" or "y".
    const Case cases[] = {{"yes", true, true}, {"YES", true, true}, {"true", true, true}, {" True ", true, true},
        {"explicit", true, std::nullopt}, {"Explicit", true, std::nullopt}, {"no", false, false}, {"No", false, false},
        {"false", false, false}, {"FALSE", false, false}, {"clean", false, std::nullopt},
        {"Clean", false, std::nullopt}, {"", std::nullopt, std::nullopt}, {"1", std::nullopt, std::nullopt},
        {"y", std::nullopt, std::nullopt}, {"yes please", std::nullopt, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Made a byte array first, so that the plus signs below join texts.
        const QByteArray flag = c.text;
        const QByteArray xml = "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\""
                               " xmlns:podcast=\"https://podcastindex.org/namespace/1.0\"><channel>"
                               "<itunes:explicit>"
            + flag + "</itunes:explicit><itunes:block>" + flag + "</itunes:block><itunes:complete>" + flag
            + "</itunes:complete><podcast:locked>" + flag + "</podcast:locked><item><itunes:explicit>" + flag
            + "</itunes:explicit><itunes:block>" + flag + "</itunes:block></item></channel></rss>";
        const FeedPtr feed = Rivora::parse(DocumentSource(xml, QString()));
        ASSERT_TRUE(feed);
        const PodcastInfo show = feed->podcast();
        const EpisodeInfo episode = feed->items().value(0)->episode();
        EXPECT_EQ(show.explicitContent(), c.explicitContent);
        EXPECT_EQ(episode.explicitContent(), c.explicitContent);
        // The one flag besides "explicit" that can tell "no" from an unknown text; the block and
        // complete flags turn both into false.
        EXPECT_EQ(show.locked(), c.yesNo);
        EXPECT_EQ(show.block(), c.yesNo.value_or(false));
        EXPECT_EQ(show.complete(), c.yesNo.value_or(false));
        EXPECT_EQ(episode.block(), c.yesNo.value_or(false));
    }
}

TEST(ItunesNamespace, OtherSpellingReadButNotForEnclosureDuration)
{
    // The prefix is bound to the iTunes namespace in other capitals, and the enclosure has no
    // duration of its own, so only the two "old" elements could supply one.
    const ItemPtr item =
        rssItem("<old:title xmlns:old=\"http://www.itunes.com/DTDs/Podcast-1.0.dtd\">Old</old:title>"
                "<old:duration xmlns:old=\"http://www.itunes.com/DTDs/Podcast-1.0.dtd\">90</old:duration>"
                "<enclosure url=\"https://example.org/a.mp3\"/>");
    ASSERT_TRUE(item);
    EXPECT_STR(item->episode().title(), QStringLiteral("Old"));
    // The episode accepts the other capitals, the enclosure does not: the 90 is there but is not
    // taken, and 0 is how an enclosure says that it has no duration.
    EXPECT_EQ(item->enclosures().first()->duration(), 0u);
}

TEST(ItunesDuration, LooseValuesInEnclosureAndEpisode)
{
    struct Case {
        const char *text;
        std::optional<qint64> seconds;
    };
    // Each colon multiplies what came before by 60: "28:59" is 28 * 60 + 59 = 1739. Fields may
    // exceed 59, so "1:75" is 60 + 75 = 135. A fraction is cut off, not rounded, and is allowed in
    // the last field alone with digits on both sides of the point, which rules out "1.", "1:.5"
    // and "1.5:30". More than three fields give no value.
    const Case cases[] = {{"\n\t\t28:59\n", 1739}, {"00:04:49.0", 289}, {"1:02:03.999", 3723}, {"5:30.25", 330},
        {" 90.9 ", 90}, {"90", 90}, {"1:75", 135}, {"1.", std::nullopt}, {"1.5.5", std::nullopt},
        {"1:.5", std::nullopt}, {"1.5:30", std::nullopt}, {"1:2:3:4", std::nullopt}, {"", std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ItemPtr item = rssItem(QByteArray("<itunes:duration>") + c.text
            + "</itunes:duration><enclosure url=\"https://example.org/a.mp3\" type=\"audio/mpeg\"/>");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->episode().duration(), c.seconds);
        // The enclosure and the episode read the same element and must agree; the enclosure has no
        // optional, so a value that cannot be read becomes 0.
        EXPECT_EQ(item->enclosures().first()->duration(), uint(c.seconds.value_or(0)));
    }
}

// One text is read as element content and as two attributes, since all three places follow the
// same rules and differ in range alone.
TEST(PodcastNumbers, DigitsOnlyWithinRange)
{
    struct Case {
        const char *text;
        std::optional<int> value;
        // Kept apart from the other value because file sizes have a wider range.
        std::optional<qint64> size;
    };
    // 2147483647 is the largest int. One more is too large for a season or a width and is dropped
    // rather than wrapped or capped, while it is still a valid file size. A sign is refused even
    // where the number would fit, as in "+2".
    const Case cases[] = {{"3", 3, 3}, {" 4 ", 4, 4}, {"0", 0, 0}, {"2147483647", 2147483647, 2147483647},
        {"2147483648", std::nullopt, 2147483648LL}, {"-1", std::nullopt, std::nullopt},
        {"+2", std::nullopt, std::nullopt}, {"2.5", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
        {"x", std::nullopt, std::nullopt}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ItemPtr item = rssItem(QByteArray("<itunes:season>") + c.text
            + "</itunes:season><media:content url=\"a\" width=\"" + c.text + "\" fileSize=\"" + c.text + "\"/>");
        ASSERT_TRUE(item);
        EXPECT_EQ(item->episode().season(), c.value);
        EXPECT_EQ(item->media().first().width(), c.value);
        EXPECT_EQ(item->media().first().fileSize(), c.size);
    }
    // The podcast namespace numbers when iTunes gives none.
    const ItemPtr item =
        rssItem("<media:content url=\"a\" fileSize=\"9223372036854775807\" duration=\"99999999999999999999\"/>"
                "<podcast:episode>12</podcast:episode><podcast:season>x</podcast:season>");
    ASSERT_TRUE(item);
    // The largest value a qint64 can hold is still read exactly, whereas the longer duration next
    // to it overflows and counts as missing.
    EXPECT_EQ(item->media().first().fileSize(), std::optional<qint64>(9223372036854775807LL));
    EXPECT_EQ(item->media().first().duration(), std::nullopt);
    EXPECT_EQ(item->episode().episode(), std::optional<int>(12));
    // Text that is not a number is refused in the podcast namespace too, without harm to the
    // episode number beside it.
    EXPECT_EQ(item->episode().season(), std::nullopt);
}

TEST(MediaGroups, VideoChannelEntries)
{
    const FeedPtr feed = parseFixture(QStringLiteral("atom/fixtures/video_channel_media_group.xml"));
    ASSERT_TRUE(feed);
    // Media elements alone do not make a feed a podcast, nor, as checked below, an entry an
    // episode.
    EXPECT_TRUE(feed->podcast().isNull());
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 3);

    // The group gives its content title, description and thumbnail; the
    // URL resolves against the feed's xml:base.
    const QList<MediaContent> video = items.at(0)->media();
    // Title, description and thumbnail stand around the content and must be merged into it, not
    // counted as objects of their own.
    ASSERT_EQ(video.size(), 1);
    EXPECT_EQ(video.first().debugInfo(), QStringLiteral(R"(# MediaContent begin ##############
url: #https://video.example.com/v/abc123#
type: #application/x-shockwave-flash#
width: #640#
height: #390#
title: #Kayaking the delta#
description: #Three days
on the water.#
# MediaThumbnail begin ############
url: #https://i.example.com/vi/abc123/hqdefault.jpg#
width: #480#
height: #360#
# MediaThumbnail end ##############
# MediaContent end ################
)"));
    EXPECT_TRUE(items.at(0)->episode().isNull());
    const ImagePtr thumbnail = items.at(0)->image();
    // With no episode image to come first, the item's image is the thumbnail of its media object,
    // and it takes over the thumbnail's width and height.
    EXPECT_STR(thumbnail->url(), QStringLiteral("https://i.example.com/vi/abc123/hqdefault.jpg"));
    EXPECT_EQ(thumbnail->width(), 480);
    EXPECT_EQ(thumbnail->height(), 360);

    // A thumbnail alone is one object without URL, resolved against the
    // entry's own base.
    const QList<MediaContent> still = items.at(1)->media();
    ASSERT_EQ(still.size(), 1);
    EXPECT_STR(still.first().url(), QString());
    // The object exists to carry the thumbnail, so code that goes through media() has to expect
    // objects with an empty URL.
    ASSERT_EQ(still.first().thumbnails().size(), 1);
    EXPECT_STR(
        still.first().thumbnails().first().url(), QStringLiteral("https://mirror.example.com/thumbs/def456.jpg"));
    EXPECT_EQ(still.first().thumbnails().first().width(), std::nullopt);
    EXPECT_STR(items.at(1)->image()->url(), QStringLiteral("https://mirror.example.com/thumbs/def456.jpg"));
    // The thumbnail's missing width turns into 0 on its way into the image.
    EXPECT_EQ(items.at(1)->image()->width(), 0);

    EXPECT_TRUE(items.at(2)->media().isEmpty());
    // An entry without media still gives an image pointer that can be followed.
    EXPECT_TRUE(items.at(2)->image()->isNull());

    const auto document = feed->specificDocument().dynamicCast<Atom::FeedDocument>();
    ASSERT_TRUE(document);
    // The Atom entry has to give the same object as the neutral item above, down to each line of
    // the dump.
    EXPECT_EQ(document->entries().first().media().first().debugInfo(), video.first().debugInfo());
}

TEST(MediaGroups, ObjectsTakeTheNearestDescription)
{
    // Values are placed on three levels, item, group and content, with gaps on each, so that the
    // object's final values show which level they came from.
    const ItemPtr item = rssItem("<media:title>Item title</media:title>"
                                 "<media:thumbnail url=\"item.jpg\"/>"
                                 "<media:player url=\"https://example.org/play\"/>"
                                 "<media:content url=\"https://example.org/alone.mp3\"/>"
                                 "<media:group><media:description>Group text</media:description>"
                                 "<media:thumbnail url=\"https://example.org/group.jpg\"/>"
                                 "<media:content url=\"https://example.org/low.mp4\" isDefault=\"TRUE\">"
                                 "<media:title>Low</media:title></media:content>"
                                 "<media:content url=\"https://example.org/high.mp4\"/></media:group>"
                                 "<media:group><media:title>Described only</media:title></media:group>"
                                 "<media:group/>");
    ASSERT_TRUE(item);
    const QList<MediaContent> media = item->media();
    // One object for the content outside a group, two from the first group and one for the group
    // that holds just a title. The empty group at the end adds none.
    ASSERT_EQ(media.size(), 4);
    struct Expected {
        const char *url;
        const char *title;
        const char *description;
        const char *thumbnail;
        bool isDefault;
    };
    // The content's own value comes first, then its group's, then the item's. The "low" file has
    // its own title; "high" has none and neither has its group, so it gets "Item title", while
    // both take the group's description. No description is given at item level, so the first and
    // the last object have none.
    const Expected expected[] = {
        {"https://example.org/alone.mp3", "Item title", nullptr, "https://example.org/show/item.jpg", false},
        {"https://example.org/low.mp4", "Low", "Group text", "https://example.org/group.jpg", true},
        {"https://example.org/high.mp4", "Item title", "Group text", "https://example.org/group.jpg", false},
        {nullptr, "Described only", nullptr, "https://example.org/show/item.jpg", false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MediaContent &object = media.at(i);
        // A null pointer turns into a null string here, which is how the table writes that no
        // value is expected.
        EXPECT_STR(object.url(), QString::fromUtf8(expected[i].url));
        EXPECT_STR(object.title(), QString::fromUtf8(expected[i].title));
        EXPECT_STR(object.description(), QString::fromUtf8(expected[i].description));
        // The nearest thumbnail replaces those further out: the objects in the first group show
        // the group's picture and not the item's as well.
        ASSERT_EQ(object.thumbnails().size(), 1);
        EXPECT_STR(object.thumbnails().first().url(), QString::fromUtf8(expected[i].thumbnail));
        // Written as "TRUE" in the feed, so capitals do not matter here either.
        EXPECT_EQ(object.isDefault(), expected[i].isDefault);
        // The player is given once at item level and reaches each object, including the one
        // without a URL.
        EXPECT_STR(object.player(), QStringLiteral("https://example.org/play"));
    }

    // Item-level description alone: one object without URL.
    const ItemPtr described = rssItem("<media:description> Only this </media:description>");
    ASSERT_TRUE(described);
    ASSERT_EQ(described->media().size(), 1);
    EXPECT_STR(described->media().first().url(), QString());
    // The spaces around the text are trimmed.
    EXPECT_STR(described->media().first().description(), QStringLiteral("Only this"));
    EXPECT_TRUE(described->media().first().thumbnails().isEmpty());
    EXPECT_TRUE(described->image()->isNull());
}

TEST(PodcastRelativeUrls, JoinedToTheChannelLinkWhenThereIsOne)
{
    const FeedPtr withoutLink =
        parseText("<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\">"
                  "<channel><itunes:image href=\"art.jpg\"/><item><itunes:image href=\"\"/>"
                  "</item></channel></rss>");
    ASSERT_TRUE(withoutLink);
    // The document does have an address, passed in by parseText(), but it is not used as a base:
    // without a channel link the reference stays relative.
    EXPECT_STR(withoutLink->podcast().image()->url(), QStringLiteral("art.jpg"));
    // An empty reference stays empty instead of becoming the channel link.
    EXPECT_STR(withoutLink->items().first()->episode().image()->url(), QStringLiteral(""));
    // An episode image with an empty address does not count as a picture, so the item falls
    // through to a null image.
    EXPECT_TRUE(withoutLink->items().first()->image()->isNull());
}

TEST(PodcastNeutralModel, FormatsWithoutTheElements)
{
    const FeedPtr rdf = parseFixture(QStringLiteral("tools/fixtures/rdf_two_items.xml"));
    ASSERT_TRUE(rdf);
    EXPECT_TRUE(rdf->podcast().isNull());
    for (const ItemPtr &item : rdf->items()) {
        EXPECT_TRUE(item->episode().isNull());
        EXPECT_TRUE(item->media().isEmpty());
        // Checked before it is followed, as a format without images must still return a pointer.
        ASSERT_TRUE(item->image());
        EXPECT_TRUE(item->image()->isNull());
    }
    // The same null results within RSS 2.0: it is the elements that decide, not the format.
    const FeedPtr plain = parseText("<rss version=\"2.0\"><channel><title>T</title><item><title>I</title></item>"
                                    "</channel></rss>");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->podcast().isNull());
    EXPECT_TRUE(plain->items().first()->episode().isNull());
}

TEST(PodcastNeutralModel, JsonFeedItemImage)
{
    const FeedPtr feed = parseFixture(QStringLiteral("jsonfeed/fixtures/full_1_1.json"));
    ASSERT_TRUE(feed);
    const QList<ItemPtr> items = feed->items();
    ASSERT_EQ(items.size(), 2);
    // In this format the image belongs to the item itself, so it is there without any episode or
    // media, as the checks below confirm.
    EXPECT_STR(items.at(0)->image()->url(), QStringLiteral("https://example.org/first.jpg"));
    EXPECT_TRUE(items.at(1)->image()->isNull());
    EXPECT_TRUE(items.at(0)->episode().isNull());
    EXPECT_TRUE(items.at(0)->media().isEmpty());
    EXPECT_TRUE(feed->podcast().isNull());
}

TEST(PodcastDumps, NullValuesDumpHeaderAndFooter)
{
    // A null value can be dumped safely in the sense that its dump is just the two framing lines,
    // with no field printed as empty.
    EXPECT_EQ(PodcastInfo().debugInfo(),
        QStringLiteral("# PodcastInfo begin ###############\n# PodcastInfo end #################\n"));
    EXPECT_EQ(EpisodeInfo().debugInfo(),
        QStringLiteral("# EpisodeInfo begin ###############\n# EpisodeInfo end #################\n"));
    EXPECT_EQ(MediaContent().debugInfo(),
        QStringLiteral("# MediaContent begin ##############\n# MediaContent end ################\n"));
    // Even a null show returns an owner pointer that can be followed to a null person.
    EXPECT_TRUE(PodcastInfo().owner()->isNull());
}

// Default handles are null; ones the readers fill are not.
TEST(PodcastValues, NullHandlesAndFilledOnes)
{
    EXPECT_TRUE(MediaContent().isNull());
    EXPECT_TRUE(MediaThumbnail().isNull());
    EXPECT_TRUE(PodcastCategory().isNull());
    EXPECT_TRUE(PodcastFunding().isNull());
    EXPECT_TRUE(PodcastPerson().isNull());
    EXPECT_TRUE(PodcastSoundbite().isNull());
    EXPECT_TRUE(PodcastTranscript().isNull());
    EXPECT_TRUE(PodcastChapters().isNull());
    // These two are pointers to images, unlike the plain handles above, and must be set even when
    // their owner is null.
    EXPECT_TRUE(PodcastInfo().image()->isNull());
    EXPECT_TRUE(PodcastPerson().image()->isNull());

    const FeedPtr feed = podcastFeed();
    ASSERT_TRUE(feed);
    const PodcastInfo show = feed->podcast();
    ASSERT_FALSE(show.categories().isEmpty());
    EXPECT_FALSE(show.categories().first().isNull());
    ASSERT_FALSE(show.funding().isEmpty());
    EXPECT_FALSE(show.funding().first().isNull());
    EXPECT_FALSE(show.image()->isNull());
    // Starts out null, so if no item has persons the assertion after the loop catches it. If
    // several had them, the last one would be kept.
    EpisodeInfo episode;
    for (const ItemPtr &item : feed->items()) {
        if (!item->episode().persons().isEmpty())
            episode = item->episode();
    }
    // first() needs a list that is not empty, so each list is asserted before its first element is
    // read.
    ASSERT_FALSE(episode.persons().isEmpty());
    EXPECT_FALSE(episode.persons().first().image()->isNull());
    EXPECT_FALSE(episode.persons().first().isNull());
    EXPECT_FALSE(episode.chapters().isNull());
    ASSERT_FALSE(episode.transcripts().isEmpty());
    EXPECT_FALSE(episode.transcripts().first().isNull());
    ASSERT_FALSE(episode.soundbites().isEmpty());
    EXPECT_FALSE(episode.soundbites().first().isNull());
}

// A copy taken before the first media() call shares the list read then.
TEST(MediaGroups, AtomEntryCopiesShareTheirMedia)
{
    const FeedPtr feed = parseFixture(QStringLiteral("atom/fixtures/video_channel_media_group.xml"));
    ASSERT_TRUE(feed);
    // A plain pointer into the document that the feed holds, so it is valid only as long as the
    // feed variable is.
    const auto *document = dynamic_cast<const Atom::FeedDocument *>(feed->specificDocument().data());
    ASSERT_TRUE(document);
    const Atom::Entry entry = document->entries().first();
    // The order matters: the copy is taken before either entry has been asked for its media. A
    // copy made afterwards could simply have inherited a finished list.
    const Atom::Entry copy = entry;
    const QList<MediaContent> first = entry.media();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(first.first().isNull());
    // Compares the lists' storage, not their contents, so two equal lists read separately would
    // fail here.
    EXPECT_TRUE(copy.media().isSharedWith(first));
}

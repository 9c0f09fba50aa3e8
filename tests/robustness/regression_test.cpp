// Inputs that once crashed, hung or took far too long, replayed by the
// ordinary suite (and so under the sanitizers in CI).
#include "readall.h"
#include "testsupport.h"

#include "documentsource.h"
#include "parsercollection.h"

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

FeedPtr parseBytes(const QByteArray &bytes)
{
    TestSupport::LogCapture log;
    return parse(DocumentSource(bytes, QStringLiteral("http://example.org/feed.xml")));
}

} // namespace

// Each enclosure used to look for the item's duration among all the item's
// children: quadratic in the number of enclosures.
TEST(Regression, ManyEnclosuresShareTheItemDuration)
{
    const int count = 20000;
    const QByteArray xml = "<rss version=\"2.0\" xmlns:itunes=\"http://www.itunes.com/dtds/podcast-1.0.dtd\"><channel>"
                           "<title>t</title><item><title>i</title>"
        + QByteArray("<enclosure url=\"http://example.org/a.mp3\" length=\"7\" type=\"audio/mpeg\"/>").repeated(count)
        + "<itunes:duration>1:02:05</itunes:duration></item></channel></rss>";
    const FeedPtr feed = parseBytes(xml);
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->items().size(), 1);
    const QList<EnclosurePtr> enclosures = feed->items().first()->enclosures();
    ASSERT_EQ(enclosures.size(), count);
    for (const EnclosurePtr &enclosure : enclosures)
        ASSERT_EQ(enclosure->duration(), 3725u);
    EXPECT_EQ(feed->debugInfo().count(QStringLiteral("duration: #3725 (1:2:5)#\n")), count);
}

/*
 * Pins the exact text that debugInfo() produces for persons, enclosures, items and feeds, and the
 * equality of persons. Small fakes override the accessors with fixed values, and the dump
 * inherited from the interface class reads them back, so no document has to be parsed. The rule
 * behind most expectations is that a null string or an unset number leaves its line out, while an
 * empty string is printed as "##". The feed fake builds on the other fakes, so a change to one of
 * their values also changes the nested blocks expected further down.
 */
#include "category.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "personimpl.h"
#include "testsupport.h"

#include <QDomElement>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Length and duration are the only values that vary. The title is null and the type is empty, so
// one dump shows both an omitted line and a "##" line.
class FakeEnclosure : public Enclosure
{
public:
    FakeEnclosure(int length, uint duration)
        : m_length(length)
        , m_duration(duration)
    {
    }
    bool isNull() const override { return false; }
    QString url() const override { return QStringLiteral("http://e/a.mp3"); }
    QString title() const override { return QString(); }
    QString type() const override { return QStringLiteral(""); }
    int length() const override { return m_length; }
    uint duration() const override { return m_duration; }

private:
    int m_length;
    uint m_duration;
};

// The null flag is separate from the sizes, so a feed can carry an image object that is present as
// a pointer but reports itself as null.
class FakeImage : public Image
{
public:
    FakeImage(bool null, int width, int height)
        : m_null(null)
        , m_width(width)
        , m_height(height)
    {
    }
    bool isNull() const override { return m_null; }
    QString url() const override { return m_null ? QString() : QStringLiteral("http://e/i.png"); }
    QString title() const override { return QString(); }
    QString link() const override { return QString(); }
    QString description() const override { return QString(); }
    int width() const override { return m_width; }
    int height() const override { return m_height; }

private:
    bool m_null;
    int m_width;
    int m_height;
};

class FakeCategory : public Category
{
public:
    bool isNull() const override { return false; }
    QString term() const override { return QStringLiteral("t"); }
    QString scheme() const override { return QString(); }
    // Empty where the scheme is null: the dump must show "label: ##" and no scheme line.
    QString label() const override { return QStringLiteral(""); }
};

// The comment count also selects the publication date, so two variants cover both outcomes:
// FakeItem(0) has a date and a count line, FakeItem(-1) has neither.
class FakeItem : public Item
{
public:
    explicit FakeItem(int comments)
        : m_comments(comments)
    {
    }
    SpecificItemPtr specificItem() const override { return SpecificItemPtr(); }
    QString title() const override { return QStringLiteral("T"); }
    QString link() const override { return QString(); }
    QString description() const override { return QStringLiteral(""); }
    QString content() const override { return QString(); }
    // One second after the epoch is the smallest date that differs from 0, the value for which no
    // date line is printed.
    uint datePublished() const override { return m_comments == 0 ? 1u : 0u; }
    uint dateUpdated() const override { return 0; }
    QString id() const override { return QStringLiteral("hash:1"); }
    QList<PersonPtr> authors() const override
    {
        // Only the name is set, so the nested person block has a single line between its markers.
        return {PersonPtr(new PersonImpl(QStringLiteral("A"), QString(), QString()))};
    }
    QString language() const override { return QString(); }
    QList<EnclosurePtr> enclosures() const override { return {EnclosurePtr(new FakeEnclosure(0, 0))}; }
    QList<CategoryPtr> categories() const override { return {CategoryPtr(new FakeCategory)}; }
    int commentsCount() const override { return m_comments; }
    QString commentsLink() const override { return QString(); }
    QString commentsFeed() const override { return QString(); }
    QString commentPostUri() const override { return QStringLiteral("http://e/post"); }
    QMultiMap<QString, QDomElement> extensionElements() const override { return {}; }

private:
    int m_comments;
};

// The title comes from the StubFeed constructor; the overrides add just what the expected dump
// needs.
class FakeFeed : public TestSupport::StubFeed
{
public:
    FakeFeed()
        : StubFeed(SpecificDocumentPtr(), QStringLiteral("Feed"))
    {
    }
    // FeedDump builds its expected item text from a FakeItem with the same argument, so the two
    // must be changed together.
    QList<ItemPtr> items() const override { return {ItemPtr(new FakeItem(-1))}; }
    QString link() const override { return QStringLiteral("http://e/"); }
    // A width without a height checks that each dimension is decided on its own: the dump has
    // "width: #16#" and no height line.
    ImagePtr image() const override { return ImagePtr(new FakeImage(false, 16, 0)); }
    ImagePtr icon() const override { return ImagePtr(new FakeImage(true, 0, 0)); }
    // A default-constructed person is still listed and dumps as a bare pair of markers, unlike the
    // null icon, which leaves no trace in the feed's dump.
    QList<PersonPtr> authors() const override { return {PersonPtr(new PersonImpl)}; }
    QString language() const override { return QStringLiteral("en"); }
};

} // namespace

TEST(PersonImplDump, NullAndEmptyStringsAreKeptApart)
{
    const PersonImpl null;
    EXPECT_TRUE(null.isNull());
    // Being null does not suppress the block itself; only the lines inside it disappear.
    EXPECT_EQ(null.debugInfo(),
        QStringLiteral("# Person begin ####################\n"
                       "# Person end ######################\n"));

    const PersonImpl empty(QStringLiteral("J"), QStringLiteral(""), QStringLiteral(""));
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.debugInfo(),
        QStringLiteral("# Person begin ####################\n"
                       "name: #J#\n"
                       "uri: ##\n"
                       "email: ##\n"
                       "# Person end ######################\n"));
    // The counterpart of the case above: with null instead of empty strings the uri and email
    // lines vanish.
    EXPECT_STR(PersonImpl(QStringLiteral("J"), QString(), QString()).debugInfo(),
        QStringLiteral("# Person begin ####################\n"
                       "name: #J#\n"
                       "# Person end ######################\n"));
}

TEST(PersonEquality, IgnoresNullnessAndNullVersusEmpty)
{
    // Equality looks at the texts alone, with null equal to empty. A default-constructed person
    // therefore equals one built from three empty strings, although their dumps differ.
    EXPECT_TRUE(PersonImpl() == PersonImpl(QStringLiteral(""), QStringLiteral(""), QStringLiteral("")));
    EXPECT_TRUE(PersonImpl(QStringLiteral("a"), QString(), QStringLiteral("e"))
        == PersonImpl(QStringLiteral("a"), QStringLiteral(""), QStringLiteral("e")));
    EXPECT_FALSE(PersonImpl(QStringLiteral("a"), QString(), QString()) == PersonImpl());
}

TEST(EnclosureDump, DurationAndLengthLines)
{
    // The duration is printed in seconds and again as hours, minutes and seconds without padding:
    // 3725 is 1 * 3600 + 2 * 60 + 5, hence "1:2:5".
    EXPECT_EQ(FakeEnclosure(1234, 3725).debugInfo(),
        QStringLiteral("# Enclosure begin #################\n"
                       "url: #http://e/a.mp3#\n"
                       "type: ##\n"
                       "length: #1234#\n"
                       "duration: #3725 (1:2:5)#\n"
                       "# Enclosure end ###################\n"));
    // Zero means unknown for both numbers, so neither line appears.
    EXPECT_EQ(FakeEnclosure(0, 0).debugInfo(),
        QStringLiteral("# Enclosure begin #################\n"
                       "url: #http://e/a.mp3#\n"
                       "type: ##\n"
                       "# Enclosure end ###################\n"));
}

TEST(ItemDump, CommentCountZeroIsShownMinusOneIsNot)
{
    const QString zero = FakeItem(0).debugInfo();
    // The whole text is compared, so the order of the blocks is fixed too: persons, categories,
    // enclosures, then the comment lines. A count of 0 is a real answer and is printed; only -1
    // stands for an unknown count.
    EXPECT_EQ(zero,
        QStringLiteral("# Item begin ######################\n"
                       "id: #hash:1#\n"
                       "title: #T#\n"
                       "description: ##\n"
                       "datePublished: #Thu Jan 1 00:00:01 1970#\n"
                       "# Person begin ####################\n"
                       "name: #A#\n"
                       "# Person end ######################\n"
                       "# Category begin ##################\n"
                       "term: #t#\n"
                       "label: ##\n"
                       "# Category end ####################\n"
                       "# Enclosure begin #################\n"
                       "url: #http://e/a.mp3#\n"
                       "type: ##\n"
                       "# Enclosure end ###################\n"
                       "commentsCount: #0#\n"
                       "commentPostUri: #http://e/post#\n"
                       "# Item end ########################\n"));
    EXPECT_FALSE(FakeItem(-1).debugInfo().contains(QStringLiteral("commentsCount")));
    // The bare word catches any label starting with "date", and nothing else in this fake's text
    // contains it.
    EXPECT_FALSE(FakeItem(-1).debugInfo().contains(QStringLiteral("date")));
}

TEST(FeedDump, ImageBeforeItemsAndNullIconOmitted)
{
    // Taken from the item's own dump, so this test checks where the item text is placed and leaves
    // its content to the item test.
    const QString item = FakeItem(-1).debugInfo();
    EXPECT_EQ(FakeFeed().debugInfo(),
        QStringLiteral("# Feed begin ######################\n"
                       "title: #Feed#\n"
                       "link: #http://e/#\n"
                       "language: #en#\n"
                       "# Person begin ####################\n"
                       "# Person end ######################\n"
                       "# Image begin #####################\n"
                       "url: #http://e/i.png#\n"
                       "width: #16#\n"
                       "# Image end #######################\n")
            + item + QStringLiteral("# Feed end ########################\n"));
}

/*
 * Parses JSON Feed documents and checks what the typed wrappers report, from a full feed to one
 * whose members have the wrong types. The helpers turn bytes or a fixture file into a
 * JsonFeed::Document, and the tests then walk down from it to items, authors, hubs and
 * attachments. Values that are absent are expected as default strings, empty lists, null objects
 * or empty optionals. The last tests cover default-constructed handles and the dispatch through
 * the two visitor base classes.
 */
#include "jsonfeed/document.h"

#include "documentsource.h"
#include "documentvisitor.h"
#include "jsonfeed/attachment.h"
#include "jsonfeed/author.h"
#include "jsonfeed/hub.h"
#include "jsonfeed/item.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Takes the route through DocumentSource instead of calling QJsonDocument directly, so its JSON
// conversion is exercised as well.
JsonFeed::Document documentOf(const QByteArray &bytes)
{
    return JsonFeed::Document::fromJson(DocumentSource(bytes, QString()).asJsonDocument());
}

JsonFeed::Document fixtureDocument(const char *name)
{
    return documentOf(TestSupport::fixture(QStringLiteral("jsonfeed/fixtures/") + QLatin1String(name)));
}

TEST(JsonFeedDocument, DumpOfAFullFeed)
{
    // A member gets a line only if it is present: the second author has just an avatar, and the
    // second item has no title. Values stand between # signs without escaping, and a list such as
    // the tags gives one line per entry. Nested objects follow the plain members of their parent.
    // The _reader extensions of this fixture do not show up in the dump. The literal starts right
    // after the opening parenthesis and ends with a newline, both of which count in the
    // comparison.
    EXPECT_STR(fixtureDocument("full_1_1.json").debugInfo(), QStringLiteral(R"(### Document: ###################
version: #https://jsonfeed.org/version/1.1#
title: #Notes & Links#
home_page_url: #https://example.org/#
feed_url: #https://example.org/feed.json#
description: #Short notes <and> longer links#
user_comment: #Open it in a feed reader.#
next_url: #https://example.org/feed.json?page=2#
icon: #https://example.org/icon-512.png#
favicon: #https://example.org/favicon-64.png#
language: #en-GB#
expired: #true#
### Author: ###################
name: #Ann Writer#
url: #https://example.org/ann#
avatar: #https://example.org/ann.png#
### Author end ################
### Author: ###################
avatar: #https://example.org/nobody.png#
### Author end ################
### Author: ###################
name: #Bo Editor#
### Author end ################
### Hub: ###################
type: #WebSub#
url: #https://hub.example.org/#
### Hub end ################
### Item: ###################
id: #https://example.org/2026/first#
url: #https://example.org/2026/first#
external_url: #https://elsewhere.example.com/story#
title: #First "note"#
content_html: #<p>Hello, <b>world</b></p>#
content_text: #Hello, world#
summary: #A greeting#
image: #https://example.org/first.jpg#
banner_image: #https://example.org/first-banner.jpg#
date_published: #Tue Dec 1 09:15:30 2026#
date_modified: #Wed Dec 2 08:00:00 2026#
language: #fr#
tag: #greetings#
tag: #misc#
### Author: ###################
name: #Cy Guest#
url: #mailto:cy@example.org#
### Author end ################
### Attachment: ###################
url: #https://example.org/first.mp3#
mime_type: #audio/mpeg#
title: #Read aloud#
size_in_bytes: #4200000#
duration_in_seconds: #3725.5#
### Attachment end ################
### Attachment: ###################
url: #https://example.org/first.pdf#
mime_type: #application/pdf#
### Attachment end ################
### Item end ################
### Item: ###################
id: #2#
url: #https://example.org/2026/second#
content_html: #<p>Second</p>#
### Item end ################
### Document end ################
)"));
}

TEST(JsonFeedDocument, MembersWithoutANeutralField)
{
    const JsonFeed::Document document = fixtureDocument("full_1_1.json");
    EXPECT_TRUE(document.isValid());
    EXPECT_STR(document.feedUrl(), QStringLiteral("https://example.org/feed.json"));
    EXPECT_STR(document.nextUrl(), QStringLiteral("https://example.org/feed.json?page=2"));
    EXPECT_TRUE(document.expired());
    // ASSERT stops the test here, since front() must not be called on an empty list.
    ASSERT_EQ(document.hubs().size(), 1);
    EXPECT_STR(document.hubs().front().type(), QStringLiteral("WebSub"));
    // QJsonObject keeps its keys sorted, so the compact text does not depend on the order in the
    // fixture: "about" comes before "unread".
    EXPECT_EQ(QJsonDocument(document.extensions()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"_reader":{"about":"https://reader.example.org/","unread":3}})"));

    const QList<JsonFeed::Item> items = document.items();
    ASSERT_EQ(items.size(), 2);
    // The two images have separate accessors; checking both catches a mix-up of banner_image and
    // image.
    EXPECT_STR(items[0].bannerImage()->url(), QStringLiteral("https://example.org/first-banner.jpg"));
    EXPECT_STR(items[0].image()->url(), QStringLiteral("https://example.org/first.jpg"));
    EXPECT_EQ(QJsonDocument(items[0].extensions()).toJson(QJsonDocument::Compact),
        QByteArray(R"({"_reader":{"starred":true}})"));
    EXPECT_TRUE(items[1].extensions().isEmpty());
    const QList<JsonFeed::Attachment> attachments = items[0].attachments();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0].sizeInBytes(), std::optional<qint64>(4200000));
    EXPECT_EQ(attachments[0].durationInSeconds(), std::optional<double>(3725.5));
    // A missing size is an empty optional and not 0, so an unknown size differs from an empty
    // file.
    EXPECT_EQ(attachments[1].sizeInBytes(), std::nullopt);
    EXPECT_STR(attachments[1].title(), QString());
}

TEST(JsonFeedDocument, WrongTypesReadAsMissing)
{
    const JsonFeed::Document document = fixtureDocument("wrong_types.json");
    // Members of the wrong type do not make the document invalid; each one reads as if it were
    // absent.
    EXPECT_TRUE(document.isValid());
    EXPECT_STR(document.title(), QString());
    EXPECT_STR(document.homePageUrl(), QString());
    // icon() still returns an object to call when there is no usable icon, and isNull() on that
    // object tells the difference.
    EXPECT_TRUE(document.icon()->isNull());
    EXPECT_FALSE(document.expired());
    EXPECT_TRUE(document.authors().isEmpty());
    EXPECT_TRUE(document.hubs().isEmpty());
    ASSERT_EQ(document.items().size(), 1);

    const JsonFeed::Item item = document.items().front();
    EXPECT_STR(item.id(), QString());
    EXPECT_STR(item.url(), QString());
    EXPECT_STR(item.title(), QString());
    // 0 stands for no date, so it cannot be told apart from the start of the epoch.
    EXPECT_EQ(item.datePublished(), 0u);
    EXPECT_EQ(item.tags(), QStringList({QStringLiteral("ok"), QStringLiteral("also")}));
    // The author itself is kept even though its name reads as missing.
    ASSERT_EQ(item.authors().size(), 1);
    EXPECT_STR(item.authors().front().name(), QString());

    // size_in_bytes and duration_in_seconds of the five attachments.
    const QList<JsonFeed::Attachment> attachments = item.attachments();
    // The loop below indexes five entries, so a shorter list has to stop the test here.
    ASSERT_EQ(attachments.size(), 5);
    // 3000000000 is above the 32-bit limit of 2147483647, so it only survives if sizes are read as
    // 64-bit integers.
    const std::optional<qint64> sizes[] = {std::nullopt, std::nullopt, std::nullopt, 3000000000, 12};
    // The third attachment shows how the two members differ: 1e300 is a legal double and comes
    // back as a duration, while its size is expected to be empty. 4294967296 is 2 to the power of
    // 32, again too large for a 32-bit integer.
    const std::optional<double> durations[] = {std::nullopt, std::nullopt, 1e300, 4294967296, 59.9};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(attachments[i].sizeInBytes(), sizes[i]);
        EXPECT_EQ(attachments[i].durationInSeconds(), durations[i]);
    }
}

TEST(JsonFeedDocument, NullHandles)
{
    const JsonFeed::Document document;
    EXPECT_FALSE(document.isValid());
    EXPECT_TRUE(document.items().isEmpty());
    // Without data the dump is reduced to its opening and closing lines.
    EXPECT_STR(document.debugInfo(),
        QStringLiteral("### Document: ###################\n"
                       "### Document end ################\n"));
    // This is well-formed JSON, but its root is an array and a feed needs an object.
    EXPECT_FALSE(JsonFeed::Document::fromJson(QJsonDocument::fromJson("[1]")).isValid());
    EXPECT_TRUE(JsonFeed::Item().isNull());
    // Accessors may be called on a null handle and give the default value.
    EXPECT_STR(JsonFeed::Item().id(), QString());
    EXPECT_TRUE(JsonFeed::Author().isNull());
    EXPECT_TRUE(JsonFeed::Attachment().isNull());
    EXPECT_TRUE(JsonFeed::Hub().isNull());
    // An empty object still makes a handle that is not null: isNull() asks whether there is an
    // object behind it, not whether that object has members.
    EXPECT_FALSE(JsonFeed::Author(QJsonObject()).isNull());
}

// Accepts both JSON Feed types by returning true and remembers the pointers it was given. It does
// not own them, so they are good only while the visited objects live.
class JsonFeedVisitor : public DocumentVisitor, public SpecificItemVisitor
{
public:
    bool visitJsonFeedDocument(JsonFeed::Document *document) override
    {
        seenDocument = document;
        return true;
    }
    bool visitJsonFeedItem(JsonFeed::Item *item) override
    {
        seenItem = item;
        return true;
    }
    JsonFeed::Document *seenDocument = nullptr;
    JsonFeed::Item *seenItem = nullptr;
};

TEST(JsonFeedDocument, Visitors)
{
    JsonFeed::Document document = fixtureDocument("full_1_1.json");
    JsonFeed::Item item = document.items().front();
    DocumentVisitor plainDocuments;
    SpecificItemVisitor plainItems;
    // The base visitors override nothing, and their false means that nobody handled the object.
    EXPECT_FALSE(plainDocuments.visit(&document));
    EXPECT_FALSE(plainItems.visit(&item));

    JsonFeedVisitor visitor;
    // Held as base pointers, so that the visitor has to find the concrete type at run time.
    SpecificDocument *asDocument = &document;
    SpecificItem *asItem = &item;
    // Both base classes have a visit(), so an unqualified call would be ambiguous.
    EXPECT_TRUE(visitor.DocumentVisitor::visit(asDocument));
    // Comparing addresses shows that the visitor received the object itself and not a copy.
    EXPECT_EQ(visitor.seenDocument, &document);
    EXPECT_TRUE(visitor.SpecificItemVisitor::visit(asItem));
    EXPECT_EQ(visitor.seenItem, &item);
}

} // namespace

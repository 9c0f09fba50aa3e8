/*
 * Checks which bytes count as a JSON Feed, first on the parser alone and then through the global
 * registry. The direct test pairs accept() with parse(), since whatever is accepted must also
 * parse to a valid document. The registry tests call Rivora::parse and look at the returned feed
 * and at the error the collection remembers, with and without a format hint.
 */
#include "jsonfeed/parser.h"

#include "documentsource.h"
#include "feed.h"
#include "jsonfeed/document.h"
#include "parsercollection.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

TEST(JsonFeedParser, AcceptsJsonFeedVersionsOnly)
{
    // The version must be a string that matches exactly, including case: http is accepted with
    // version 1 but not with 1.1. Leading whitespace and a UTF-8 byte order mark are tolerated,
    // while text after the closing brace is not. Missing items do not matter, but the number
    // 1e999, which no double can hold, spoils the whole document.
    const struct {
        const char *bytes;
        bool accepted;
    } cases[] = {
        {R"({"version": "https://jsonfeed.org/version/1.1", "items": []})", true},
        {R"({"version": "https://jsonfeed.org/version/1"})", true},
        {R"({"version": "http://jsonfeed.org/version/1", "title": "no items"})", true},
        {" \n\t{\"version\": \"https://jsonfeed.org/version/1.1\"}\n", true},
        {"\xEF\xBB\xBF{\"version\": \"https://jsonfeed.org/version/1.1\"}", true},
        {R"({"version": "http://jsonfeed.org/version/1.1"})", false},
        {R"({"version": "https://jsonfeed.org/version/2"})", false},
        {R"({"version": "HTTPS://JSONFEED.ORG/VERSION/1"})", false},
        {R"({"version": 1.1})", false},
        {R"({"title": "no version", "items": []})", false},
        {R"([{"version": "https://jsonfeed.org/version/1.1"}])", false},
        {R"("https://jsonfeed.org/version/1.1")", false},
        {R"({"version": "https://jsonfeed.org/version/1.1"} trailing)", false},
        {R"({"version": "https://jsonfeed.org/version/1.1", "n": 1e999})", false},
        {"<rss><channel/></rss>", false},
        {"", false},
    };
    // One parser serves every case, so an answer must not depend on the sources tried before it.
    const JsonFeed::Parser parser;
    EXPECT_STR(parser.format(), QStringLiteral("jsonfeed"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes);
        const DocumentSource source(QByteArray(c.bytes), QString());
        // A wrong answer ends the test here, which keeps parse() away from sources that should
        // have been refused.
        ASSERT_EQ(parser.accept(source), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(parser.parse(source)->isValid());
        }
    }
}

// JSON Feed bytes give a feed; everything else keeps the outcome it had
// before the format was registered.
TEST(JsonFeedParser, OutcomesThroughTheRegistry)
{
    // The brackets balance, so the depth of 3000 arrays is the only thing wrong with this input.
    const QByteArray deep = QByteArray("{\"version\": \"https://jsonfeed.org/version/1.1\", \"x\": ")
        + QByteArray(3000, '[') + QByteArray(3000, ']') + "}";
    // Bytes that are neither a JSON Feed nor well-formed XML end as MalformedXml, even when they
    // are good JSON such as [1, 2]. NoParserAccepted is left for XML that parses but belongs to no
    // format.
    const struct {
        const char *name;
        QByteArray bytes;
        ErrorCode error;
    } cases[] = {
        {"feed", R"({"version": "https://jsonfeed.org/version/1.1", "items": [{"id": "1"}]})", Success},
        {"wrong version", R"({"version": "https://example.org/version/1", "items": []})", MalformedXml},
        {"array", "[1, 2]", MalformedXml},
        {"plain text", "not a feed at all", MalformedXml},
        {"broken JSON", R"({"version": "https://jsonfeed.org/version/1.1", "items": [)", MalformedXml},
        {"number out of range", R"({"version": "https://jsonfeed.org/version/1.1", "items": [{"id": 1e400}]})",
            MalformedXml},
        {"nested beyond the limit", deep, MalformedXml},
        {"empty", "", MalformedXml},
        {"well-formed XML of no format", "<html><body/></html>", NoParserAccepted},
        {"XML that holds a JSON Feed", R"(<p>{"version": "https://jsonfeed.org/version/1.1"}</p>)", NoParserAccepted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const FeedPtr feed = Rivora::parse(DocumentSource(c.bytes, QString()));
        // The outcome is kept in the shared collection, so it must be read before the next round
        // parses again.
        EXPECT_EQ(parserCollection()->lastError(), c.error);
        EXPECT_EQ(bool(feed), c.error == Success);
    }
}

TEST(JsonFeedParser, ComesAfterTheXmlFormatsAndAnswersItsHint)
{
    const QByteArray json = R"({"version": "https://jsonfeed.org/version/1.1", "title": "J"})";
    // No hint, the right hint and a wrong one must all lead to the same parser; a hint does not
    // bind the registry.
    for (const QString &hint : {QString(), QStringLiteral("jsonfeed"), QStringLiteral("rss2")}) {
        const FeedPtr feed = Rivora::parse(DocumentSource(json, QString()), hint);
        ASSERT_TRUE(feed);
        // The cast shows which parser produced the document, and the title shows that it was
        // mapped to a feed as well.
        EXPECT_TRUE(qSharedPointerDynamicCast<JsonFeed::Document>(feed->specificDocument()));
        EXPECT_STR(feed->title(), QStringLiteral("J"));
    }
    // An RSS document hinted as JSON Feed still goes to the RSS parser.
    const FeedPtr rss =
        Rivora::parse(DocumentSource(QByteArray("<rss><channel><title>R</title></channel></rss>"), QString()),
            QStringLiteral("jsonfeed"));
    // The feed is dereferenced next, so a null pointer has to stop the test here.
    ASSERT_TRUE(rss);
    EXPECT_FALSE(qSharedPointerDynamicCast<JsonFeed::Document>(rss->specificDocument()));
}

} // namespace

/*
 * Drives the parser registry with fake parsers and mappers, so that the choice it made can be read
 * back from the feed as one string. A fake parser accepts by root element name and stamps its
 * format into the document, a fake mapper stamps its name into the feed title, and outcome() joins
 * the two. The fixture registers four such pairs in a fixed order, and its tests depend on that
 * order. The last test goes through the global collection and the free parse() function instead.
 */
#include "abstractparser.h"
#include "documentsource.h"
#include "feed.h"
#include "image.h"
#include "parsercollection.h"
#include "parsercollectionimpl.h"
#include "specificdocument.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Carries the format of the parser that made it in debugInfo(). The validity flag lets a parser
// accept a source and still hand back an unusable document.
class FakeDocument : public SpecificDocument
{
public:
    FakeDocument(const QString &format, bool valid)
        : m_format(format)
        , m_valid(valid)
    {
    }
    bool accept(DocumentVisitor *) override { return false; }
    bool isValid() const override { return m_valid; }
    QString debugInfo() const override { return m_format; }

private:
    QString m_format;
    bool m_valid;
};

// Accepts documents whose root element has the given name.
class FakeParser : public AbstractParser
{
public:
    FakeParser(const QString &format, const QString &root, bool valid = true)
        : m_format(format)
        , m_root(root)
        , m_valid(valid)
    {
    }
    bool accept(const DocumentSource &source) const override
    {
        // Documents without a parsable root give an empty tag name here, which matches none of the
        // roots registered below.
        return source.asDomDocument().documentElement().tagName() == m_root;
    }
    SpecificDocumentPtr parse(const DocumentSource &) const override
    {
        return SpecificDocumentPtr(new FakeDocument(m_format, m_valid));
    }
    QString format() const override { return m_format; }

private:
    QString m_format;
    QString m_root;
    bool m_valid;
};

// Puts its own name in the feed title, the half of outcome() that tells which mapper ran.
class FakeMapper : public Mapper<Feed>
{
public:
    explicit FakeMapper(const QString &name)
        : m_name(name)
    {
    }
    FeedPtr map(SpecificDocumentPtr document) const override
    {
        return FeedPtr(new TestSupport::StubFeed(document, m_name));
    }

private:
    QString m_name;
};

DocumentSource source(const char *xml)
{
    return DocumentSource(QByteArray(xml), QString());
}

// Which parser made the document and which mapper wrapped it.
QString outcome(const FeedPtr &feed)
{
    // A feed from parser "one" and mapper "m1" gives "one/m1". A null feed gives "null", so a
    // failed parse compares as a string too and is not dereferenced.
    return feed ? feed->specificDocument()->debugInfo() + QLatin1Char('/') + feed->title() : QStringLiteral("null");
}

// "one" and "two" compete for the root "both", "bad" and "late" for the root "bad". Swapping
// registrations would change the expected winners.
class ParserCollectionDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        collection.registerParser(
            new FakeParser(QStringLiteral("one"), QStringLiteral("both")), new FakeMapper(QStringLiteral("m1")));
        collection.registerParser(
            new FakeParser(QStringLiteral("two"), QStringLiteral("both")), new FakeMapper(QStringLiteral("m2")));
        collection.registerParser(
            new FakeParser(QStringLiteral("bad"), QStringLiteral("bad"), false), new FakeMapper(QStringLiteral("m3")));
        collection.registerParser(
            new FakeParser(QStringLiteral("late"), QStringLiteral("bad")), new FakeMapper(QStringLiteral("m4")));
    }

    ParserCollectionImpl<Feed> collection;
};

} // namespace

TEST(ParserCollectionEmpty, ReportsWhyNothingWasParsed)
{
    TestSupport::LogCapture log;
    ParserCollectionImpl<Feed> collection;
    // Before the first parse there is no error to report.
    EXPECT_EQ(collection.lastError(), Success);
    EXPECT_TRUE(collection.parse(source("<rss/>")).isNull());
    // Well-formed XML with no parser registered is NoParserAccepted, while text that is not XML,
    // or a default source, is MalformedXml even though no parser could have been asked.
    EXPECT_EQ(collection.lastError(), NoParserAccepted);
    EXPECT_TRUE(collection.parse(source("not xml")).isNull());
    EXPECT_EQ(collection.lastError(), MalformedXml);
    EXPECT_TRUE(collection.parse(DocumentSource()).isNull());
    EXPECT_EQ(collection.lastError(), MalformedXml);
}

TEST_F(ParserCollectionDispatch, FirstRegisteredWinsUnlessHinted)
{
    EXPECT_EQ(outcome(collection.parse(source("<both/>"))), QStringLiteral("one/m1"));
    // The hint puts "two" ahead of "one", although "one" was registered first and accepts the same
    // root.
    EXPECT_EQ(outcome(collection.parse(source("<both/>"), QStringLiteral("two"))), QStringLiteral("two/m2"));
    EXPECT_EQ(collection.lastError(), Success);
    // Unknown, null and declining hints all fall back to the ordinary order.
    EXPECT_EQ(outcome(collection.parse(source("<both/>"), QStringLiteral("nope"))), QStringLiteral("one/m1"));
    EXPECT_STR(outcome(collection.parse(source("<both/>"), QString())), QStringLiteral("one/m1"));
    // "one" declines this root, so the ordinary order applies and reaches "bad" before "late". Its
    // invalid document ends the search with null.
    EXPECT_EQ(outcome(collection.parse(source("<bad/>"), QStringLiteral("one"))), QStringLiteral("null"));
    // Hints are case-sensitive.
    EXPECT_EQ(outcome(collection.parse(source("<both/>"), QStringLiteral("TWO"))), QStringLiteral("one/m1"));
}

TEST_F(ParserCollectionDispatch, InvalidDocumentStopsTheSearch)
{
    // "late" accepts the same root and would give a valid document, so null shows that it is not
    // tried after "bad" has failed.
    EXPECT_TRUE(collection.parse(source("<bad/>")).isNull());
    EXPECT_EQ(collection.lastError(), InvalidDocument);
    EXPECT_EQ(outcome(collection.parse(source("<bad/>"), QStringLiteral("late"))), QStringLiteral("late/m4"));
    // The successful parse replaces the error left by the one before.
    EXPECT_EQ(collection.lastError(), Success);
}

TEST_F(ParserCollectionDispatch, DuplicateFormatIsRefused)
{
    // Both objects can live on the stack because a refused registration leaves them with the
    // caller.
    FakeParser duplicate(QStringLiteral("one"), QStringLiteral("other"));
    FakeMapper mapper(QStringLiteral("dup"));
    EXPECT_FALSE(collection.registerParser(&duplicate, &mapper));
    EXPECT_EQ(outcome(collection.parse(source("<both/>"))), QStringLiteral("one/m1"));
    // Only the refused parser accepts this root, so null shows that it was not added beside the
    // first "one".
    EXPECT_TRUE(collection.parse(source("<other/>")).isNull());
}

TEST_F(ParserCollectionDispatch, ChangeMapperTakesEffectAndLeavesTheOldOneAlone)
{
    // The pointer is kept because the test must use and delete this mapper after it has been
    // replaced.
    auto *original = new FakeMapper(QStringLiteral("orig"));
    collection.registerParser(new FakeParser(QStringLiteral("own"), QStringLiteral("own")), original);
    // The registry owns whatever it holds when it is destroyed.
    collection.changeMapper(QStringLiteral("own"), new FakeMapper(QStringLiteral("new")));
    EXPECT_EQ(outcome(collection.parse(source("<own/>"))), QStringLiteral("own/new"));

    // The replaced mapper is the caller's again, and still works.
    const FeedPtr feed = original->map(SpecificDocumentPtr(new FakeDocument(QStringLiteral("x"), true)));
    EXPECT_EQ(feed->title(), QStringLiteral("orig"));
    delete original;
}

TEST(ParserCollectionGlobal, DeepDocumentsAreMalformed)
{
    TestSupport::LogCapture log;
    // Each opening tag has its closing one, so the nesting depth of 100000 is what gets the
    // document rejected.
    const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    EXPECT_TRUE(parse(DocumentSource(deep, QString())).isNull());
    EXPECT_EQ(parserCollection()->lastError(), MalformedXml);
    // Repeated calls give the same object, which is why lastError() above can report on the free
    // parse() call.
    EXPECT_EQ(parserCollection(), parserCollection());
}

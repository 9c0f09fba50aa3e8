/*
 * Runs the RDF parser over small feeds and checks both the document it returns and the marks it
 * leaves in the source's DOM. The XML goes into a DocumentSource, the parser builds a model of
 * statements from it, and Document and Item are views that read that model. RSS 0.90 feeds take an
 * extra path: their items are numbered by index elements added to the DOM, and their statements
 * are copied into RSS 1.0 terms. The last tests use cyclic, tangled and deeply nested graphs.
 */
#include "documentsource.h"
#include "rdf/document.h"
#include "rdf/image.h"
#include "rdf/item.h"
#include "rdf/model.h"
#include "rdf/parser.h"
#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "rdf/rss09vocab.h"
#include "rdf/rssvocab.h"
#include "rdf/statement.h"
#include "rdf/textinput.h"
#include "testsupport.h"
#include "tools.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

using Rivora::RDF::Image;
using Rivora::RDF::Item;

// Has to equal the namespace the parser gives its index elements, because the tests look them up
// by namespace and local name; with any other value the lookups would count none.
const QString parserNamespace = QStringLiteral("http://rivora.invalid/rdf/parser/");

DocumentPtr parseSource(const DocumentSource &source)
{
    // The cast shares ownership with the parser's result and would give a null pointer for a
    // document of another class. The Parser is a temporary, so the document must not depend on it
    // after this line.
    return Parser().parse(source).dynamicCast<Document>();
}

TEST(RDFParserAccept, ByTheNamespaceOfTheRoot)
{
    const struct {
        const char *name;
        QByteArray xml;
        bool accepted;
    } cases[] = {
        {"rdf:RDF", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>", true},
        {"other local name", "<rdf:Description xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"/>", true},
        {"RDF without namespace", "<RDF/>", false},
        {"rss", "<rss version=\"2.0\"><channel/></rss>", false},
        {"not xml", "<rdf:RDF", false},
        {"empty", "", false},
    };
    // The root's namespace decides, not its local name: Description passes like RDF, while a bare
    // RDF element does not. Malformed and empty input simply give false.
    const Parser parser;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parser.accept(DocumentSource(c.xml, QString())), c.accepted);
    }
}

TEST(RDFParserFormat, IsRdfAlsoForCopies)
{
    const Parser parser;
    // The assigned parser takes its state from a copy, so its check covers copying and assignment
    // in a row.
    Parser copy(parser);
    Parser assigned;
    assigned = copy;
    EXPECT_STR(parser.format(), QStringLiteral("rdf"));
    EXPECT_STR(copy.format(), QStringLiteral("rdf"));
    EXPECT_STR(assigned.format(), QStringLiteral("rdf"));
}

TEST(RDFParserInvalid, NoChannelOrNoXml)
{
    const QByteArray noChannel =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
        " xmlns=\"http://purl.org/rss/1.0/\"><item rdf:about=\"http://example.org/i\"/></rdf:RDF>";
    const QByteArray rss090NoChannel =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
        " xmlns=\"http://my.netscape.com/rdf/simple/0.9/\"><item><title>x</title></item></rdf:RDF>";
    for (const QByteArray &xml : {noChannel, rss090NoChannel, QByteArray("broken <")}) {
        const SpecificDocumentPtr doc = Parser().parse(DocumentSource(xml, QString()));
        // Failing input still yields a non-null Document, both for well-formed XML without a
        // channel and for text that is not XML. Callers therefore learn of the failure from
        // isValid, not from the pointer.
        ASSERT_TRUE(doc);
        EXPECT_FALSE(doc->isValid());
        EXPECT_TRUE(doc.dynamicCast<Document>());
    }
}

TEST(RDFParserRss090, ConvertedToRss10InDocumentOrder)
{
    const DocumentSource source(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss090_three_items.xml")),
        QStringLiteral("http://old.example.com/rss.rdf"));
    const DocumentPtr doc = parseSource(source);
    ASSERT_TRUE(doc->isValid());
    EXPECT_STR(doc->title(), QStringLiteral("Old Times"));
    EXPECT_STR(doc->link(), QStringLiteral("http://old.example.com/"));
    EXPECT_STR(doc->description(), QStringLiteral("Headlines from 1999"));
    // Image and text input stand beside the channel: nothing links them.
    EXPECT_TRUE(doc->image().isNull());
    EXPECT_TRUE(doc->textInput().isNull());

    const QList<Item> items = doc->items();
    ASSERT_EQ(items.size(), 3);
    const char *titles[] = {"First", "Second", "Third"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STR(items.at(i).title(), QLatin1String(titles[i]));
        EXPECT_STR(items.at(i).link(), QStringLiteral("http://old.example.com/%1").arg(i + 1));
        // The items have no URI to tell them apart, so each must be a node of its own for the
        // three titles and links to stay separate.
        EXPECT_TRUE(items.at(i).resource()->isAnon());
    }

    // The channel is retyped: RSS 1.0 channel, no longer RSS 0.90 channel.
    const QList<StatementPtr> types = doc->resource()->properties(RDFVocab::self()->type());
    // A count of one shows that the new type replaced the old one. Had it merely been added there
    // would be two, and first() might return either.
    ASSERT_EQ(types.size(), 1);
    EXPECT_TRUE(*types.first()->asResource() == *RSSVocab::self()->channel());
    EXPECT_TRUE(doc->resource()->model().resourcesWithType(RSS09Vocab::self()->channel()).isEmpty());
    // The RSS 0.90 statements stay beside their copies.
    EXPECT_STR(doc->resource()->property(RSS09Vocab::self()->title())->asString(), QStringLiteral("Old Times"));
}

TEST(RDFParserRss090, ItemIndexElementsAreAddedToTheSourceDom)
{
    const DocumentSource source(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss090_three_items.xml")), QString());
    // The result is dropped because only the side effect matters here: parsing appends elements to
    // the source's own tree. Copies of a QDomDocument share their data, so the document fetched
    // next shows those changes.
    parseSource(source);
    QDomDocument dom = source.asDomDocument();
    const QDomNodeList items =
        dom.elementsByTagNameNS(QStringLiteral("http://my.netscape.com/rdf/simple/0.9/"), QStringLiteral("item"));
    ASSERT_EQ(items.count(), 3);
    for (int i = 0; i < items.count(); ++i) {
        SCOPED_TRACE(i);
        // The index follows the item's own elements as its last child. Its text is the zero-based
        // position, so the three items read 0, 1 and 2.
        const QDomElement last = items.at(i).lastChildElement();
        EXPECT_STR(last.namespaceURI(), parserNamespace);
        EXPECT_STR(last.localName(), QStringLiteral("itemIndex"));
        EXPECT_STR(last.tagName(), QStringLiteral("itemIndex"));
        EXPECT_STR(last.text(), QString::number(i));
    }

    // Parsing again adds a second index with the same number; the order
    // stays the same since the first statement wins.
    const DocumentPtr again = parseSource(source);
    // The list still refers to the tree fetched after the first parse. Finding two indexes in it
    // shows that the second parse worked on that same tree and not on a fresh reading of the XML.
    EXPECT_EQ(items.at(2).toElement().elementsByTagNameNS(parserNamespace, QStringLiteral("itemIndex")).count(), 2);
    ASSERT_EQ(again->items().size(), 3);
    EXPECT_STR(again->items().at(2).title(), QStringLiteral("Third"));
}

TEST(RDFParserRss090, StrayRss090ItemInRss10IsOnlyIndexed)
{
    const QByteArray xml = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                           " xmlns=\"http://purl.org/rss/1.0/\" xmlns:old=\"http://my.netscape.com/rdf/simple/0.9/\">"
                           "<channel rdf:about=\"http://example.org/c\"><title>New</title></channel>"
                           "<item rdf:about=\"http://example.org/i\"><title>Real</title></item>"
                           "<old:item><old:title>Stray</old:title></old:item></rdf:RDF>";
    const DocumentSource source(xml, QString());
    const DocumentPtr doc = parseSource(source);
    ASSERT_TRUE(doc->isValid());
    EXPECT_STR(doc->title(), QStringLiteral("New"));
    // Only the RSS 1.0 item is listed. The stray one gets an index in the DOM but does not become
    // an item of the document.
    ASSERT_EQ(doc->items().size(), 1);
    EXPECT_STR(doc->items().first().title(), QStringLiteral("Real"));
    // The stray is the root's last child. Its number is 0 although an RSS 1.0 item stands before
    // it, because the numbering counts RSS 0.90 items only.
    const QDomElement stray = source.asDomDocument().documentElement().lastChildElement();
    EXPECT_STR(stray.lastChildElement().localName(), QStringLiteral("itemIndex"));
    EXPECT_STR(stray.lastChildElement().text(), QStringLiteral("0"));
}

// Every RSS 0.90 item of the document is numbered, in document order,
// wherever it stands: nested in another element, under an element the graph
// reader does not descend into, in an item, at the top.
TEST(RDFParserRss090, ItemsAreNumberedInDocumentOrderAtAnyDepth)
{
    const QByteArray xml = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                           " xmlns=\"http://purl.org/rss/1.0/\" xmlns:old=\"http://my.netscape.com/rdf/simple/0.9/\">"
                           "<channel rdf:about=\"http://example.org/c\"><title>New</title>"
                           "<description><p><old:item><old:title>A</old:title></old:item></p></description>"
                           "<z rdf:resource=\"http://example.org/r\"><old:item><old:title>B</old:title></old:item></z>"
                           "<w><old:item><old:title>C</old:title></old:item><v/></w></channel>"
                           "<!-- between --><item rdf:about=\"http://example.org/i\"><title>Real</title>"
                           "<x><old:item><old:title>D</old:title></old:item></x></item>"
                           "<old:item><old:title>E</old:title><old:item><old:title>F</old:title></old:item></old:item>"
                           "</rdf:RDF>";
    const DocumentSource source(xml, QString());
    const DocumentPtr doc = parseSource(source);
    ASSERT_TRUE(doc->isValid());
    const QDomNodeList items = source.asDomDocument().elementsByTagNameNS(
        QStringLiteral("http://my.netscape.com/rdf/simple/0.9/"), QStringLiteral("item"));
    // These are the old:item elements A to F. The item titled Real shares their local name but has
    // another namespace, so it is not matched.
    ASSERT_EQ(items.count(), 6);
    for (int i = 0; i < items.count(); ++i) {
        SCOPED_TRACE(i);
        const QDomElement item = items.at(i).toElement();
        // The titles run in document order, which ties each position to a letter: i = 2 must be C,
        // the item inside w.
        EXPECT_STR(item.firstChildElement().text(), QString(QChar(u'A' + i)));
        const QDomNodeList indexes = item.elementsByTagNameNS(parserNamespace, QStringLiteral("itemIndex"));
        // The index must come last even in E, where the nested item F already follows the title.
        EXPECT_STR(item.lastChildElement().localName(), QStringLiteral("itemIndex"));
        EXPECT_STR(item.lastChildElement().text(), QString::number(i));
        // The search covers all descendants, not just children. Item 4 is E, which contains F, so
        // it finds F's index 5 as well as its own index 4; the other items contain no further item
        // and find one.
        EXPECT_EQ(indexes.count(), i == 4 ? 2 : 1);
    }
}

// RSS 0.90 items are all anonymous. A channel with an empty rdf:about must
// not swallow them: a null URI is never the empty one.
TEST(RDFParserRss090, AnonymousItemsStaySeparateBesideAnEmptyAbout)
{
    const QByteArray xml = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                           " xmlns=\"http://my.netscape.com/rdf/simple/0.9/\">"
                           "<channel rdf:about=\"\"><title>Empty about</title></channel>"
                           "<item><title>One</title></item><item><title>Two</title></item></rdf:RDF>";
    const DocumentPtr doc = parseSource(DocumentSource(xml, QString()));
    ASSERT_TRUE(doc->isValid());
    EXPECT_STR(doc->title(), QStringLiteral("Empty about"));
    EXPECT_STR(doc->resource()->uri(), QStringLiteral(""));
    const QList<Item> items = doc->items();
    // If null and empty URIs led to the same node, the channel and both items would be merged and
    // this list could not hold two entries.
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items.at(0).title(), QStringLiteral("One"));
    EXPECT_STR(items.at(1).title(), QStringLiteral("Two"));
}

// A feed listing its own Seq as a member, or two Seqs listing each other:
// parsing and dropping the document must free everything (the sanitizer
// build checks for leaks).
TEST(RDFParserRobustness, SelfListingSequences)
{
    const QByteArray xml = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                           " xmlns=\"http://purl.org/rss/1.0/\">"
                           "<channel rdf:about=\"http://example.org/c\"><items>"
                           "<rdf:Seq rdf:about=\"http://example.org/s\">"
                           "<rdf:li rdf:resource=\"http://example.org/s\"/>"
                           "<rdf:li><rdf:Seq rdf:about=\"http://example.org/t\"><rdf:li "
                           "rdf:resource=\"http://example.org/s\"/></rdf:Seq></rdf:li>"
                           "<rdf:li rdf:resource=\"http://example.org/i\"/>"
                           "</rdf:Seq></items></channel>"
                           "<item rdf:about=\"http://example.org/i\"><title>i</title></item>"
                           "<item rdf:about=\"http://example.org/j\"><title>j</title></item></rdf:RDF>";
    const DocumentPtr doc = parseSource(DocumentSource(xml, QString()));
    ASSERT_TRUE(doc->isValid());
    const QList<Item> items = doc->items();
    // The Seq lists s, t and i in that order. The first two are sequences and yield no items, so
    // only i comes from the list. Item j is not listed at all and is placed before the listed one,
    // which gives j, i although the file has i first.
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items.at(0).title(), QStringLiteral("j"));
    EXPECT_STR(items.at(1).title(), QStringLiteral("i"));
}

// One URI named as channel, item and the Seq that lists itself, a title
// that is a node, an empty image link: read without harm, first statement
// winning, and freed completely afterwards.
TEST(RDFParserRobustness, TangledGraph)
{
    const DocumentPtr doc =
        parseSource(DocumentSource(TestSupport::fixture(QStringLiteral("rdf/fixtures/tangled_graph.xml")), QString()));
    ASSERT_TRUE(doc->isValid());
    // One URI stands for one node, so the resource reached as the channel is the same one that was
    // read as a Seq.
    EXPECT_TRUE(doc->resource()->isSequence());
    EXPECT_STR(doc->title(), normalize(QString()));
    const QList<Item> items = doc->items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items.at(0).resource()->uri(), QStringLiteral("http://example.org/x#u"));
    EXPECT_STR(items.at(1).resource()->uri(), QStringLiteral("http://example.org/u"));
    EXPECT_STR(items.at(1).originalTitle(), QString());
    EXPECT_STR(items.at(1).link(), QString());
    // An image with an empty link still counts as present, and the dump below shows its block with
    // empty fields.
    EXPECT_FALSE(doc->image().isNull());
    // Walks the whole document through its views, so each getter used by the dump has to cope with
    // the tangled graph. The raw string starts right after the parenthesis and ends with a line
    // break, and both ends belong to the expected text.
    EXPECT_STR(doc->debugInfo(), QStringLiteral(R"(### Document: ###################
title: ##
link: ##
description: ##
riv:updateFrequency: #1#
### Image: ###################
url: ##
title: ##
link: ##
### Image end ################
### Item: ###################
title: ##
link: ##
description: ##
content:encoded: ##
### Item end ################
### Item: ###################
title: ##
link: ##
description: ##
content:encoded: ##
### Item end ################
### Document end ################
)"));
}

// Nesting close to the document source's depth limit: the reader recurses
// once per two levels and finishes.
TEST(RDFParserRobustness, DeeplyNestedNodes)
{
    // Each pair adds two levels, a node element and a property element inside it. Taking 4 off the
    // limit leaves room for the root and a little slack: a limit of 100, for instance, would give
    // 48 pairs, or 96 levels below the root and 97 with it. The division rounds down, so an odd
    // limit stays within bounds too.
    const int pairs = (DocumentSource::maximumDepth - 4) / 2;
    QByteArray xml =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\""
        " xmlns:x=\"http://example.org/x#\"><channel rdf:about=\"http://example.org/c\"><title>Deep</title></channel>";
    for (int i = 0; i < pairs; ++i)
        xml += "<x:N><x:p>";
    xml += "leaf";
    // The innermost element was opened last, so each round closes the property before its node,
    // and the count has to match the opening loop for the XML to be well-formed.
    for (int i = 0; i < pairs; ++i)
        xml += "</x:p></x:N>";
    xml += "</rdf:RDF>";
    const DocumentSource source(xml, QString());
    // Makes sure the source itself accepts this depth; otherwise a failure further down could come
    // from the depth limit and not from the reader.
    ASSERT_FALSE(source.asDomDocument().isNull());
    const DocumentPtr doc = parseSource(source);
    ASSERT_TRUE(doc->isValid());
    EXPECT_STR(doc->title(), QStringLiteral("Deep"));
    const QList<StatementPtr> statements = doc->resource()->model().statements();
    // The text stands only in the innermost property. Finding it once shows that the reader got to
    // the bottom and did not cut the nesting short or read a level twice.
    int leaves = 0;
    for (const StatementPtr &statement : statements)
        leaves += statement->asString() == QLatin1String("leaf") ? 1 : 0;
    EXPECT_EQ(leaves, 1);
}

} // namespace

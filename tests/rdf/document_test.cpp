/*
 * Checks the RSS 1.0 document view over an RDF graph: its dump, the order of its items, the guess
 * whether titles and descriptions hold markup, equality, visitors and lifetime. Most tests build
 * small feeds with rss10() or numberedItems(), parse them with parseRdf() and compare item URIs or
 * titles. Order and guess are linked, because only the first ten items in order decide the guess.
 * Both must follow later changes to the graph, which the document, its items and other views
 * share.
 */
#include "documentsource.h"
#include "documentvisitor.h"
#include "rdf/document.h"
#include "rdf/dublincore.h"
#include "rdf/image.h"
#include "rdf/item.h"
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/parser.h"
#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "rdf/rivorainfo.h"
#include "rdf/rssvocab.h"
#include "rdf/sequence.h"
#include "rdf/statement.h"
#include "rdf/textinput.h"
#include "testsupport.h"
#include "tools.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

using Rivora::RDF::Image;
using Rivora::RDF::Item;

// The cast gives null when the parser returned some other kind of document. The parser is a
// temporary, so the document has to live without it.
DocumentPtr parseRdf(const QByteArray &xml)
{
    const DocumentSource source(xml, QStringLiteral("http://example.org/feed.rdf"));
    return Parser().parse(source).dynamicCast<Document>();
}

// RSS 1.0 is the default namespace here, so bodies can write channel and item without a prefix,
// while RDF names need "rdf:".
QByteArray rss10(const QByteArray &body)
{
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
        + body + "</rdf:RDF>";
}

QStringList uris(const QList<Item> &items)
{
    QStringList result;
    for (const Item &item : items)
        result.append(item.resource()->uri());
    return result;
}

TEST(DocumentDump, WholeChannelWithModulesAndItems)
{
    const DocumentPtr doc = parseRdf(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss10_seq_order_modules.xml")));
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->isValid());
    // Items appear in document order as items() gives it: Z, Y, X. Description and content are
    // printed even when empty, whereas Dublin Core lines are printed only for items that have such
    // values.
    EXPECT_STR(doc->debugInfo(), QStringLiteral(R"(### Document: ###################
title: #Example &amp; Co#
link: #http://example.org/#
description: #News<br/>about things#
dc:contributor: #Max Mustermann#
dc:creator: #Jane Doe <jane@example.org>#
dc:date: #Fri Mar 1 10:00:00 2024#
dc:language: #en-gb#
dc:rights: #Copyright 2024 Example#
riv:updatePeriod: #hourly#
riv:updateFrequency: #2#
riv:updateBase: #Sat Jan 1 12:00:00 2000#
### Image: ###################
url: #http://example.org/logo.png#
title: #Example logo#
link: #http://example.org/#
### Image end ################
### TextInput: ###################
title: #Search#
link: #http://example.org/search#
description: #Search the site#
name: #q#
### TextInput end ################
### Item: ###################
title: #Item Z#
link: #http://example.org/z#
description: ##
content:encoded: ##
### Item end ################
### Item: ###################
title: #Item Y#
link: #http://example.org/y#
description: ##
content:encoded: ##
### Item end ################
### Item: ###################
title: #Item X#
link: #http://example.org/x#
description: #About x &lt; y#
content:encoded: #<p>Full <b>x</b></p>#
dc:creator: #Jane Doe#
dc:date: #Sat Mar 2 07:30:00 2024#
dc:subject: #Things#
### Item end ################
### Document end ################
)"));
}

TEST(DocumentDump, NullDocument)
{
    const Document doc;
    EXPECT_FALSE(doc.isValid());
    EXPECT_TRUE(doc.items().isEmpty());
    EXPECT_TRUE(doc.image().isNull());
    EXPECT_TRUE(doc.textInput().isNull());
    // The title goes through normalize() even when there is none, so the expected value does too.
    // The link is returned as it is.
    EXPECT_STR(doc.title(), normalize(QString()));
    EXPECT_STR(doc.link(), QString());
    // The update frequency is printed as 1 although nothing was set, while the period and the base
    // are left out.
    EXPECT_STR(doc.debugInfo(),
        QStringLiteral("### Document: ###################\n"
                       "title: ##\n"
                       "link: ##\n"
                       "description: ##\n"
                       "riv:updateFrequency: #1#\n"
                       "### Document end ################\n"));
}

TEST(DocumentItems, SeqOrderWithUnlistedItemsFirst)
{
    const DocumentPtr doc = parseRdf(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss10_seq_order_modules.xml")));
    // By URI the order would be x, y, z, so this result can only come from the sequence.
    EXPECT_EQ(uris(doc->items()),
        (QStringList{QStringLiteral("http://example.org/z"), QStringLiteral("http://example.org/y"),
            QStringLiteral("http://example.org/x")}));
}

TEST(DocumentItems, UriOrderWithoutASequence)
{
    const QByteArray items = "<item rdf:about=\"http://example.org/b\"/><item rdf:about=\"http://example.org/C\"/>"
                             "<item rdf:about=\"http://example.org/a\"/>";
    // Comparison is by character code: the capital C comes before the small letters a and b.
    const QStringList uriOrder{QStringLiteral("http://example.org/C"), QStringLiteral("http://example.org/a"),
        QStringLiteral("http://example.org/b")};
    // Three ways for a channel to have no usable sequence. Each must fall back to URI order,
    // whatever order the items have in the document.
    const struct {
        const char *name;
        QByteArray channel;
    } cases[] = {
        {"no rss:items", "<channel rdf:about=\"http://example.org/c\"/>"},
        {"rss:items is a plain resource",
            "<channel rdf:about=\"http://example.org/c\"><items rdf:resource=\"http://example.org/list\"/></channel>"},
        {"rss:items is a literal", "<channel rdf:about=\"http://example.org/c\"><items>a b c</items></channel>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentPtr doc = parseRdf(rss10(c.channel + items));
        EXPECT_EQ(uris(doc->items()), uriOrder);
    }
}

TEST(DocumentItems, SequencePositionsCountResourcesAndTheirFirstListing)
{
    const DocumentPtr doc =
        parseRdf(rss10("<channel rdf:about=\"http://example.org/c\"><items><rdf:Seq>"
                       "<rdf:li>just text</rdf:li>"
                       "<rdf:li rdf:resource=\"http://example.org/b\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/a\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/b\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/not-an-item\"/>"
                       "</rdf:Seq></items></channel>"
                       "<item rdf:about=\"http://example.org/a\"/><item rdf:about=\"http://example.org/b\"/>"
                       "<item rdf:about=\"http://example.org/d\"/><item rdf:about=\"http://example.org/c2\"/>"));
    // The items c2 and d are not listed, so they come first, by URI. Then b comes before a, as in
    // the sequence; the text member, the second b and the member that is no item change nothing.
    EXPECT_EQ(uris(doc->items()),
        (QStringList{QStringLiteral("http://example.org/c2"), QStringLiteral("http://example.org/d"),
            QStringLiteral("http://example.org/b"), QStringLiteral("http://example.org/a")}));

    // Every item listed: the sequence alone orders them.
    const DocumentPtr listed =
        parseRdf(rss10("<channel rdf:about=\"http://example.org/c\"><items><rdf:Seq>"
                       "<rdf:li>just text</rdf:li>"
                       "<rdf:li rdf:resource=\"http://example.org/b\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/not-an-item\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/a\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/c2\"/>"
                       "<rdf:li rdf:resource=\"http://example.org/b\"/>"
                       "</rdf:Seq></items></channel>"
                       "<item rdf:about=\"http://example.org/a\"/><item rdf:about=\"http://example.org/b\"/>"
                       "<item rdf:about=\"http://example.org/c2\"/>"));
    // If the last listing counted, b would come at the end. If the URI decided, a would lead.
    EXPECT_EQ(uris(listed->items()),
        (QStringList{QStringLiteral("http://example.org/b"), QStringLiteral("http://example.org/a"),
            QStringLiteral("http://example.org/c2")}));
}

// Against the rule itself: by URI, then stably by the first place in the
// sequence (unlisted items first), over random sequences and item sets.
TEST(DocumentItems, OrderAgreesWithTheRuleOverRandomSequences)
{
    // The seed is fixed, so each run tests the same 300 feeds and a failing round can be repeated.
    quint32 seed = 7;
    // A linear congruential generator on unsigned numbers, whose overflow is well defined. The
    // result comes from the upper 16 bits, because the low bits of such a generator repeat after
    // short cycles. It lies between 0 and bound - 1, so bound must be positive.
    const auto next = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        QByteArray seq;
        QStringList listed;
        const int members = next(8);
        for (int i = 0; i < members; ++i) {
            // Text members go into the XML but not into the expected listing, because they must
            // not count as items.
            if (next(6) == 0) {
                seq += "<rdf:li>text</rdf:li>";
                continue;
            }
            // Seven possible URIs for up to seven members make repeated listings likely, and some
            // will name an item that is left out below.
            const QString uri = QStringLiteral("http://example.org/") + QString::number(next(7));
            seq += "<rdf:li rdf:resource=\"" + uri.toUtf8() + "\"/>";
            listed.append(uri);
        }
        QByteArray items;
        QStringList expected;
        for (int i = 0; i < 7; ++i) {
            // About a third of the items are dropped, so listed URIs without an item occur as
            // well.
            if (next(3) == 0)
                continue;
            const QString uri = QStringLiteral("http://example.org/") + QString::number(i);
            items += "<item rdf:about=\"" + uri.toUtf8() + "\"/>";
            expected.append(uri);
        }
        std::sort(expected.begin(), expected.end());
        // indexOf() gives -1 for unlisted items, which puts them first, and the first place for
        // repeated ones. Stability keeps the URI order among the unlisted. With items 1, 2, 3 and
        // the listing 3, 1, 3 the keys are 1, -1, 0, so the order becomes 2, 3, 1.
        std::stable_sort(expected.begin(), expected.end(),
            [&listed](const QString &a, const QString &b) { return listed.indexOf(a) < listed.indexOf(b); });
        // About a quarter of the rounds have no sequence at all, even though one was drawn.
        const QByteArray channel = next(4) == 0
            ? QByteArray("<channel rdf:about=\"http://example.org/c\"/>")
            : "<channel rdf:about=\"http://example.org/c\"><items><rdf:Seq>" + seq + "</rdf:Seq></items></channel>";
        // Without a sequence the listing has no say, so the expected order goes back to URIs
        // alone.
        if (!channel.contains("rdf:Seq"))
            std::sort(expected.begin(), expected.end());
        EXPECT_EQ(uris(parseRdf(rss10(channel + items))->items()), expected) << channel.constData();
    }
}

// Gives count items in URI order, with markup in the title and description of the one at index
// markupAt, counted from 0. The others contain "<" and "&" as plain characters, which must not be
// taken for markup.
QByteArray numberedItems(int count, int markupAt)
{
    QByteArray body = "<channel rdf:about=\"http://example.org/c\"/>";
    for (int i = 0; i < count; ++i) {
        // Zero-padded, so URI order is document order.
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        // The entities are resolved once by the XML parser, so the graph holds "a <b>bold</b> & 1"
        // or "a < b & 1".
        const QByteArray title = i == markupAt ? "a &lt;b&gt;bold&lt;/b&gt; &amp; 1" : "a &lt; b &amp; 1";
        body += "<item rdf:about=\"http://example.org/" + n + "\"><title>" + title + "</title>" + "<description>"
            + title + "</description></item>";
    }
    return rss10(body);
}

TEST(DocumentMarkupGuess, FirstTenItemsDecide)
{
    // Index 9 is the tenth item, the last one that still has a say.
    const DocumentPtr tenth = parseRdf(numberedItems(11, 9));
    const QList<Item> tenthItems = tenth->items();
    ASSERT_EQ(tenthItems.size(), 11);
    bool markup = false;
    tenth->getItemTitleFormatInfo(&markup);
    EXPECT_TRUE(markup);
    tenth->getItemDescriptionFormatInfo(&markup);
    EXPECT_TRUE(markup);
    // Treated as markup: passed through, only trimmed.
    EXPECT_STR(tenthItems.at(0).title(), QStringLiteral("a < b & 1"));
    EXPECT_STR(tenthItems.at(0).description(), QStringLiteral("a < b & 1"));

    // Index 10 is the eleventh item. Its tags come too late to count, so all titles are treated as
    // plain text.
    const DocumentPtr eleventh = parseRdf(numberedItems(11, 10));
    eleventh->getItemTitleFormatInfo(&markup);
    EXPECT_FALSE(markup);
    const QList<Item> eleventhItems = eleventh->items();
    EXPECT_STR(eleventhItems.at(0).title(), QStringLiteral("a &lt; b &amp; 1"));
    // The guess holds for the whole document: even the item that does contain tags has them
    // escaped.
    EXPECT_STR(eleventhItems.at(10).title(), QStringLiteral("a &lt;b&gt;bold&lt;/b&gt; &amp; 1"));
    // The original title is what the graph holds, without the escaping that follows from the
    // guess.
    EXPECT_STR(eleventhItems.at(10).originalTitle(), QStringLiteral("a <b>bold</b> & 1"));
}

// The order items() computed is reused by the markup guesses of the
// document and of the copy its items hold; a change to the graph between
// the calls must be seen, as a document made afresh sees it.
TEST(DocumentItemOrder, GraphChangedAfterItemsIsSeen)
{
    // Each case gives the guess before and after the change and the URI that must then come first.
    // The change receives the graph and the channel's node.
    struct Case {
        const char *name;
        QByteArray xml;
        bool markupBefore;
        bool markupAfter;
        QString firstAfter;
        std::function<void(Model &, const ResourcePtr &)> change;
    };
    // An empty sequence lists nothing, so at first the items stand in URI order, and a member can
    // be added later.
    const QByteArray emptySeq = "<channel rdf:about=\"http://example.org/c\"><items><rdf:Seq/></items></channel>";
    // The markup is in item 00, the first one, so the guess starts out true. Once 00 is listed it
    // moves behind the ten unlisted items to eleventh place, and the guess turns false.
    QByteArray seqItems = numberedItems(11, 0);
    seqItems.replace("<channel rdf:about=\"http://example.org/c\"/>", emptySeq);
    // In the first two cases the markup starts in eleventh place, outside the guess. A new first
    // item with tags of its own turns the guess true, and so does removing item 00, which moves
    // the marked item up to tenth place.
    const Case cases[] = {
        {"new item sorts first", numberedItems(11, 10), false, true, QStringLiteral("http://example.org/0"),
            [](Model &model, const ResourcePtr &) {
                // "0" is a prefix of "00" and therefore sorts before it.
                const ResourcePtr item = model.createResource(QStringLiteral("http://example.org/0"));
                // The type statement is what makes the node an item; a title alone would not add
                // it to items().
                model.addStatement(item, RDFVocab::self()->type(), RSSVocab::self()->item());
                model.addStatement(item, RSSVocab::self()->title(), model.createLiteral(QStringLiteral("<b>x</b>")));
            }},
        {"first item loses its type", numberedItems(11, 10), false, true, QStringLiteral("http://example.org/01"),
            [](Model &model, const ResourcePtr &) {
                // The graph's own node for the class: statements are keyed by node.
                model.removeStatement(model.createResource(QStringLiteral("http://example.org/00")),
                    RDFVocab::self()->type(), model.createResource(RSSVocab::self()->item()->uri()));
            }},
        {"item node takes other data", numberedItems(11, 10), false, false, QStringLiteral("http://example.org/0"),
            [](Model &model, const ResourcePtr &) {
                *model.createResource(QStringLiteral("http://example.org/10")) =
                    Resource(QStringLiteral("http://example.org/0"));
            }},
        {"item node of two graphs takes other data", numberedItems(11, 10), false, false,
            QStringLiteral("http://example.org/0"),
            [](Model &model, const ResourcePtr &) {
                const ResourcePtr node = model.createResource(QStringLiteral("http://example.org/10"));
                // The other graph adopts the node's data and hears of the change.
                Model second;
                // This graph lives until the lambda ends, so the node belongs to both graphs at
                // the moment it is assigned.
                second.addStatement(node, RDFVocab::self()->type(), second.createLiteral(QStringLiteral("x")));
                *node = Resource(QStringLiteral("http://example.org/0"));
            }},
        {"sequence gains a member", seqItems, true, false, QStringLiteral("http://example.org/01"),
            [](Model &model, const ResourcePtr &channel) {
                const NodePtr seq = channel->property(RSSVocab::self()->items())->object();
                // A failed ASSERT leaves only the lambda. The checks after the change still run,
                // on an unchanged graph.
                ASSERT_TRUE(seq->isSequence());
                // The member is added on the sequence itself and not through the model, so this
                // change has to be noticed as well.
                qSharedPointerCast<Sequence>(seq)->append(
                    model.createResource(QStringLiteral("http://example.org/00")));
            }},
        {"sequence replaced", seqItems, true, false, QStringLiteral("http://example.org/01"),
            [](Model &model, const ResourcePtr &channel) {
                // The old statement goes first, so the channel never has two values for its items.
                model.removeStatement(channel->property(RSSVocab::self()->items()));
                const SequencePtr seq = model.createSequence();
                seq->append(model.createResource(QStringLiteral("http://example.org/00")));
                model.addStatement(channel, RSSVocab::self()->items(), seq);
            }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocumentPtr doc = parseRdf(c.xml);
        ASSERT_TRUE(doc);
        // This call has the order computed before the change. The list is kept, because its items
        // must follow the change too.
        const QList<Item> items = doc->items();
        ASSERT_EQ(items.size(), 11);
        const QString plain = QStringLiteral("a < b & 1");
        const QString escaped = QStringLiteral("a &lt; b &amp; 1");
        // A document of its own made the guess on the graph as it was.
        bool markup = !c.markupBefore;
        // The flag starts as the opposite of the expected value, so a call that writes nothing
        // fails. A copy is asked because doc itself should make its first guess only after the
        // change.
        Document(*doc).getItemTitleFormatInfo(&markup);
        EXPECT_EQ(markup, c.markupBefore);

        // The model is a handle to the document's graph: what is changed through it must be
        // visible in doc.
        Model model = doc->resource()->model();
        c.change(model, doc->resource());

        markup = !c.markupAfter;
        doc->getItemTitleFormatInfo(&markup);
        EXPECT_EQ(markup, c.markupAfter);
        // The item was fetched before the change, yet its title follows the new guess: passed
        // through as markup or escaped as plain text. Item 5 is untouched by all the changes, so
        // only its treatment differs.
        EXPECT_STR(items.at(5).title(), c.markupAfter ? plain : escaped);
        const QStringList after = uris(doc->items());
        // A document made now from the same node has no earlier order to reuse, so it shows what
        // the right order is.
        EXPECT_EQ(after, uris(Document(doc->resource()).items()));
        ASSERT_FALSE(after.isEmpty());
        EXPECT_STR(after.first(), c.firstAfter);
    }
}

TEST(DocumentMarkupGuess, NoItemsMeansNoMarkup)
{
    const DocumentPtr doc = parseRdf(rss10("<channel rdf:about=\"http://example.org/c\"><title>x</title></channel>"));
    // The second round checks that an answer already given stays the same. The flag is set to true
    // each time to show that it is really written.
    for (int call = 0; call < 2; ++call) {
        bool markup = true;
        doc->getItemTitleFormatInfo(&markup);
        EXPECT_FALSE(markup);
        markup = true;
        doc->getItemDescriptionFormatInfo(&markup);
        EXPECT_FALSE(markup);
    }
    // A null pointer is allowed and must not be written through.
    doc->getItemTitleFormatInfo(nullptr);
}

TEST(DocumentImage, LiteralInsteadOfReferenceIsNoImage)
{
    // Both elements hold text where a reference to a node is expected, and text cannot be viewed
    // as an image or a text input.
    const DocumentPtr doc = parseRdf(rss10("<channel rdf:about=\"http://example.org/c\">"
                                           "<image>http://example.org/logo.png</image>"
                                           "<textinput>search</textinput></channel>"));
    EXPECT_TRUE(doc->image().isNull());
    EXPECT_TRUE(doc->textInput().isNull());
}

TEST(DocumentEquality, NamedChannelsByUriAnonymousByNode)
{
    const QByteArray named = rss10("<channel rdf:about=\"http://example.org/c\"/>");
    // Two parses give two separate graphs, and the channel's URI alone makes the documents equal.
    EXPECT_TRUE(*parseRdf(named) == *parseRdf(named));
    const QByteArray anonymous = rss10("<channel><title>x</title></channel>");
    const DocumentPtr first = parseRdf(anonymous);
    // A channel without a URI is equal only to itself, so the same text parsed twice gives
    // different documents. A copy shares the node and stays equal.
    EXPECT_FALSE(*first == *parseRdf(anonymous));
    const Document copy(*first);
    EXPECT_TRUE(copy == *first);
}

// Overrides only the RDF hook, and records the document it was given so that the test can compare
// pointers.
class RDFDocumentCatcher : public DocumentVisitor
{
public:
    bool visitRDFDocument(Document *document) override
    {
        seen = document;
        return true;
    }
    Document *seen = nullptr;
};

TEST(DocumentVisitors, ReachTheRdfHook)
{
    const DocumentPtr doc = parseRdf(rss10("<channel rdf:about=\"http://example.org/c\"/>"));
    DocumentVisitor plain;
    // With no hook overridden the document counts as not handled. In the catcher, the hook's own
    // result comes back through visit().
    EXPECT_FALSE(plain.visit(doc.data()));
    RDFDocumentCatcher catcher;
    EXPECT_TRUE(catcher.visit(doc.data()));
    EXPECT_EQ(catcher.seen, doc.data());
}

// Views hold the graph; nodes and statements do not. Reading through a
// leftover statement after the last view is gone must answer emptily, not
// touch freed memory.
TEST(DocumentLifetime, ViewsKeepTheGraphStatementsDoNot)
{
    // Declared outside the block so that they outlive the document. Items, image and dc are views
    // and hold the graph, while title and channel are only a statement and a node of it.
    QList<Item> items;
    Image image;
    // The braces matter: with round brackets this line would declare a function.
    DublinCore dc(ResourcePtr{});
    StatementPtr title;
    ResourcePtr channel;
    {
        const DocumentPtr doc =
            parseRdf(TestSupport::fixture(QStringLiteral("rdf/fixtures/rss10_seq_order_modules.xml")));
        items = doc->items();
        image = doc->image();
        dc = doc->dc();
        channel = doc->resource();
        title = channel->property(RSSVocab::self()->title());
    }
    ASSERT_EQ(items.size(), 3);
    // The document is gone by now, and the views alone keep these values readable, the statement's
    // included.
    EXPECT_STR(items.at(2).title(), QStringLiteral("Item X"));
    EXPECT_STR(image.url(), QStringLiteral("http://example.org/logo.png"));
    EXPECT_STR(dc.language(), QStringLiteral("en-gb"));
    EXPECT_STR(title->asString(), QStringLiteral("Example & Co"));

    // All three views have to let go, since any one of them would keep the graph alive and the
    // checks below would see the old values.
    items.clear();
    image = Image();
    dc = DublinCore(ResourcePtr{});
    // Nothing holds the graph any more.
    EXPECT_STR(title->asString(), QString());
    // Subject and object are null nodes and not null pointers, so a leftover statement can still
    // be asked without checks.
    EXPECT_TRUE(title->subject()->isNull());
    EXPECT_TRUE(title->object()->isNull());
    // The node itself still exists through its pointer, but its statements went with the graph.
    EXPECT_STR(channel->property(RSSVocab::self()->title())->asString(), QString());
    // A new view on such a node does not bring the graph back; it answers like a null document.
    EXPECT_STR(Document(channel).title(), normalize(QString()));
    EXPECT_TRUE(Document(channel).items().isEmpty());
}

} // namespace

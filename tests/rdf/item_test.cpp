/*
 * Parses a small RSS 1.0 document and checks the item read from it: raw and normalised texts,
 * copying, equality and dispatch to a visitor. Normalisation depends on the document the item
 * belongs to, so the same resource is also read without one. All tests start from the same markup,
 * and the parsed document is a temporary, so the items must keep whatever they need from it.
 */
#include "documentsource.h"
#include "rdf/document.h"
#include "rdf/dublincore.h"
#include "rdf/item.h"
#include "rdf/model.h"
#include "rdf/parser.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "specificitemvisitor.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

using Rivora::RDF::Item;

DocumentPtr parseRdf(const QByteArray &xml)
{
    const DocumentSource source(xml, QStringLiteral("http://example.org/feed.rdf"));
    return Parser().parse(source).dynamicCast<Document>();
}

// Title and description carry the cases that matter: outer spaces, an escaped ampersand, a line
// break and escaped quotes.
const QByteArray oneItem =
    "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\""
    " xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
    "<channel rdf:about=\"http://example.org/c\"/>"
    "<item rdf:about=\"http://example.org/i\"><title>  Fish &amp; Chips  </title>"
    "<link>http://example.org/i</link><description>Tasty\n&quot;food&quot;</description>"
    "<content:encoded>&lt;p&gt;Hi&lt;/p&gt;</content:encoded><dc:creator>Cook</dc:creator></item>"
    "</rdf:RDF>";

TEST(RDFItem, FieldsAndNormalisation)
{
    const QList<Item> items = parseRdf(oneItem)->items();
    // Fatal on purpose, because first() below needs a non-empty list.
    ASSERT_EQ(items.size(), 1);
    const Item &item = items.first();
    EXPECT_STR(item.originalTitle(), QStringLiteral("  Fish & Chips  "));
    // The original title keeps its spaces and plain ampersand; title() trims it and escapes it
    // again, turning "  Fish & Chips  " into "Fish &amp; Chips". The line break inside the
    // description survives the same step.
    EXPECT_STR(item.title(), QStringLiteral("Fish &amp; Chips"));
    EXPECT_STR(item.originalDescription(), QStringLiteral("Tasty\n\"food\""));
    EXPECT_STR(item.description(), QStringLiteral("Tasty\n&quot;food&quot;"));
    EXPECT_STR(item.link(), QStringLiteral("http://example.org/i"));
    EXPECT_STR(item.encodedContent(), QStringLiteral("<p>Hi</p>"));
    EXPECT_STR(item.dc().creator(), QStringLiteral("Cook"));
    EXPECT_STR(item.debugInfo(),
        QStringLiteral("### Item: ###################\n"
                       "title: #Fish &amp; Chips#\n"
                       "link: #http://example.org/i#\n"
                       "description: #Tasty\n&quot;food&quot;#\n"
                       "content:encoded: #<p>Hi</p>#\n"
                       "dc:creator: #Cook#\n"
                       "### Item end ################\n"));
}

TEST(RDFItem, WithoutDocumentTitlesStayRaw)
{
    const QList<Item> items = parseRdf(oneItem)->items();
    // Same resource, but a null document, so there is nothing to base normalisation on and both
    // getters return the parsed text as it is.
    const Item alone(items.first().resource(), DocumentPtr());
    EXPECT_STR(alone.title(), QStringLiteral("  Fish & Chips  "));
    EXPECT_STR(alone.description(), QStringLiteral("Tasty\n\"food\""));

    const Item null;
    EXPECT_TRUE(null.isNull());
    EXPECT_STR(null.title(), QString());
    EXPECT_STR(null.debugInfo(),
        QStringLiteral("### Item: ###################\n"
                       "title: ##\n"
                       "link: ##\n"
                       "description: ##\n"
                       "content:encoded: ##\n"
                       "### Item end ################\n"));
}

TEST(RDFItem, CopiesAndEquality)
{
    const QList<Item> items = parseRdf(oneItem)->items();
    Item copy(items.first());
    EXPECT_TRUE(copy == items.first());
    EXPECT_STR(copy.title(), QStringLiteral("Fish &amp; Chips"));
    // Assigning a null item must detach the copy without affecting the item it was copied from.
    copy = Item();
    EXPECT_FALSE(copy == items.first());
    EXPECT_STR(copy.title(), QString());
}

// Records the address it is handed, without owning it, so a test can compare it with the item it
// passed in.
class RDFItemCatcher : public SpecificItemVisitor
{
public:
    bool visitRDFItem(Item *item) override
    {
        seen = item;
        return true;
    }
    Item *seen = nullptr;
};

TEST(RDFItem, VisitorGetsTheWholeItemThroughTheSecondBase)
{
    Item item = parseRdf(oneItem)->items().first();
    // The conversion to a second base may shift the address, so the dispatch has to undo that
    // shift before it calls visitRDFItem().
    SpecificItem *specific = &item;
    SpecificItemVisitor plain;
    // A visitor that overrides nothing reports the item as not handled.
    EXPECT_FALSE(plain.visit(specific));
    RDFItemCatcher catcher;
    EXPECT_TRUE(catcher.visit(specific));
    // Comparing addresses shows that the very same object arrived, not a copy or a pointer into
    // its middle.
    EXPECT_EQ(catcher.seen, &item);
}

} // namespace

/*
 * Checks how ModelMaker turns an RDF/XML DOM into a Model of statements. A test body goes through
 * dom(), which adds the root element and its namespaces, then through createFromXML(), and the
 * resulting graph is queried by URI. createResource() fetches the node the graph holds for a URI,
 * and property() makes the key for looking up its statements. Where the wanted tree has no names
 * or is extremely deep, the DOM is built by hand instead of parsed. Each test makes its own
 * ModelMaker and Model, so the tests share just the two namespace constants and can run in any
 * order.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/propertytext_p.h"
#include "rdf/modelmaker.h"
#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "rdf/statement.h"
#include "testsupport.h"

#include <QDomDocument>
#include <QSet>

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

const QString rdfNs = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString rssNs = QStringLiteral("http://purl.org/rss/1.0/");

QDomDocument dom(const QString &body)
{
    const QString xml = QStringLiteral("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                       "xmlns=\"http://purl.org/rss/1.0/\" xmlns:x=\"http://example.org/x#\">")
        + body + QStringLiteral("</rdf:RDF>");
    QDomDocument doc;
    // The second argument turns on namespace processing; without it the elements would have no
    // namespace URI or local name to build URIs from. EXPECT is used because gtest's ASSERT macros
    // need a void function, so after a parse failure the test goes on with the document as it is.
    EXPECT_TRUE(doc.setContent(xml, true));
    return doc;
}

// Makes a property that belongs to no model. Lookups with it therefore have to match by URI, not
// by object identity or id.
PropertyPtr property(const QString &uri)
{
    return PropertyPtr(new Property(uri));
}

// Renders statements as one string per statement, in list order, leaving out the subject. A
// literal object is quoted and a resource object is put in angle brackets, so a text that looks
// like a URI cannot pass for a link: the title "T" ends in "T" with quotes, the type in <...item>.
QStringList describe(const QList<StatementPtr> &statements)
{
    QStringList result;
    for (const StatementPtr &statement : statements) {
        const NodePtr object = statement->object();
        result.append(statement->predicate()->uri() + QLatin1Char(' ')
            + (object->isLiteral() ? QLatin1Char('"') + object->text() + QLatin1Char('"')
                                   : QLatin1Char('<') + statement->asResource()->uri() + QLatin1Char('>')));
    }
    return result;
}

TEST(ModelMakerNodes, NodeElementGivesTypeAndPropertyStatements)
{
    ModelMaker maker;
    const Model model = maker.createFromXML(dom(QStringLiteral("<item rdf:about=\"http://example.org/u\">"
                                                               "<title>T</title></item>")));
    // createResource() is called on a copy, and the statements read into the const model are found
    // through it.
    Model m = model;
    const ResourcePtr item = m.createResource(QStringLiteral("http://example.org/u"));
    EXPECT_FALSE(item->isAnon());
    // The two lookups are joined in a fixed order, so the comparison below does not depend on the
    // order in which the model stores the statements.
    const QList<StatementPtr> statements = m.resourceProperties(item.data(), RDFVocab::self()->type())
        + m.resourceProperties(item.data(), property(rssNs + QStringLiteral("title")));
    EXPECT_EQ(describe(statements),
        (QStringList{rdfNs + QStringLiteral("type <") + rssNs + QStringLiteral("item>"),
            rssNs + QStringLiteral("title \"T\"")}));
    // The element name and the title child give one statement each; rdf:about names the subject
    // and adds none.
    EXPECT_EQ(m.statements().size(), 2);
}

TEST(ModelMakerObjects, PropertyElementKinds)
{
    // One property element per case: a link by attribute that also has content, white space alone,
    // no content, and two nested node elements. In the first case the attribute wins over both the
    // text and the child element.
    Model model = ModelMaker().createFromXML(
        dom(QStringLiteral("<x:Thing rdf:about=\"http://example.org/s\">"
                           "<x:ref rdf:resource=\"http://example.org/v\">ignored text<x:Other/></x:ref>"
                           "<x:blank>  </x:blank>"
                           "<x:empty/>"
                           "<x:nested><x:First rdf:about=\"http://example.org/first\"/><x:Second "
                           "rdf:about=\"http://example.org/second\"/></x:nested>"
                           "</x:Thing>")));
    const ResourcePtr s = model.createResource(QStringLiteral("http://example.org/s"));
    const QString x = QStringLiteral("http://example.org/x#");

    EXPECT_STR(
        s->property(property(x + QStringLiteral("ref")))->asResource()->uri(), QStringLiteral("http://example.org/v"));
    // The DOM drops white-space-only text, so such an element reads as an
    // empty one: a link to a new blank node.
    EXPECT_TRUE(s->property(property(x + QStringLiteral("blank")))->asResource()->isAnon());

    // The blank node made for an empty element still has a type statement, and the object of that
    // statement is anonymous too.
    const ResourcePtr empty = s->property(property(x + QStringLiteral("empty")))->asResource();
    EXPECT_TRUE(empty->isAnon());
    const ResourcePtr emptyType = empty->property(RDFVocab::self()->type())->asResource();
    EXPECT_TRUE(emptyType->isAnon());

    // Of several node elements nested in one property element, the last becomes the object.
    EXPECT_STR(s->property(property(x + QStringLiteral("nested")))->asResource()->uri(),
        QStringLiteral("http://example.org/second"));
    // One property element gives one statement, however many nodes it contains. The check that
    // follows looks for a type statement because createResource() hands back a node for a URI
    // whether or not the document described it.
    EXPECT_EQ(s->properties(property(x + QStringLiteral("nested"))).size(), 1);
    // The first nested node element is not read at all.
    EXPECT_FALSE(
        model.createResource(QStringLiteral("http://example.org/first"))->hasProperty(RDFVocab::self()->type()));
}

TEST(ModelMakerSequences, LiMembersBecomeSequenceItems)
{
    // The same three members are put into an rdf:Seq and an rdf:Bag, to show that the two
    // containers are read differently.
    Model model = ModelMaker().createFromXML(dom(QStringLiteral(
        "<channel rdf:about=\"http://example.org/c\"><items><rdf:Seq>"
        "<rdf:li rdf:resource=\"http://example.org/1\"/><rdf:li rdf:resource=\"http://example.org/2\"/>"
        "<rdf:li rdf:resource=\"http://example.org/3\"/></rdf:Seq></items></channel>"
        "<rdf:Bag rdf:about=\"http://example.org/bag\"><rdf:li rdf:resource=\"http://example.org/1\"/>"
        "<rdf:li rdf:resource=\"http://example.org/2\"/><rdf:li rdf:resource=\"http://example.org/3\"/></rdf:Bag>")));
    const ResourcePtr channel = model.createResource(QStringLiteral("http://example.org/c"));
    const NodePtr object = channel->property(property(rssNs + QStringLiteral("items")))->object();
    // This has to stop the test on failure: qSharedPointerCast is a static cast without a runtime
    // check, so using a node of another kind as a Sequence would be undefined behaviour.
    ASSERT_TRUE(object->isSequence());
    const SequencePtr sequence = qSharedPointerCast<Sequence>(object);
    EXPECT_TRUE(sequence->isAnon());
    QStringList members;
    for (const NodePtr &member : sequence->items())
        members.append(qSharedPointerCast<Resource>(member)->uri());
    EXPECT_EQ(members,
        (QStringList{QStringLiteral("http://example.org/1"), QStringLiteral("http://example.org/2"),
            QStringLiteral("http://example.org/3")}));
    // The members live in items() and are not repeated as rdf:li statements, while the sequence
    // keeps its one type statement.
    EXPECT_FALSE(sequence->hasProperty(RDFVocab::self()->li()));
    EXPECT_EQ(sequence->properties(RDFVocab::self()->type()).size(), 1);

    const ResourcePtr bag = model.createResource(QStringLiteral("http://example.org/bag"));
    // A Bag stays an ordinary resource, so its members remain three rdf:li statements that differ
    // in their objects.
    EXPECT_FALSE(bag->isSequence());
    EXPECT_EQ(bag->properties(RDFVocab::self()->li()).size(), 3);
}

TEST(ModelMakerNodes, AnonymousAndRepeatedNodes)
{
    // Items without rdf:about become separate blank nodes, whereas the two that share a URI
    // describe one node. The text and the comment between the items add nothing to the graph.
    Model model = ModelMaker().createFromXML(
        dom(QStringLiteral("<item><title>A</title></item><item><title>B</title></item>"
                           "<item rdf:about=\"http://example.org/u\"><title>first</title></item>"
                           "text between <!-- and a comment -->"
                           "<item rdf:about=\"http://example.org/u\"><title>second</title><link>L</link></item>")));
    const QList<ResourcePtr> items = model.resourcesWithType(ResourcePtr(new Resource(rssNs + QStringLiteral("item"))));
    // Each type statement of u is the same triple, so it is there once.
    EXPECT_EQ(items.size(), 3);
    // Two blank items plus u make up the three; counting the anonymous ones shows that u was not
    // split into two nodes.
    int anonymous = 0;
    for (const ResourcePtr &item : items)
        anonymous += item->isAnon() ? 1 : 0;
    EXPECT_EQ(anonymous, 2);

    const ResourcePtr u = model.createResource(QStringLiteral("http://example.org/u"));
    // With two titles on the merged node, property() returns the one read first and properties()
    // returns both. The link from the second element is added to the same node.
    EXPECT_STR(u->property(property(rssNs + QStringLiteral("title")))->asString(), QStringLiteral("first"));
    EXPECT_EQ(u->properties(property(rssNs + QStringLiteral("title"))).size(), 2);
    EXPECT_STR(u->property(property(rssNs + QStringLiteral("link")))->asString(), QStringLiteral("L"));
}

// A literal read from the document has a node once someone asks for one:
// under the id it took when read, the same node every time, and the node
// speaks for the literal from then on.
TEST(ModelMakerObjects, LiteralNodesOnDemand)
{
    ModelMaker maker;
    Model model = maker.createFromXML(dom(QStringLiteral("<item rdf:about=\"http://example.org/u\">"
                                                         "<title>One</title><x:a>Two</x:a></item>")));
    const ResourcePtr item = model.createResource(QStringLiteral("http://example.org/u"));
    const PropertyPtr title = property(rssNs + QStringLiteral("title"));
    const PropertyPtr a = property(QStringLiteral("http://example.org/x#a"));
    // The text is read before this test asks for the literal's node through object(), so it covers
    // a literal as it stands after reading.
    EXPECT_STR(propertyText(item, title), QStringLiteral("One"));

    const StatementPtr titleStatement = item->property(title);
    const NodePtr one = titleStatement->object();
    ASSERT_TRUE(one->isLiteral());
    EXPECT_STR(one->text(), QStringLiteral("One"));
    // Shared pointers compare by address, so this demands the very same node object and not merely
    // one with equal text.
    EXPECT_EQ(model.nodeByID(one->id()), one);
    EXPECT_EQ(NodePtr(model.literalByID(one->id())), one);
    // A lookup by id under the wrong kind gives a pointer that can be dereferenced, to an object
    // whose isNull() is true. Callers test the object, not the pointer.
    EXPECT_TRUE(model.resourceByID(one->id())->isNull());
    EXPECT_TRUE(model.propertyByID(one->id())->isNull());
    // Read in document order: the next literal took the id after it, and
    // the predicate of the second element was made in between.
    const NodePtr two = item->property(a)->object();
    EXPECT_STR(two->text(), QStringLiteral("Two"));
    // Both nodes were requested after reading, yet the gap is still two: asking for a node takes
    // no new id. If One has id 7, the predicate x:a has 8 and Two has 9.
    EXPECT_EQ(two->id(), one->id() + 2);

    *qSharedPointerCast<Literal>(one) = Literal(QStringLiteral("Changed"));
    // The assignment wrote through the shared node, changing its content and not the pointer. A
    // fresh lookup and the statement fetched earlier must both show the new text.
    EXPECT_STR(propertyText(item, title), QStringLiteral("Changed"));
    EXPECT_STR(titleStatement->asString(), QStringLiteral("Changed"));
    // The whole graph is listed in reading order; the neighbouring literal "Two" is untouched by
    // the change.
    EXPECT_EQ(describe(model.statements()),
        (QStringList{rdfNs + QStringLiteral("type <") + rssNs + QStringLiteral("item>"),
            rssNs + QStringLiteral("title \"Changed\""), QStringLiteral("http://example.org/x#a \"Two\"")}));
}

TEST(ModelMakerNodes, AttributesCountByLocalName)
{
    // Unprefixed attributes are in no namespace, since a default namespace does not apply to
    // attributes. They must still work like rdf:about and rdf:resource.
    Model model = ModelMaker().createFromXML(dom(QStringLiteral(
        "<item about=\"http://example.org/plain\"><link resource=\"http://example.org/target\"/></item>")));
    const ResourcePtr item = model.createResource(QStringLiteral("http://example.org/plain"));
    EXPECT_TRUE(item->hasProperty(RDFVocab::self()->type()));
    EXPECT_STR(item->property(property(rssNs + QStringLiteral("link")))->asResource()->uri(),
        QStringLiteral("http://example.org/target"));
}

TEST(ModelMakerNodes, NestedNodeStatementsPrecedeTheLink)
{
    Model model = ModelMaker().createFromXML(
        dom(QStringLiteral("<x:A rdf:about=\"http://example.org/a\"><x:has><x:B rdf:about=\"http://example.org/b\">"
                           "<x:name>b</x:name></x:B></x:has></x:A>")));
    const ResourcePtr a = model.createResource(QStringLiteral("http://example.org/a"));
    const ResourcePtr b = model.createResource(QStringLiteral("http://example.org/b"));
    // Compares node objects, so the link has to lead to the graph's own node for b, the one that
    // carries the name.
    EXPECT_EQ(a->property(property(QStringLiteral("http://example.org/x#has")))->asResource(), b);
    EXPECT_STR(b->property(property(QStringLiteral("http://example.org/x#name")))->asString(), QStringLiteral("b"));
}

// Every property element names the property the graph holds for its URI,
// however the URI is split into namespace and local name, for more names
// than any item repeats; elements without a name stay apart.
TEST(ModelMakerNodes, PropertyElementsNameTheGraphsPropertyForTheirUri)
{
    QString names;
    // arg() replaces both places of %1, so i = 0 gives <x:p0>v</x:p0>. The result holds no percent
    // sign.
    for (int i = 0; i < 40; ++i)
        names += QStringLiteral("<x:p%1>v</x:p%1>").arg(i);
    const QString item = QStringLiteral("<item rdf:about=\"http://example.org/%1\" xmlns:a=\"http://example.org/x#a\">"
                                        "<x:ab>one</x:ab><a:b>two</a:b><title>t</title>%2</item>");
    Model model =
        ModelMaker().createFromXML(dom(item.arg(QStringLiteral("1"), names) + item.arg(QStringLiteral("2"), names)));
    QSet<unsigned int> ids;
    QSet<QString> uris;
    for (const StatementPtr &statement : model.statements()) {
        const PropertyPtr predicate = statement->predicate();
        SCOPED_TRACE(predicate->uri().toStdString());
        // Asking the model for a predicate's URI must return the property already in use, not a
        // second one under a new id.
        EXPECT_EQ(predicate->id(), model.createProperty(predicate->uri())->id());
        ids.insert(predicate->id());
        uris.insert(predicate->uri());
    }
    // rdf:type, x:ab (twice spelt), title and the forty others.
    EXPECT_EQ(uris.size(), 43);
    // As many ids as URIs means that no URI is held under two ids, across both items.
    EXPECT_EQ(ids.size(), 43);
    const ResourcePtr first = model.createResource(QStringLiteral("http://example.org/1"));
    // The two spellings lead to one property with two values, "one" and "two".
    EXPECT_EQ(model.resourceProperties(first.data(), property(QStringLiteral("http://example.org/x#ab"))).size(), 2);

    // Built by hand because elements made with createElement() have no namespace and an empty
    // local name, which namespace-aware parsing would have filled in.
    QDomDocument doc;
    QDomElement root = doc.createElementNS(rdfNs, QStringLiteral("rdf:RDF"));
    doc.appendChild(root);
    QDomElement node = doc.createElementNS(rssNs, QStringLiteral("item"));
    root.appendChild(node);
    // Both elements have the tag p but different texts, so their statements differ by object as
    // well as by predicate.
    for (const char *text : {"a", "b"}) {
        QDomElement unnamed = doc.createElement(QStringLiteral("p"));
        unnamed.appendChild(doc.createTextNode(QString::fromLatin1(text)));
        node.appendChild(unnamed);
    }
    QSet<unsigned int> unnamedIds;
    const Model unnamedModel = ModelMaker().createFromXML(doc);
    for (const StatementPtr &statement : unnamedModel.statements()) {
        // The filter leaves out the item's type statement, whose predicate has a URI. Two distinct
        // ids show that the unnamed elements were not merged under a common empty URI.
        if (statement->predicate()->isAnon())
            unnamedIds.insert(statement->predicate()->id());
    }
    EXPECT_EQ(unnamedIds.size(), 2);
}

TEST(ModelMakerDocuments, NullDocumentAndRootOnly)
{
    // A null document has no root element to read and gives an empty model.
    EXPECT_TRUE(ModelMaker().createFromXML(QDomDocument()).isEmpty());
    // The document element itself never becomes a node.
    EXPECT_TRUE(ModelMaker().createFromXML(dom(QString())).isEmpty());
}

// A DOM built in memory is not bounded by the document source; the reader
// stops descending at the same depth instead of exhausting the stack.
TEST(ModelMakerDocuments, DeepInMemoryDomIsCutOff)
{
    QDomDocument doc;
    QDomElement parent = doc.createElementNS(rdfNs, QStringLiteral("rdf:RDF"));
    doc.appendChild(parent);
    // Even levels are node elements and odd ones property elements, so 6000 levels make 3000
    // pairs. The innermost, 5999, is a property element, so the leaf text would become a literal
    // if the reader got that far.
    const int levels = 6000;
    for (int i = 0; i < levels; ++i) {
        QDomElement child = doc.createElementNS(
            QStringLiteral("http://example.org/x#"), (i % 2) ? QStringLiteral("x:p") : QStringLiteral("x:N"));
        parent.appendChild(child);
        parent = child;
    }
    parent.appendChild(doc.createTextNode(QStringLiteral("leaf")));
    const Model model = ModelMaker().createFromXML(doc);
    // Reaching the limit keeps the statements read up to there instead of discarding the model.
    EXPECT_FALSE(model.isEmpty());
    // 3000 property levels, cut off after 2048 nested nodes; no literal is
    // reached.
    int literals = 0;
    for (const StatementPtr &statement : model.statements())
        literals += statement->object()->isLiteral() ? 1 : 0;
    EXPECT_EQ(literals, 0);
}

} // namespace

/*
 * Pins down what a resource node is: its identity, what its copies share, and how it depends on a
 * model. The first tests create nodes without a model and compare them by URI or id. The later
 * ones ask for properties, which are found only while the node's model still exists. Queries that
 * find nothing return null or empty objects, so the tests call through the results directly.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "rdf/statement.h"
#include "testsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(ResourceUri, NullUriIsAnonymousWithBracedUuid)
{
    // A null string means "no name", so the node gets a generated one: 36 characters of UUID plus
    // two braces make the 38 expected below.
    const Resource anonymous{QString()};
    EXPECT_TRUE(anonymous.isAnon());
    EXPECT_FALSE(anonymous.isNull());
    EXPECT_EQ(anonymous.uri().size(), 38);
    const QRegularExpression uuid(
        QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    EXPECT_TRUE(uuid.match(anonymous.uri()).hasMatch()) << qPrintable(anonymous.uri());

    // An empty but non-null string counts as a name, so this node is not anonymous and its URI
    // stays non-null.
    const Resource empty(QStringLiteral(""));
    EXPECT_FALSE(empty.isAnon());
    EXPECT_STR(empty.uri(), QStringLiteral(""));
    EXPECT_FALSE(empty.uri().isNull());
}

TEST(ResourceUri, NullResourceAnswersEmptily)
{
    const Resource null;
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(null.isAnon());
    EXPECT_STR(null.uri(), QString());
    EXPECT_STR(null.text(), QString());
    EXPECT_TRUE(null.isResource());
    EXPECT_FALSE(null.isLiteral());
}

TEST(ResourceUri, TextIsNullEvenForNamedResources)
{
    EXPECT_STR(Resource(QStringLiteral("http://example.org/r")).text(), QString());
}

TEST(ResourceEquality, Rules)
{
    const Resource a(QStringLiteral("http://example.org/a"));
    const Resource a2(QStringLiteral("http://example.org/a"));
    const Resource upper(QStringLiteral("http://example.org/A"));
    const Property aProperty(QStringLiteral("http://example.org/a"));
    const Resource anon1{QString()};
    const Resource anon2{QString()};
    const Literal literal(QStringLiteral("http://example.org/a"));

    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == upper);
    // Equality does not depend on the class: a Property and a plain Resource with the same URI
    // match in both directions, while a Literal with the same text does not.
    EXPECT_TRUE(a == aProperty);
    EXPECT_TRUE(aProperty == a);
    EXPECT_FALSE(anon1 == anon2);
    // The copy carries the same id as its source, which is what makes two anonymous nodes equal.
    EXPECT_TRUE(anon1 == Resource(anon1));
    EXPECT_FALSE(a == literal);
    EXPECT_FALSE(literal == a);

    EXPECT_TRUE(Resource() == Resource());
    EXPECT_FALSE(Resource() == a);
    EXPECT_FALSE(a == Resource());
}

TEST(ResourceEquality, AnonymityOnEitherSideComparesIds)
{
    Resource named(QStringLiteral("http://example.org/named"));
    Resource anonymous{QString()};
    EXPECT_FALSE(named == anonymous);
    // The URIs still differ after this; taking over the id alone makes the two equal, because ids
    // decide as soon as one side is anonymous.
    named.setId(anonymous.id());
    EXPECT_TRUE(named == anonymous);
    EXPECT_TRUE(anonymous == named);
}

TEST(ResourceCopies, ShareIdAndModel)
{
    Model model;
    Resource original(QStringLiteral("http://example.org/r"));
    const std::unique_ptr<Resource> clone(original.clone());
    Resource assigned;
    assigned = original;

    // Set after the clone and the assignment were made, so seeing the new id in the others proves
    // shared state rather than copied values.
    clone->setId(4711);
    EXPECT_EQ(original.id(), 4711u);
    EXPECT_EQ(assigned.id(), 4711u);

    assigned.setModel(model);
    EXPECT_TRUE(original.model() == model);
    EXPECT_TRUE(clone->model() == model);
}

TEST(ResourceModel, PropertyLookupsWithoutModelAreEmpty)
{
    const Resource lonely(QStringLiteral("http://example.org/r"));
    const PropertyPtr title(new Property(QStringLiteral("http://example.org/title")));
    EXPECT_FALSE(lonely.hasProperty(title));
    const StatementPtr statement = lonely.property(title);
    // The pointer itself is set and leads to a null statement, so a caller may dereference the
    // result without checking it.
    ASSERT_TRUE(statement);
    EXPECT_TRUE(statement->isNull());
    EXPECT_TRUE(lonely.properties(title).isEmpty());
    EXPECT_FALSE(lonely.model() == Model());
}

TEST(ResourceModel, ResourceOutlivingItsModelAnswersEmptily)
{
    // Declared outside the block so that both nodes survive the model created inside it.
    ResourcePtr resource;
    PropertyPtr title;
    {
        Model model;
        resource = model.createResource(QStringLiteral("http://example.org/r"));
        title = model.createProperty(QStringLiteral("http://example.org/title"));
        model.addStatement(resource, title, model.createLiteral(QStringLiteral("T")));
        ASSERT_EQ(resource->property(title)->asString(), QStringLiteral("T"));
        ASSERT_TRUE(resource->model() == model);
    }
    // The graph went with its last Model handle; the node only pointed to
    // it weakly.
    EXPECT_FALSE(resource->hasProperty(title));
    EXPECT_TRUE(resource->property(title)->isNull());
    EXPECT_STR(resource->property(title)->asString(), QString());
    EXPECT_TRUE(resource->properties(title).isEmpty());
    EXPECT_TRUE(resource->model().isEmpty());
    // The URI belongs to the node and not to the graph, so it is still there.
    EXPECT_STR(resource->uri(), QStringLiteral("http://example.org/r"));
}

} // namespace

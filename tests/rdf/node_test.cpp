/*
 * Pins down how node ids are handed out: resources, properties, sequences and literals share one
 * process-wide counter that starts at 1, while null nodes report 0 and leave it alone. Apart from
 * the static taken before main, the tests compare ids only with a node made just before, since
 * nodes made by other tests move the counter too.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

// Taken during static initialisation, before any test (or the library) can
// have made a node, so it is the first id the process hands out.
const unsigned int firstNodeId = Literal(QStringLiteral("first")).id();

TEST(NodeIds, FirstNodeOfTheProcessTakesIdOne)
{
    EXPECT_EQ(firstNodeId, 1u);
}

TEST(NodeIds, EveryKindDrawsFromOneCounter)
{
    const Resource resource(QStringLiteral("http://example.org/r"));
    const Property property(QStringLiteral("http://example.org/p"));
    const Sequence sequence(QStringLiteral("http://example.org/s"));
    const Literal literal(QStringLiteral("text"));
    // A null URI passed explicitly still makes a real node that takes an id, unlike the default
    // constructor.
    const Resource anonymous{QString()};

    EXPECT_EQ(property.id(), resource.id() + 1);
    EXPECT_EQ(sequence.id(), resource.id() + 2);
    EXPECT_EQ(literal.id(), resource.id() + 3);
    EXPECT_EQ(anonymous.id(), resource.id() + 4);
}

TEST(NodeIds, NullNodesHaveIdZeroAndTakeNone)
{
    const Resource before(QStringLiteral("http://example.org/before"));
    const Resource nullResource;
    const Property nullProperty;
    const Sequence nullSequence;
    const Literal nullLiteral;
    const Resource after(QStringLiteral("http://example.org/after"));

    EXPECT_EQ(nullResource.id(), 0u);
    EXPECT_EQ(nullProperty.id(), 0u);
    EXPECT_EQ(nullSequence.id(), 0u);
    EXPECT_EQ(nullLiteral.id(), 0u);
    // Four null nodes were made in between; had each drawn an id, the difference would be 5.
    EXPECT_EQ(after.id(), before.id() + 1);
}

TEST(NodeIds, SetIdOnNullNodesDoesNothing)
{
    Resource resource;
    Literal literal;
    resource.setId(42);
    literal.setId(42);
    resource.setModel(Model());
    EXPECT_EQ(resource.id(), 0u);
    EXPECT_EQ(literal.id(), 0u);
    EXPECT_TRUE(resource.isNull());
}

} // namespace

/*
 * Checks that a property answers as both property and resource, also when null, and that cloning
 * keeps its kind and id.
 */
#include "rdf/nodevisitor.h"
#include "rdf/property.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(Property, IsAResourceOfItsOwnKind)
{
    const Property property(QStringLiteral("http://example.org/p"));
    EXPECT_TRUE(property.isProperty());
    EXPECT_TRUE(property.isResource());
    EXPECT_FALSE(property.isSequence());
    EXPECT_FALSE(property.isLiteral());
    EXPECT_STR(property.uri(), QStringLiteral("http://example.org/p"));

    // The caller owns the clone, hence the unique_ptr. It keeps the original's id and does not
    // draw a new one.
    const std::unique_ptr<Property> clone(property.clone());
    EXPECT_TRUE(clone->isProperty());
    EXPECT_EQ(clone->id(), property.id());

    EXPECT_TRUE(Property().isNull());
    EXPECT_TRUE(Property().isProperty());
}

} // namespace

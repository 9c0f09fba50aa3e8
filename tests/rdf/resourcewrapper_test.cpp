/*
 * Checks that a wrapper holds a resource object even when built from nothing, that it compares by
 * resource, and that it keeps the resource's graph alive, which a bare ResourcePtr does not.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/resourcewrapper.h"
#include "rdf/statement.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(ResourceWrapper, NullPointerBecomesTheNullResource)
{
    const ResourceWrapper fromNull{ResourcePtr()};
    // The null pointer passed in is replaced by a null Resource, so resource() can be dereferenced
    // here.
    ASSERT_TRUE(fromNull.resource());
    EXPECT_TRUE(fromNull.isNull());
    const ResourceWrapper plain;
    ASSERT_TRUE(plain.resource());
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(plain == fromNull);
}

TEST(ResourceWrapper, EqualityFollowsTheResources)
{
    const ResourcePtr a(new Resource(QStringLiteral("http://example.org/a")));
    const ResourcePtr a2(new Resource(QStringLiteral("http://example.org/a")));
    const ResourcePtr b(new Resource(QStringLiteral("http://example.org/b")));
    EXPECT_TRUE(ResourceWrapper(a) == ResourceWrapper(a2));
    EXPECT_FALSE(ResourceWrapper(a) == ResourceWrapper(b));
    ResourceWrapper copy(a);
    copy = ResourceWrapper(b);
    // Compares pointers: assignment takes over the very same resource object.
    EXPECT_EQ(copy.resource(), b);
}

TEST(ResourceWrapper, KeepsTheGraphAlive)
{
    ResourceWrapper wrapper;
    PropertyPtr p;
    {
        Model model;
        const ResourcePtr r = model.createResource(QStringLiteral("http://example.org/r"));
        p = model.createProperty(QStringLiteral("http://example.org/p"));
        model.addStatement(r, p, model.createLiteral(QStringLiteral("kept")));
        // Must happen while the model still exists. The lookup after the block needs the graph, so
        // finding "kept" there shows that the wrapper held on to it.
        wrapper = ResourceWrapper(r);
    }
    EXPECT_STR(wrapper.resource()->property(p)->asString(), QStringLiteral("kept"));
}

} // namespace

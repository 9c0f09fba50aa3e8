/*
 * Checks the literal node on its own: its text and kind, equality that ignores ids, and copies
 * that share one set of data.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/resource.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(Literal, TextAndKind)
{
    const Literal literal(QStringLiteral("some text"));
    EXPECT_STR(literal.text(), QStringLiteral("some text"));
    EXPECT_STR(static_cast<QString>(literal), QStringLiteral("some text"));
    EXPECT_TRUE(literal.isLiteral());
    EXPECT_FALSE(literal.isResource());
    EXPECT_FALSE(literal.isProperty());
    EXPECT_FALSE(literal.isSequence());
    EXPECT_FALSE(literal.isAnon());
    EXPECT_FALSE(literal.isNull());

    // An empty text is still a value; a default-constructed literal is null.
    const Literal empty(QStringLiteral(""));
    EXPECT_STR(empty.text(), QStringLiteral(""));
    EXPECT_FALSE(empty.isNull());

    const Literal null;
    EXPECT_TRUE(null.isNull());
    EXPECT_STR(null.text(), QString());
}

TEST(Literal, EqualityIsByTextOnly)
{
    const Literal a(QStringLiteral("x"));
    const Literal b(QStringLiteral("x"));
    EXPECT_NE(a.id(), b.id());
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Literal(QStringLiteral("y")));
    EXPECT_FALSE(a == Literal());
    EXPECT_TRUE(Literal() == Literal());
    // The same string in a node of another kind does not make the two equal.
    EXPECT_FALSE(a == Resource(QStringLiteral("x")));
}

TEST(Literal, CopiesShareDataAndIgnoreModels)
{
    Literal original(QStringLiteral("x"));
    // clone() hands over ownership of a new object, which the unique_ptr releases.
    const std::unique_ptr<Literal> clone(original.clone());
    Literal assigned;
    assigned = original;
    // Set through the clone but visible in the original and the assigned literal, so the id
    // belongs to the shared data.
    clone->setId(99);
    EXPECT_EQ(original.id(), 99u);
    EXPECT_EQ(assigned.id(), 99u);
    original.setModel(Model());
    EXPECT_STR(assigned.text(), QStringLiteral("x"));
}

} // namespace

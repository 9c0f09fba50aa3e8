/*
 * Checks that a statement finds its subject, predicate and object through the model its subject
 * belongs to. With a living model the accessors return the very nodes that were added. For a null
 * statement, for nodes without a model and after the model is gone they return null objects
 * instead, and expectDead checks that common result.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/statement.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

// Expects set pointers that lead to null nodes. The pointers are asserted first because the lines
// after them dereference them. A failed assertion leaves only this function, and the calling test
// goes on.
void expectDead(const Statement &statement)
{
    ASSERT_TRUE(statement.subject());
    ASSERT_TRUE(statement.predicate());
    ASSERT_TRUE(statement.object());
    ASSERT_TRUE(statement.asResource());
    EXPECT_TRUE(statement.subject()->isNull());
    EXPECT_TRUE(statement.predicate()->isNull());
    EXPECT_TRUE(statement.object()->isNull());
    EXPECT_TRUE(statement.object()->isLiteral());
    EXPECT_TRUE(statement.asResource()->isNull());
    EXPECT_STR(statement.asString(), QString());
}

TEST(Statement, NullStatement)
{
    const Statement null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null == Statement());
    expectDead(null);
}

TEST(Statement, ResolvesThroughTheSubjectsModel)
{
    Model model;
    const ResourcePtr subject = model.createResource(QStringLiteral("http://example.org/s"));
    const PropertyPtr predicate = model.createProperty(QStringLiteral("http://example.org/p"));
    const ResourcePtr target = model.createResource(QStringLiteral("http://example.org/o"));
    const LiteralPtr text = model.createLiteral(QStringLiteral("hello"));

    const StatementPtr literalStatement = model.addStatement(subject, predicate, text);
    EXPECT_FALSE(literalStatement->isNull());
    EXPECT_EQ(literalStatement->subject(), subject);
    EXPECT_EQ(literalStatement->predicate(), predicate);
    EXPECT_EQ(literalStatement->object(), NodePtr(text));
    EXPECT_STR(literalStatement->asString(), QStringLiteral("hello"));
    // A literal object gives a null resource here rather than a null pointer; in the same way,
    // asString() below is empty for a resource object.
    EXPECT_TRUE(literalStatement->asResource()->isNull());

    const StatementPtr resourceStatement = model.addStatement(subject, predicate, target);
    EXPECT_EQ(resourceStatement->asResource(), target);
    EXPECT_STR(resourceStatement->asString(), QString());

    // Built by hand from the same nodes, without addStatement(), and still equal to the statement
    // the model returned.
    const Statement same(subject, predicate, text);
    EXPECT_TRUE(same == *literalStatement);
    EXPECT_FALSE(same == *resourceStatement);
}

TEST(Statement, NodesOfNoModelResolveToNullObjects)
{
    const ResourcePtr subject(new Resource(QStringLiteral("http://example.org/s")));
    const PropertyPtr predicate(new Property(QStringLiteral("http://example.org/p")));
    const NodePtr object(new Literal(QStringLiteral("x")));
    const Statement statement(subject, predicate, object);
    // isNull() tells only that the statement was made from nodes, not that they can be resolved.
    // The local pointers keep all three nodes alive here, yet without a model the accessors return
    // null objects.
    EXPECT_FALSE(statement.isNull());
    expectDead(statement);
}

TEST(Statement, StatementOutlivingItsModelAnswersEmptily)
{
    StatementPtr statement;
    {
        Model model;
        // The nodes are passed as temporaries, so after this call the test holds no pointer to
        // them and the model alone decides how long they can be reached.
        statement = model.addStatement(model.createResource(QStringLiteral("http://example.org/s")),
            model.createProperty(QStringLiteral("http://example.org/p")), model.createLiteral(QStringLiteral("x")));
        ASSERT_EQ(statement->asString(), QStringLiteral("x"));
    }
    EXPECT_FALSE(statement->isNull());
    expectDead(*statement);
}

} // namespace

/*
 * Checks the order in which a visitor's hooks are tried. visit starts at the hook for the node's
 * own kind and moves on to more general ones until a hook returns true, which marks the node as
 * handled. A recording subclass notes each call and answers true only for chosen hooks, so the
 * recorded list shows both the path and where it stopped.
 */
#include "rdf/literal.h"
#include "rdf/nodevisitor.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "testsupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

// Records every hook it reaches; handles the kinds it is told to.
class RecordingVisitor : public NodeVisitor
{
public:
    explicit RecordingVisitor(const QStringList &handled)
        : m_handled(handled)
    {
    }
    bool visitLiteral(LiteralPtr node) override { return record("literal", node); }
    bool visitNode(NodePtr node) override { return record("node", node); }
    bool visitProperty(PropertyPtr node) override { return record("property", node); }
    bool visitResource(ResourcePtr node) override { return record("resource", node); }
    bool visitSequence(SequencePtr node) override { return record("sequence", node); }

    QStringList calls;
    // Raw pointers that own nothing: they stay usable only while the caller's NodePtr keeps the
    // node alive, as the case table does during the test.
    QList<Node *> seen;

private:
    // The hook is noted before the answer is given, so a hook that declines still shows up in
    // calls. The return value decides whether the dispatch goes on to the next kind.
    bool record(const char *hook, const NodePtr &node)
    {
        calls.append(QLatin1String(hook));
        seen.append(node.data());
        return m_handled.contains(QLatin1String(hook));
    }
    QStringList m_handled;
};

struct DispatchCase {
    const char *name;
    NodePtr node;
    QStringList handled;
    QStringList expected;
};

TEST(NodeVisitorDispatch, FallsBackToTheMoreGeneralKinds)
{
    const NodePtr literal(new Literal(QStringLiteral("x")));
    const NodePtr resource(new Resource(QStringLiteral("http://example.org/r")));
    const NodePtr property(new Property(QStringLiteral("http://example.org/p")));
    const NodePtr sequence(new Sequence(QStringLiteral("http://example.org/s")));
    const QStringList none;
    const QStringList onlyNode{QStringLiteral("node")};
    const QStringList resources{QStringLiteral("resource")};

    // Each row gives the hooks in calling order. With only resource handled, a property goes to
    // property (false), then to resource (true), and node must not be called.
    const DispatchCase cases[] = {
        {"literal, nothing handled", literal, none, {"literal", "node"}},
        {"resource, nothing handled", resource, none, {"resource", "node"}},
        {"property, nothing handled", property, none, {"property", "resource", "node"}},
        {"sequence, nothing handled", sequence, none, {"sequence", "resource", "node"}},
        {"literal, node handled", literal, onlyNode, {"literal", "node"}},
        {"property, resource handled", property, resources, {"property", "resource"}},
        {"sequence, resource handled", sequence, resources, {"sequence", "resource"}},
        {"resource, resource handled", resource, resources, {"resource"}},
        {"property handled", property, {"property"}, {"property"}},
    };
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingVisitor visitor(c.handled);
        visitor.visit(c.node);
        EXPECT_EQ(visitor.calls, c.expected);
        // Each hook on the path must get the very node passed in, converted to another pointer
        // type but not copied, hence the comparison by address.
        for (Node *seen : qAsConst(visitor.seen))
            EXPECT_EQ(seen, c.node.data());
    }
}

TEST(NodeVisitorDispatch, PlainVisitorAnswersFalse)
{
    NodeVisitor visitor;
    EXPECT_FALSE(visitor.visitNode(NodePtr(new Literal(QStringLiteral("x")))));
    EXPECT_FALSE(visitor.visitLiteral(LiteralPtr(new Literal(QStringLiteral("x")))));
    EXPECT_FALSE(visitor.visitResource(ResourcePtr(new Resource(QStringLiteral("r")))));
    EXPECT_FALSE(visitor.visitProperty(PropertyPtr(new Property(QStringLiteral("p")))));
    EXPECT_FALSE(visitor.visitSequence(SequencePtr(new Sequence(QStringLiteral("s")))));
    // No hook takes this node, so the dispatch runs out of fallbacks; the test only asks that it
    // returns.
    visitor.visit(NodePtr(new Resource(QStringLiteral("r"))));
}

} // namespace

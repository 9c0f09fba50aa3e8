/*
 * Checks the member list of a sequence: absent on a null sequence, shared between copies, and
 * released without exhausting the stack. Members are held by shared pointers, so a sequence that
 * lists another one keeps it alive, and the lifetime test builds its long chains from that.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(Sequence, NullSequenceHasNoList)
{
    Sequence null;
    // Appending to a null sequence has no effect, because there is no list to add to.
    null.append(NodePtr(new Literal(QStringLiteral("x"))));
    EXPECT_TRUE(null.items().isEmpty());
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.isSequence());
}

TEST(Sequence, CopiesAndClonesShareTheMemberList)
{
    Sequence original{QString()};
    EXPECT_TRUE(original.isAnon());
    EXPECT_TRUE(original.isSequence());
    EXPECT_TRUE(original.isResource());

    // Copied while the list is still empty, whereas the clone is made after the first member and
    // the assignment after the second. All four must still show both members.
    Sequence copy(original);
    const NodePtr first(new Resource(QStringLiteral("http://example.org/1")));
    copy.append(first);
    const std::unique_ptr<Sequence> clone(original.clone());
    clone->append(NodePtr(new Literal(QStringLiteral("two"))));
    Sequence assigned;
    assigned = original;

    for (const Sequence *sequence : {&original, &copy, clone.get(), &assigned}) {
        const QList<NodePtr> items = sequence->items();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items.at(0), first);
        EXPECT_STR(items.at(1)->text(), QStringLiteral("two"));
        EXPECT_EQ(sequence->id(), original.id());
    }
}

// Each sequence listing the next, and held only by the one before it (or by
// the graph): releasing the head frees the whole chain, which must not take
// one stack frame per link.
TEST(SequenceLifetime, LongChainsAreReleasedWithoutDeepRecursion)
{
    const int length = 100000;
    {
        SCOPED_TRACE("chain held by its head");
        SequencePtr head(new Sequence(QStringLiteral("http://example.org/0")));
        SequencePtr last = head;
        for (int i = 1; i < length; ++i) {
            // Moving last forward leaves each new sequence held only by the list of the one before
            // it.
            const SequencePtr next(new Sequence(QString()));
            last->append(next);
            last = next;
        }
        last->append(NodePtr(new Literal(QStringLiteral("end"))));
        // Dropped first, so that head is the only outside reference left and its reset releases
        // the chain down to the literal.
        last.reset();
        head.reset();
    }
    {
        SCOPED_TRACE("chain built backwards in a graph, as a document naming each Seq before its listers gives it");
        SequencePtr kept;
        {
            Model model;
            SequencePtr next = model.createSequence(QString());
            next->append(model.createLiteral(QStringLiteral("end")));
            for (int i = 1; i < length; ++i) {
                // Built from the end: each new sequence lists the previous one, so next finishes
                // as the head of the chain.
                const SequencePtr sequence = model.createSequence(QString());
                sequence->append(next);
                next = sequence;
            }
            kept = next;
        }
        // The graph is gone; the head still holds the chain.
        ASSERT_EQ(kept->items().size(), 1);
        // The chain itself is released when kept goes out of scope at the end of the block.
        EXPECT_TRUE(kept->items().at(0)->isSequence());
    }
}

} // namespace

#include "rdf/literal.h"
#include "rdf/resource.h"
#include "rdf/sequence.h"
#include "testsupport.h"
#include "exactstring.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(Sequence, NullSequenceHasNoList)
{
    Sequence null;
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

} // namespace

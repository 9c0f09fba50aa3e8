#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "testsupport.h"
#include "exactstring.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(RDFVocab, TermsAndKinds)
{
    RDFVocab *vocab = RDFVocab::self();
    EXPECT_EQ(vocab, RDFVocab::self());
    EXPECT_STR(vocab->namespaceURI(), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"));
    EXPECT_STR(vocab->seq()->uri(), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#Seq"));
    EXPECT_STR(vocab->type()->uri(), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#type"));
    EXPECT_STR(vocab->li()->uri(), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#li"));
    EXPECT_FALSE(vocab->seq()->isProperty());
    EXPECT_TRUE(vocab->type()->isProperty());
    EXPECT_TRUE(vocab->li()->isProperty());
    // Built in table order, one id after the other.
    EXPECT_EQ(vocab->type()->id(), vocab->seq()->id() + 1);
    EXPECT_EQ(vocab->li()->id(), vocab->seq()->id() + 2);
    EXPECT_EQ(vocab->type(), RDFVocab::self()->type());
}

} // namespace

/*
 * Checks that the content vocabulary reached through self() has the expected namespace, and that
 * its encoded property is that namespace followed by the word "encoded".
 */
#include "constants.h"
#include "rdf/contentvocab.h"
#include "rdf/property.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(ContentVocab, Encoded)
{
    EXPECT_STR(ContentVocab::self()->namespaceURI(), contentNameSpace());
    EXPECT_STR(ContentVocab::self()->encoded()->uri(), contentNameSpace() + QStringLiteral("encoded"));
    EXPECT_TRUE(ContentVocab::self()->encoded()->isProperty());
}

} // namespace

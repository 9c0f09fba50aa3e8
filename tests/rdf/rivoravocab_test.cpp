/*
 * Checks that the shared vocabulary object builds its three schedule terms from the syndication
 * namespace followed by the local name, so that they match the elements found in feeds.
 */
#include "rdf/property.h"
#include "rdf/rivoravocab.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(RivoraVocab, UpdateScheduleTerms)
{
    const RivoraVocab *vocab = RivoraVocab::self();
    const QString ns = QStringLiteral("http://purl.org/rss/1.0/modules/syndication/");
    EXPECT_EQ(vocab->namespaceURI(), ns);
    EXPECT_STR(vocab->updatePeriod()->uri(), ns + QStringLiteral("updatePeriod"));
    EXPECT_STR(vocab->updateFrequency()->uri(), ns + QStringLiteral("updateFrequency"));
    EXPECT_STR(vocab->updateBase()->uri(), ns + QStringLiteral("updateBase"));
}

} // namespace

/*
 * Checks that each Dublin Core term's URI is the namespace followed by its name, and that the
 * shared vocabulary object numbers its terms consecutively in the order listed here.
 */
#include "constants.h"
#include "rdf/dublincorevocab.h"
#include "rdf/property.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(DublinCoreVocab, FifteenPropertiesInTableOrder)
{
    const DublinCoreVocab *dc = DublinCoreVocab::self();
    EXPECT_STR(dc->namespaceURI(), dublinCoreNamespace());
    const QList<std::pair<PropertyPtr, const char *>> terms = {
        {dc->contributor(), "contributor"},
        {dc->coverage(), "coverage"},
        {dc->creator(), "creator"},
        {dc->date(), "date"},
        {dc->description(), "description"},
        {dc->format(), "format"},
        {dc->identifier(), "identifier"},
        {dc->language(), "language"},
        {dc->publisher(), "publisher"},
        {dc->relation(), "relation"},
        {dc->rights(), "rights"},
        {dc->source(), "source"},
        {dc->subject(), "subject"},
        {dc->title(), "title"},
        {dc->type(), "type"},
    };
    // Ids are compared relative to contributor, since the absolute start is not fixed here: date,
    // at index 3, must have contributor's id plus 3. Reordering the list above would therefore
    // fail the test even with correct URIs.
    for (int i = 0; i < terms.size(); ++i) {
        SCOPED_TRACE(terms.at(i).second);
        EXPECT_STR(terms.at(i).first->uri(), dublinCoreNamespace() + QLatin1String(terms.at(i).second));
        EXPECT_EQ(terms.at(i).first->id(), dc->contributor()->id() + i);
    }
}

} // namespace

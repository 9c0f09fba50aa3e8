/*
 * Builds an RSS image resource by hand in a Model and checks what Image reads from it, including
 * the dump and the null image.
 */
#include "rdf/image.h"
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/rssvocab.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

using Rivora::RDF::Image;

TEST(RDFImage, FieldsUnchangedAndDump)
{
    Model model;
    const ResourcePtr resource = model.createResource(QStringLiteral("http://example.org/logo"));
    // The surrounding spaces and the bare ampersand must come back untouched, so title() may
    // neither trim nor escape.
    model.addStatement(resource, RSSVocab::self()->title(), model.createLiteral(QStringLiteral(" A & B ")));
    model.addStatement(
        resource, RSSVocab::self()->url(), model.createLiteral(QStringLiteral("http://example.org/l.png")));
    const Image image(resource);
    EXPECT_FALSE(image.isNull());
    EXPECT_STR(image.title(), QStringLiteral(" A & B "));
    EXPECT_STR(image.url(), QStringLiteral("http://example.org/l.png"));
    // No link statement was added, so the getter gives a null string, yet the dump still prints an
    // empty link line.
    EXPECT_STR(image.link(), QString());
    EXPECT_STR(image.debugInfo(),
        QStringLiteral("### Image: ###################\n"
                       "url: #http://example.org/l.png#\n"
                       "title: # A & B #\n"
                       "link: ##\n"
                       "### Image end ################\n"));
    EXPECT_TRUE(Image().isNull());
}

} // namespace

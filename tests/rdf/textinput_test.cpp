/*
 * Checks that a text input reads its fields from the statements about its resource and dumps them
 * in a fixed order. The test fills a model with RSS terms and literals, wraps the resource, and
 * compares the accessors and the dump with the texts put in.
 */
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/rssvocab.h"
#include "rdf/textinput.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(RDFTextInput, FieldsUnchangedAndDump)
{
    Model model;
    const ResourcePtr resource = model.createResource(QStringLiteral("http://example.org/search"));
    model.addStatement(resource, RSSVocab::self()->title(), model.createLiteral(QStringLiteral("Search")));
    model.addStatement(resource, RSSVocab::self()->description(), model.createLiteral(QStringLiteral("<b>go</b>")));
    model.addStatement(resource, RSSVocab::self()->name(), model.createLiteral(QStringLiteral("q")));
    // Present but empty: the dump still prints the line, as "link: ##".
    model.addStatement(resource, RSSVocab::self()->link(), model.createLiteral(QStringLiteral("")));
    const TextInput input(resource);
    // Markup is passed on as it is, neither stripped nor escaped.
    EXPECT_STR(input.description(), QStringLiteral("<b>go</b>"));
    EXPECT_STR(input.link(), QStringLiteral(""));
    EXPECT_STR(input.debugInfo(),
        QStringLiteral("### TextInput: ###################\n"
                       "title: #Search#\n"
                       "link: ##\n"
                       "description: #<b>go</b>#\n"
                       "name: #q#\n"
                       "### TextInput end ################\n"));
    // Without a resource the accessors still work and return empty text.
    EXPECT_TRUE(TextInput().isNull());
    EXPECT_STR(TextInput().name(), QString());
}

} // namespace

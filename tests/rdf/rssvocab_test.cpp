/*
 * Checks that the RSS 1.0 terms have the right URIs, kinds and ids, and that they compare equal to
 * nodes a model creates for the same URI.
 */
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/rss09vocab.h"
#include "rdf/rssvocab.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

TEST(RSSVocab, TermsAreNamespacePlusLocalName)
{
    const RSSVocab *vocab = RSSVocab::self();
    const QString ns = QStringLiteral("http://purl.org/rss/1.0/");
    EXPECT_EQ(vocab->namespaceURI(), ns);
    // The order matters: the loop expects the first eight to be properties, the last two not, and
    // each id to be title's plus the index, so items, at index 7, has title's id + 7.
    const QList<std::pair<ResourcePtr, const char *>> terms = {
        {vocab->title(), "title"},
        {vocab->link(), "link"},
        {vocab->description(), "description"},
        {vocab->name(), "name"},
        {vocab->url(), "url"},
        {vocab->image(), "image"},
        {vocab->textinput(), "textinput"},
        {vocab->items(), "items"},
        {vocab->channel(), "channel"},
        {vocab->item(), "item"},
    };
    for (int i = 0; i < terms.size(); ++i) {
        SCOPED_TRACE(terms.at(i).second);
        EXPECT_STR(terms.at(i).first->uri(), ns + QLatin1String(terms.at(i).second));
        EXPECT_EQ(terms.at(i).first->isProperty(), i < 8);
        EXPECT_EQ(terms.at(i).first->id(), vocab->title()->id() + i);
    }
}

TEST(RSSVocab, MatchesModelNodesByUri)
{
    Model model;
    const PropertyPtr title = model.createProperty(QStringLiteral("http://purl.org/rss/1.0/title"));
    // Dereferenced to compare the nodes, since the two pointers lead to different objects.
    EXPECT_TRUE(*RSSVocab::self()->title() == *title);
    // The same local name in another namespace is a different term.
    EXPECT_FALSE(*RSSVocab::self()->channel() == *RSS09Vocab::self()->channel());
}

} // namespace

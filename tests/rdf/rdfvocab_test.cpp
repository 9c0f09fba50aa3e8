#include "documentsource.h"
#include "rdf/contentvocab.h"
#include "rdf/document.h"
#include "rdf/dublincore.h"
#include "rdf/dublincorevocab.h"
#include "rdf/item.h"
#include "rdf/parser.h"
#include "rdf/property.h"
#include "rdf/rdfvocab.h"
#include "rdf/resource.h"
#include "rdf/rivorainfo.h"
#include "rdf/rivoravocab.h"
#include "rdf/rss09vocab.h"
#include "rdf/rssvocab.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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

const QByteArray smallFeed = R"(<?xml version="1.0"?>
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" xmlns="http://purl.org/rss/1.0/"
         xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:content="http://purl.org/rss/1.0/modules/content/"
         xmlns:sy="http://purl.org/rss/1.0/modules/syndication/">
  <channel rdf:about="http://example.org/">
    <title>Channel</title>
    <dc:creator>Ann</dc:creator>
    <sy:updateFrequency>3</sy:updateFrequency>
    <items><rdf:Seq><rdf:li rdf:resource="http://example.org/b"/><rdf:li rdf:resource="http://example.org/a"/></rdf:Seq></items>
  </channel>
  <item rdf:about="http://example.org/a"><title>A</title><content:encoded>body</content:encoded></item>
  <item rdf:about="http://example.org/b"><title>B</title></item>
</rdf:RDF>
)";

// The six singletons' term nodes, one per vocabulary.
QList<NodePtr> oneTermOfEach()
{
    return {RDFVocab::self()->type(), RSSVocab::self()->item(), RSS09Vocab::self()->channel(),
        DublinCoreVocab::self()->creator(), ContentVocab::self()->encoded(), RivoraVocab::self()->updateFrequency()};
}

// What the views read of smallFeed, as one line.
QString readBack(const DocumentPtr &document)
{
    QStringList parts{document->title(), document->dc().creator(), QString::number(document->riv().updateFrequency())};
    const QList<Rivora::RDF::Item> items = document->items();
    for (const Rivora::RDF::Item &item : items)
        parts << item.title() << item.encodedContent();
    return parts.join(QLatin1Char('|'));
}

// Destroying the application object runs the post-routines, which delete
// the vocabularies; the next self() builds fresh ones. That can happen only
// once per process, so it runs in a death-test child, which reports by its
// exit code and never returns to main (whose application object it has
// destroyed).
void destroyApplicationAndCheckVocabularies()
{
    QStringList failures;
    const auto check = [&failures](bool ok, const char *what) {
        if (!ok)
            failures << QString::fromLatin1(what);
    };

    const QList<NodePtr> before = oneTermOfEach();
    const QString expectedText = QStringLiteral("Channel|Ann|3|B||A|body");
    const DocumentPtr early = Parser().parse(DocumentSource(smallFeed, QString())).dynamicCast<Document>();
    check(early && readBack(early) == expectedText, "document parsed before the clean-up");

    QCoreApplication::instance()->~QCoreApplication();

    const QList<NodePtr> after = oneTermOfEach();
    unsigned int newest = 0;
    for (const NodePtr &node : before)
        newest = qMax(newest, node->id());
    for (int i = 0; i < before.size(); ++i) {
        const ResourcePtr was = qSharedPointerCast<Resource>(before.at(i));
        const ResourcePtr is = qSharedPointerCast<Resource>(after.at(i));
        check(is->id() > newest, "a re-created vocabulary builds new term nodes");
        check(is->uri() == was->uri() && !was->uri().isEmpty(), "a re-created term keeps its URI");
        check(*is == *was, "old and new terms compare equal by URI");
    }
    check(RSSVocab::self()->namespaceURI() == QLatin1String("http://purl.org/rss/1.0/"), "namespace after clean-up");

    // Views compare terms by URI, so a graph built with the old terms still
    // answers, and a new parse works with the new ones.
    check(readBack(early) == expectedText, "document parsed before the clean-up, read afterwards");
    const DocumentPtr late = Parser().parse(DocumentSource(smallFeed, QString())).dynamicCast<Document>();
    check(late && readBack(late) == expectedText, "document parsed after the clean-up");

    if (!failures.isEmpty())
        std::fprintf(stderr, "failed: %s\n", qPrintable(failures.join(QStringLiteral("; "))));
    std::fflush(stderr);
    std::_Exit(failures.isEmpty() ? 0 : 1);
}

TEST(VocabularyCleanUpDeathTest, PostRoutineDeletesAndSelfRecreates)
{
    EXPECT_EXIT(destroyApplicationAndCheckVocabularies(), ::testing::ExitedWithCode(0), "");
}

} // namespace

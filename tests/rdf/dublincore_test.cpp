/*
 * Feeds RSS 1.0 channels through the parser and reads their Dublin Core elements back through
 * DublinCore. channelDc() wraps a fragment of channel markup in a complete RDF document, so most
 * tests state just the elements they are about. One test builds its statements directly in a Model
 * instead, because the parser does not yield empty texts. Strings are compared with EXPECT_STR
 * where null and empty must be told apart.
 */
#include "documentsource.h"
#include "rdf/document.h"
#include "rdf/dublincore.h"
#include "rdf/dublincorevocab.h"
#include "rdf/literal.h"
#include "rdf/model.h"
#include "rdf/property.h"
#include "rdf/resource.h"
#include "rdf/parser.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

// The body is pasted in unescaped, so it must be well-formed XML using the dc and rdf prefixes
// declared here. The cast result is dereferenced at once, so the input has to parse to an RDF
// Document.
DublinCore channelDc(const QByteArray &channelBody)
{
    const QByteArray xml = "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
                           " xmlns=\"http://purl.org/rss/1.0/\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
                           "<channel rdf:about=\"http://example.org/c\">"
        + channelBody + "</channel></rdf:RDF>";
    const DocumentSource source(xml, QString());
    return Parser().parse(source).dynamicCast<Document>()->dc();
}

TEST(DublinCore, AllSingleValuesAndTheDump)
{
    QByteArray body;
    const char *names[] = {"contributor", "coverage", "creator", "date", "description", "format", "identifier",
        "language", "publisher", "relation", "rights", "source", "subject", "title", "type"};
    for (const char *name : names) {
        // The date needs a parsable value; the others get their own name as text, such as
        // "v-title", so a getter reading the wrong property would show up.
        const QByteArray value = qstrcmp(name, "date") == 0 ? "2001-02-03T04:05:06Z" : QByteArray("v-") + name;
        body += QByteArray("<dc:") + name + ">" + value + "</dc:" + name + ">";
    }
    const DublinCore dc = channelDc(body);
    // 2001-02-03T04:05:06Z in seconds since 1970: midnight of that day is 981158400, plus 14706
    // seconds for 04:05:06.
    EXPECT_EQ(dc.date(), 981173106u);
    EXPECT_STR(dc.publisher(), QStringLiteral("v-publisher"));
    EXPECT_STR(dc.debugInfo(),
        QStringLiteral("dc:contributor: #v-contributor#\n"
                       "dc:coverage: #v-coverage#\n"
                       "dc:creator: #v-creator#\n"
                       "dc:date: #Sat Feb 3 04:05:06 2001#\n"
                       "dc:description: #v-description#\n"
                       "dc:format: #v-format#\n"
                       "dc:identifier: #v-identifier#\n"
                       "dc:language: #v-language#\n"
                       "dc:publisher: #v-publisher#\n"
                       "dc:relation: #v-relation#\n"
                       "dc:rights: #v-rights#\n"
                       "dc:source: #v-source#\n"
                       "dc:subject: #v-subject#\n"
                       "dc:title: #v-title#\n"
                       "dc:type: #v-type#\n"));
}

TEST(DublinCore, ListsKeepDocumentOrderAndSkipResources)
{
    const DublinCore dc = channelDc("<dc:creator>First</dc:creator><dc:creator>Second</dc:creator>"
                                    "<dc:subject rdf:resource=\"http://example.org/topic\"/>"
                                    "<dc:contributor></dc:contributor><dc:contributor> </dc:contributor>");
    // With several values the single getter gives the first one, while the list getter gives them
    // in document order.
    EXPECT_STR(dc.creator(), QStringLiteral("First"));
    EXPECT_EQ(dc.creators(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_STR(dc.subject(), QString());
    EXPECT_TRUE(dc.subjects().isEmpty());
    // An empty element is a link to a blank node, not a text.
    EXPECT_TRUE(dc.contributors().isEmpty());
    EXPECT_STR(dc.contributor(), QString());
    EXPECT_STR(dc.debugInfo(), QStringLiteral("dc:creator: #First#\n"));
}

TEST(DublinCore, EmptyTextsAreKept)
{
    Model model;
    const ResourcePtr resource = model.createResource(QStringLiteral("http://example.org/r"));
    // The empty text comes first on purpose: subject() must return it rather than move on to "b",
    // and the dump must print a line for it, since it is empty but not null.
    model.addStatement(resource, DublinCoreVocab::self()->subject(), model.createLiteral(QStringLiteral("")));
    model.addStatement(resource, DublinCoreVocab::self()->subject(), model.createLiteral(QStringLiteral("b")));
    const DublinCore dc(resource);
    EXPECT_EQ(dc.subjects(), (QStringList{QStringLiteral(""), QStringLiteral("b")}));
    EXPECT_STR(dc.subject(), QStringLiteral(""));
    EXPECT_STR(dc.debugInfo(), QStringLiteral("dc:subject: ##\n"));
}

TEST(DublinCore, NothingSet)
{
    const DublinCore dc = channelDc("<dc:date>yesterday</dc:date>");
    // A date that cannot be parsed reads as 0, and the dump then leaves out its line as if no date
    // had been given.
    EXPECT_EQ(dc.date(), 0u);
    EXPECT_STR(dc.creator(), QString());
    EXPECT_TRUE(dc.creators().isEmpty());
    EXPECT_STR(dc.debugInfo(), QString());
    EXPECT_STR(DublinCore(ResourcePtr()).debugInfo(), QString());
}

} // namespace

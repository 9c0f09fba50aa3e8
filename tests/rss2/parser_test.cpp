/*
 * Checks which documents the RSS 2 parser accepts and what parse() makes of good and bad input.
 * The normal order is accept() first and then parse() on the same source, but parse() must also
 * cope with sources that accept() would refuse.
 */
#include "rss2/parser.h"
#include "documentsource.h"
#include "rss2/document.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;

TEST(RSS2ParserAccept, LooksAtTheRootNameOnly)
{
    // The root must be named exactly rss, in lower case and without a namespace; version and
    // content do not matter. A processing instruction called rss is not mistaken for the root.
    // Broken or empty XML has no root to look at and is refused.
    const struct {
        const char *xml;
        bool accepted;
    } cases[] = {
        {"<rss version=\"2.0\"><channel/></rss>", true},
        {"<rss version=\"0.91\"><channel/></rss>", true},
        {"<rss><channel/></rss>", true},
        {"<?xml version=\"1.0\"?><!-- c --><rss version=\"9\"/>", true},
        {"<?rss x?><rss><channel/></rss>", true},
        {"<?rss x?><feed/>", false},
        {"<RSS><channel/></RSS>", false},
        {"<r:rss xmlns:r=\"urn:r\"><channel/></r:rss>", false},
        {"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
         "<channel/></rdf:RDF>",
            false},
        {"<feed xmlns=\"http://www.w3.org/2005/Atom\"/>", false},
        {"<rss><channel></rss>", false},
        {"", false},
    };
    const RSS2::Parser parser;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(parser.accept(DocumentSource(QByteArray(c.xml), QString())), c.accepted);
    }
}

TEST(RSS2ParserParse, WrapsTheChannel)
{
    const RSS2::Parser parser;
    EXPECT_STR(parser.format(), QStringLiteral("rss2"));

    const DocumentSource source(QByteArray("<rss><channel><title>T</title></channel></rss>"), QString());
    ASSERT_TRUE(parser.accept(source));
    const SpecificDocumentPtr document = parser.parse(source);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->isValid());
    // The parser returns the general document type, so the RSS2 accessors need this cast.
    const QSharedPointer<RSS2::Document> rss = qSharedPointerDynamicCast<RSS2::Document>(document);
    ASSERT_TRUE(rss);
    EXPECT_STR(rss->title(), QStringLiteral("T"));
}

TEST(RSS2ParserParse, NoChannelOrBrokenXmlGivesAnInvalidDocument)
{
    const RSS2::Parser parser;
    for (const char *xml : {"<rss version=\"2.0\"><item/></rss>", "<rss", ""}) {
        SCOPED_TRACE(xml);
        const SpecificDocumentPtr document = parser.parse(DocumentSource(QByteArray(xml), QString()));
        // Failure shows in isValid(), not in a null pointer, so callers can use the result without
        // testing the pointer first.
        ASSERT_TRUE(document);
        EXPECT_FALSE(document->isValid());
        EXPECT_TRUE(qSharedPointerDynamicCast<RSS2::Document>(document)->items().isEmpty());
    }
}

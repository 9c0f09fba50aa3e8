/*
 * Checks a document whose root is one Atom entry, from construction over a parsed element to its
 * text dump and its dispatch to a visitor. The entry read from a fixture must answer through the
 * wrapper, while a default-constructed document has to stay usable with no element behind it. A
 * small visitor subclass shows that visiting ends in the hook for this document kind and hands
 * back what the hook returns.
 */
#include "atom/entrydocument.h"

#include "documentsource.h"
#include "documentvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

TEST(AtomEntryDocument, WrapsTheRootEntry)
{
    const DocumentSource source(TestSupport::fixture("atom/fixtures/entry_document.xml"), QString());
    const Atom::EntryDocument document(source.asDomDocument().documentElement());
    EXPECT_TRUE(document.isValid());
    EXPECT_EQ(document.entry().id(), QStringLiteral("urn:uuid:lonely"));
    EXPECT_EQ(document.entry().xmlLang(), QStringLiteral("fr"));
    EXPECT_EQ(document.debugInfo(), QStringLiteral(R"(### EntryDocument: ##################
### Entry: ###################
title: #Seule#
id: #urn:uuid:lonely#
### Content: ###################
type: #text#
content: #Just &lt;one>#
### Content end ################
published: #Mon May 6 07:08:09 2024#
### Link: ###################
href: #http://example.org/posts/lonely.html#
rel: #alternate#
### Link end ################
### Category: ###################
term: #solo#
### Category end ################
### Authors: ###################
### Contributors: ###################
### Entry end ################
### EntryDocument end ###############
)"));
}

TEST(AtomEntryDocument, DefaultConstructedIsInvalid)
{
    const Atom::EntryDocument document;
    EXPECT_FALSE(document.isValid());
    EXPECT_TRUE(document.entry().isNull());
    // With no entry to describe, the dump keeps its two outer markers and leaves the entry block
    // out.
    EXPECT_EQ(document.debugInfo(),
        QStringLiteral("### EntryDocument: ##################\n"
                       "### EntryDocument end ###############\n"));
}

class EntryDocumentVisitor : public DocumentVisitor
{
public:
    bool visitAtomEntryDocument(Atom::EntryDocument *document) override
    {
        visited = document;
        return true;
    }
    Atom::EntryDocument *visited = nullptr;
};

TEST(AtomEntryDocument, ReachesItsVisitorHook)
{
    Atom::EntryDocument document;
    DocumentVisitor plain;
    // The base visitor's answer is false, which lets a caller tell an unhandled document from a
    // handled one.
    EXPECT_FALSE(plain.visit(&document));
    EntryDocumentVisitor visitor;
    EXPECT_TRUE(visitor.visit(&document));
    EXPECT_EQ(visitor.visited, &document);
}

} // namespace

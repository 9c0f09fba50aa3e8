/*
 * Double dispatch: visit() passes the visitor to the document's accept(), and the default hooks
 * return false, so a document class without an override is reported as not handled.
 */
#include "documentvisitor.h"

#include "specificdocument.h"

namespace Rivora {

SpecificDocument::~SpecificDocument() = default;

DocumentVisitor::~DocumentVisitor() = default;

bool DocumentVisitor::visit(SpecificDocument *document)
{
    // document is dereferenced unchecked, so it must not be null.
    return document->accept(this);
}

bool DocumentVisitor::visitRSS2Document(RSS2::Document *)
{
    return false;
}

bool DocumentVisitor::visitRDFDocument(RDF::Document *)
{
    return false;
}

bool DocumentVisitor::visitAtomFeedDocument(Atom::FeedDocument *)
{
    return false;
}

bool DocumentVisitor::visitAtomEntryDocument(Atom::EntryDocument *)
{
    return false;
}

bool DocumentVisitor::visitJsonFeedDocument(JsonFeed::Document *)
{
    return false;
}

} // namespace Rivora

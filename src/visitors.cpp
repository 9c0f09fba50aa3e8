/*
 * Default halves of two visitors, one for feed documents and one for their items: visit() hands
 * the visitor to the object's accept() and returns its result, while the per-format methods ignore
 * their argument and return false, so a subclass overrides just the formats it handles.
 */
#include "documentvisitor.h"
#include "specificdocument.h"
#include "specificitem.h"
#include "specificitemvisitor.h"

namespace Rivora {

SpecificDocument::~SpecificDocument() = default;

SpecificItem::~SpecificItem() = default;

DocumentVisitor::~DocumentVisitor() = default;

bool DocumentVisitor::visit(SpecificDocument *document)
{
    // The pointer is used without a check, so document must not be null.
    return document->accept(this);
}

bool DocumentVisitor::visitRSS2Document(RSS2::Document *)
{
    // False here means the visitor has no handling for this format.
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

SpecificItemVisitor::~SpecificItemVisitor() = default;

bool SpecificItemVisitor::visit(SpecificItem *item)
{
    // As with documents, item must not be null.
    return item->accept(this);
}

bool SpecificItemVisitor::visitRSS2Item(RSS2::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitRDFItem(RDF::Item *)
{
    return false;
}

bool SpecificItemVisitor::visitAtomEntry(Atom::Entry *)
{
    return false;
}

} // namespace Rivora

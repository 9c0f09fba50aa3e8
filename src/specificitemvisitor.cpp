/*
 * Visiting is double dispatch: visit() passes the visitor to the item's accept(), which is to call
 * the hook for its concrete class and hand that hook's result back.
 */
#include "specificitemvisitor.h"

#include "specificitem.h"

namespace Rivora {

SpecificItem::~SpecificItem() = default;

SpecificItemVisitor::~SpecificItemVisitor() = default;

bool SpecificItemVisitor::visit(SpecificItem *item)
{
    return item->accept(this);
}

// The default hooks return false, so false can also mean that the format was not handled.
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

bool SpecificItemVisitor::visitJsonFeedItem(JsonFeed::Item *)
{
    return false;
}

} // namespace Rivora

/*
 * Declares one hook per item format, so that a subclass overrides just those it handles; forward
 * declarations are enough, as the hooks take pointers.
 */
#ifndef RIVORA_SPECIFICITEMVISITOR_H
#define RIVORA_SPECIFICITEMVISITOR_H

#include "rivora_export.h"

namespace Rivora {

class SpecificItem;

namespace RSS2 {
class Item;
}
namespace RDF {
class Item;
}
namespace Atom {
class Entry;
}
namespace JsonFeed {
class Item;
}

// Reaches the concrete class of a SpecificItem without casts.
class RIVORA_EXPORT SpecificItemVisitor
{
public:
    virtual ~SpecificItemVisitor();

    // The item must not be null, as the default calls accept() on it unchecked.
    virtual bool visit(SpecificItem *item);
    virtual bool visitRSS2Item(RSS2::Item *item);
    virtual bool visitRDFItem(RDF::Item *item);
    virtual bool visitAtomEntry(Atom::Entry *item);
    virtual bool visitJsonFeedItem(JsonFeed::Item *item);
};

} // namespace Rivora

#endif

#ifndef RIVORA_DOCUMENTVISITOR_H
#define RIVORA_DOCUMENTVISITOR_H

#include "rivora_export.h"

namespace Rivora {

class SpecificDocument;

namespace RSS2 {
class Document;
}
namespace RDF {
class Document;
}
namespace Atom {
class FeedDocument;
class EntryDocument;
} // namespace Atom
namespace JsonFeed {
class Document;
}

// Reaches the concrete class of a SpecificDocument without casts: override
// the hooks of the classes you handle and return true from them.
class RIVORA_EXPORT DocumentVisitor
{
public:
    virtual ~DocumentVisitor();

    virtual bool visit(SpecificDocument *document);
    virtual bool visitRSS2Document(RSS2::Document *document);
    virtual bool visitRDFDocument(RDF::Document *document);
    virtual bool visitAtomFeedDocument(Atom::FeedDocument *document);
    virtual bool visitAtomEntryDocument(Atom::EntryDocument *document);
    virtual bool visitJsonFeedDocument(JsonFeed::Document *document);
};

} // namespace Rivora

#endif

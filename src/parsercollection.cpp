#include "parsercollection.h"

#include "atom/parser.h"
#include "feed.h"
#include "mapper/atommapper_p.h"
#include "mapper/rdfmapper_p.h"
#include "mapper/rss2mapper_p.h"
#include "parsercollectionimpl.h"
#include "rdf/parser.h"
#include "rss2/parser.h"

#include <QCoreApplication>

namespace Rivora {

namespace {

ParserCollectionImpl<Feed> *collection = nullptr;

void deleteCollection()
{
    delete collection;
    collection = nullptr;
}

} // namespace

ParserCollection<Feed> *parserCollection()
{
    // A null pointer also after the teardown ran: a late caller then gets a
    // fresh registry instead of a dangling one.
    if (!collection) {
        collection = new ParserCollectionImpl<Feed>;
        qAddPostRoutine(deleteCollection);
        // Dispatch order: RSS 2.0, Atom, RDF.
        collection->registerParser(new RSS2::Parser, new RSS2Mapper);
        collection->registerParser(new Atom::Parser, new AtomMapper);
        collection->registerParser(new RDF::Parser, new RDFMapper);
    }
    return collection;
}

FeedPtr parse(const DocumentSource &source, const QString &formatHint)
{
    return parserCollection()->parse(source, formatHint);
}

AbstractParser::~AbstractParser() = default;

} // namespace Rivora

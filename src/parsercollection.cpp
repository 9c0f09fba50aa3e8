#include "parsercollection.h"

#include "atom/parser.h"
#include "feed.h"
#include "jsonfeed/parser.h"
#include "mapper/atommapper_p.h"
#include "mapper/jsonfeedmapper_p.h"
#include "mapper/rdfmapper_p.h"
#include "mapper/rss2mapper_p.h"
#include "parsercollectionimpl.h"
#include "rdf/parser.h"
#include "rss2/parser.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>

namespace Rivora {

namespace {

// Read without a lock once set; the mutex only orders the first creation.
std::atomic<ParserCollectionImpl<Feed> *> collection{nullptr};
std::mutex creation;

void deleteCollection()
{
    delete collection.exchange(nullptr);
}

} // namespace

ParserCollection<Feed> *parserCollection()
{
    if (ParserCollectionImpl<Feed> *existing = collection.load(std::memory_order_acquire))
        return existing;
    // A null pointer also after the teardown ran: a late caller then gets a
    // fresh registry instead of a dangling one.
    const std::lock_guard<std::mutex> lock(creation);
    if (!collection.load(std::memory_order_relaxed)) {
        auto *made = new ParserCollectionImpl<Feed>;
        // Dispatch order: RSS 2.0, Atom, RDF, then JSON Feed, whose bytes no
        // XML parser takes.
        made->registerParser(new RSS2::Parser, new RSS2Mapper);
        made->registerParser(new Atom::Parser, new AtomMapper);
        made->registerParser(new RDF::Parser, new RDFMapper);
        made->registerParser(new JsonFeed::Parser, new JsonFeedMapper);
        collection.store(made, std::memory_order_release);
        qAddPostRoutine(deleteCollection);
    }
    return collection.load(std::memory_order_relaxed);
}

FeedPtr parse(const DocumentSource &source, const QString &formatHint)
{
    return parserCollection()->parse(source, formatHint);
}

AbstractParser::~AbstractParser() = default;

} // namespace Rivora

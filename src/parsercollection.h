#ifndef RIVORA_PARSERCOLLECTION_H
#define RIVORA_PARSERCOLLECTION_H

#include "global.h"
#include "mapper.h"

#include <QString>

namespace Rivora {

class AbstractParser;
class DocumentSource;

// A registry of parser/mapper pairs keyed by format name. Any number of
// threads may parse at once, each with its own DocumentSource; registering a
// parser or changing a mapper while another thread parses is not allowed.
template<class T>
class ParserCollection
{
public:
    virtual ~ParserCollection() {}

    // Parses with the hinted parser, or the first registered one that
    // accepts the source; null on failure, see lastError().
    virtual QSharedPointer<T> parse(const DocumentSource &source, const QString &formatHint = QString()) = 0;

    // The outcome of the calling thread's last parse().
    virtual ErrorCode lastError() const = 0;

    // Takes ownership of both; false (and nothing taken) when a parser of
    // the same format is already registered.
    virtual bool registerParser(AbstractParser *parser, Mapper<T> *mapper) = 0;

    // Sets the mapper used for format; the replaced one is not deleted.
    virtual void changeMapper(const QString &format, Mapper<T> *mapper) = 0;
};

// The process-wide registry of RSS 2.0, Atom and RDF parsers, made on the
// first call from whichever thread comes first.
RIVORA_EXPORT ParserCollection<Feed> *parserCollection();

// Shorthand for parserCollection()->parse(source, formatHint).
RIVORA_EXPORT FeedPtr parse(const DocumentSource &source, const QString &formatHint = QString());

} // namespace Rivora

#endif

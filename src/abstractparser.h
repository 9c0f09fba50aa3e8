#ifndef RIVORA_ABSTRACTPARSER_H
#define RIVORA_ABSTRACTPARSER_H

#include "global.h"

#include <QString>

namespace Rivora {

class DocumentSource;

// A parser for one feed format, registered with a ParserCollection. The
// registry calls one parser from many threads at once (each with its own
// source), so accept() and parse() must not change shared state.
class RIVORA_EXPORT AbstractParser
{
public:
    virtual ~AbstractParser();

    // Whether this parser recognises the document.
    virtual bool accept(const DocumentSource &source) const = 0;

    // The parsed document; called only after accept() returned true.
    virtual SpecificDocumentPtr parse(const DocumentSource &source) const = 0;

    // The name the parser and its mapper are registered under.
    virtual QString format() const = 0;
};

} // namespace Rivora

#endif

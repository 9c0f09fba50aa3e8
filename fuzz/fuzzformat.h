#ifndef RIVORA_FUZZFORMAT_H
#define RIVORA_FUZZFORMAT_H

#include "fuzzsupport.h"

#include "documentsource.h"
#include "feed.h"
#include "specificdocument.h"

#include <QString>

namespace Rivora {
namespace Fuzz {

// One format's parser and mapper without the registry in front, so that
// documents an earlier parser would take still reach this one.
template<class Parser, class Mapper>
int parseWith(const uint8_t *data, size_t size)
{
    static const Parser parser;
    static const Mapper mapper;
    const DocumentSource source(bytes(data, size), QStringLiteral("http://example.org/feed.xml"));
    if (!parser.accept(source))
        return 0;
    const SpecificDocumentPtr document = parser.parse(source);
    const bool valid = document->isValid();
    document->debugInfo();
    // The registry maps valid documents only.
    if (valid)
        readFeed(mapper.map(document));
    return 0;
}

} // namespace Fuzz
} // namespace Rivora

#endif

#ifndef RIVORA_JSONFEED_PARSER_H
#define RIVORA_JSONFEED_PARSER_H

#include "../abstractparser.h"

namespace Rivora {
namespace JsonFeed {

// Accepts bytes that are a JSON object whose "version" names JSON Feed 1
// or 1.1 (a UTF-8 byte-order mark may come first).
class RIVORA_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    Parser(const Parser &other);
    Parser &operator=(const Parser &other);
    ~Parser() override;

    bool accept(const DocumentSource &source) const override;

    // Never null.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;

    // "jsonfeed"
    QString format() const override;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

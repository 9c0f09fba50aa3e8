#ifndef RIVORA_RSS2_PARSER_H
#define RIVORA_RSS2_PARSER_H

#include "../abstractparser.h"

namespace Rivora {
namespace RSS2 {

// Accepts any document whose top-level element is "rss", whatever its
// version, and wraps its channel in an RSS2::Document.
class RIVORA_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    Parser(const Parser &other);
    Parser &operator=(const Parser &other);
    ~Parser() override;

    bool accept(const DocumentSource &source) const override;

    // Never null; invalid when the document has no channel.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;

    // "rss2"
    QString format() const override;
};

} // namespace RSS2
} // namespace Rivora

#endif

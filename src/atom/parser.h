#ifndef RIVORA_ATOM_PARSER_H
#define RIVORA_ATOM_PARSER_H

#include "../abstractparser.h"

#include <QString>

namespace Rivora {
namespace Atom {

// Reads Atom 1.0 feed and entry documents; Atom 0.3 feeds are rewritten
// into Atom 1.0 first. Registered as "atom".
class RIVORA_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    Parser(const Parser &other);
    Parser &operator=(const Parser &other);
    ~Parser() override;

    // Any root element in the Atom 1.0 or 0.3 namespace.
    bool accept(const DocumentSource &source) const override;

    // A FeedDocument or an EntryDocument; an invalid FeedDocument when the
    // root is no usable Atom. Never a null pointer.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;

    QString format() const override;
};

} // namespace Atom
} // namespace Rivora

#endif

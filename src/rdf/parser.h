#ifndef RIVORA_RDF_PARSER_H
#define RIVORA_RDF_PARSER_H

#include "../abstractparser.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {
namespace RDF {

// Reads RSS 1.0 and RSS 0.90 (both rdf:RDF documents) into an RSS 1.0
// document; RSS 0.90 is converted on the graph. Format name "rdf".
class RIVORA_EXPORT Parser : public AbstractParser
{
public:
    Parser();
    Parser(const Parser &other);
    ~Parser() override;
    Parser &operator=(const Parser &other);

    // The root element is in the RDF namespace.
    bool accept(const DocumentSource &source) const override;
    // Never a null pointer: unusable input gives an invalid document. RSS
    // 0.90 items get an order element appended in the source's DOM.
    SpecificDocumentPtr parse(const DocumentSource &source) const override;
    QString format() const override;

private:
    class ParserPrivate;
    QSharedPointer<ParserPrivate> d;
};

} // namespace RDF
} // namespace Rivora

#endif

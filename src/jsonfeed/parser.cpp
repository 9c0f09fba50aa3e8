/*
 * Reads a source as JSON Feed by building a Document from its JSON form, once to test it and again
 * to return it.
 */
#include "parser.h"

#include "../documentsource.h"
#include "document.h"

#include <QJsonDocument>

namespace Rivora {
namespace JsonFeed {

Parser::Parser() = default;

Parser::Parser(const Parser &) = default;

Parser &Parser::operator=(const Parser &) = default;

Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    return Document::fromJson(source.asJsonDocument()).isValid();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    // No validity check here: a document accept() refuses still comes back as a non-null pointer.
    return SpecificDocumentPtr(new Document(Document::fromJson(source.asJsonDocument())));
}

QString Parser::format() const
{
    return QStringLiteral("jsonfeed");
}

} // namespace JsonFeed
} // namespace Rivora

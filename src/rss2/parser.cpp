/*
 * Recognises RSS by its top-level element and wraps the channel in a document object. accept()
 * only looks for the root; parse() does its own search through fromXML() and does not repeat that
 * test.
 */
#include "parser.h"

#include "../documentsource.h"
#include "document.h"

#include <QDomDocument>

namespace Rivora {
namespace RSS2 {

Parser::Parser() = default;

Parser::Parser(const Parser &) = default;

Parser &Parser::operator=(const Parser &) = default;

Parser::~Parser() = default;

bool Parser::accept(const DocumentSource &source) const
{
    const QDomDocument document = source.asDomDocument();
    if (document.isNull())
        return false;
    // Elements only, as fromXML() takes them: a processing instruction named
    // "rss" is no root.
    for (QDomElement child = document.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.nodeName() == QLatin1String("rss"))
            return true;
    }
    return false;
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    // The pointer owns a heap copy of the document. A source that accept() would refuse still
    // gives an object here, one whose isValid() is false.
    return SpecificDocumentPtr(new Document(Document::fromXML(source.asDomDocument())));
}

QString Parser::format() const
{
    return QStringLiteral("rss2");
}

} // namespace RSS2
} // namespace Rivora

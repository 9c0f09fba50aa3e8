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
    // The node fromXML() will take, so an accepted document is the one read.
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == QLatin1String("rss"))
            return node.isElement();
    }
    return false;
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    return SpecificDocumentPtr(new Document(Document::fromXML(source.asDomDocument())));
}

QString Parser::format() const
{
    return QStringLiteral("rss2");
}

} // namespace RSS2
} // namespace Rivora

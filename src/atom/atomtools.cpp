#include "atomtools_p.h"

#include "../constants.h"
#include "../elementtext_p.h"
#include "../tools.h"

namespace Rivora {
namespace Atom {

QString readTextConstruct(const ElementWrapper &parent, const QString &localName)
{
    return readTextConstruct(parent.firstElementByTagNameNS(atom1Namespace(), localName));
}

QString readTextConstruct(const QDomElement &element)
{
    const bool isCDATA = element.firstChild().isCDATASection();
    // A null element answers with the default too, so a missing construct
    // reads as (null) text.
    const QString type = element.attribute(QStringLiteral("type"), QStringLiteral("text"));

    if (type == QLatin1String("text")) {
        QString text = element.isNull() ? QString() : elementText(element).trimmed();
        if (isCDATA)
            text = resolveEntities(text);
        return escapeSpecialCharacters(text);
    }
    if (type == QLatin1String("html"))
        return elementText(element).trimmed();
    if (type == QLatin1String("xhtml"))
        return ElementWrapper::childNodesAsXML(element);
    return QString();
}

QString completeNonEmpty(const ElementWrapper &wrapper, const QString &raw)
{
    // " https://…" in an href is still the URL.
    const QString url = raw.trimmed();
    if (url.isEmpty())
        return url;
    return wrapper.completeURI(url);
}

} // namespace Atom
} // namespace Rivora

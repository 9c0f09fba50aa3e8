#include "link.h"
#include "atomtools_p.h"

namespace Rivora {
namespace Atom {

Link::Link() = default;

Link::Link(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Link::href() const
{
    return completeNonEmpty(*this, attribute(QStringLiteral("href")));
}

QString Link::rel() const
{
    return attribute(QStringLiteral("rel"), QStringLiteral("alternate"));
}

QString Link::type() const
{
    return attribute(QStringLiteral("type"));
}

QString Link::hrefLanguage() const
{
    return attribute(QStringLiteral("hreflang"));
}

QString Link::title() const
{
    return attribute(QStringLiteral("title"));
}

uint Link::length() const
{
    // QString::toUInt() would take a sign and surrounding blanks; only
    // digits count here.
    const QString value = attribute(QStringLiteral("length"));
    if (value.isEmpty())
        return 0;
    for (const QChar c : value) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qulonglong number = value.toULongLong(&ok, 10);
    if (!ok || number > 0xffffffffULL)
        return 0;
    return uint(number);
}

QString Link::debugInfo() const
{
    QString info = QStringLiteral("### Link: ###################\n");
    appendNonEmptyLine(info, "title: #", title());
    appendNonEmptyLine(info, "href: #", href());
    appendNonEmptyLine(info, "rel: #", rel());
    appendNonEmptyLine(info, "type: #", type());
    const uint bytes = length();
    if (bytes != 0)
        appendLine(info, "length: #", QString::number(bytes));
    appendNonEmptyLine(info, "hrefLanguage: #", hrefLanguage());
    info += QLatin1String("### Link end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

/*
 * Exposes the attributes of a link element, read on each call: href is resolved, rel has a
 * default, and the others are returned as written except for length, which is parsed under
 * stricter rules than Qt's own number conversion.
 */
#include "link.h"
#include "atomtools_p.h"

#include "../dump_p.h"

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
        // Comparing with the ASCII range, rather than calling QChar::isDigit(), also keeps out the
        // digits of other scripts. "+12", " 12" and "12.5" all give 0 here.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    // Parsed in 64 bits so that the range check can see an overflow: 4294967295 passes, 4294967296
    // gives 0, and a number too long for 64 bits clears ok.
    const qulonglong number = value.toULongLong(&ok, 10);
    if (!ok || number > 0xffffffffULL)
        return 0;
    return uint(number);
}

QString Link::debugInfo() const
{
    QString info = QStringLiteral("### Link: ###################\n");
    appendNonEmptyDumpLine(info, "title: #", title());
    appendNonEmptyDumpLine(info, "href: #", href());
    appendNonEmptyDumpLine(info, "rel: #", rel());
    appendNonEmptyDumpLine(info, "type: #", type());
    const uint bytes = length();
    // Zero stands for no usable length, so a link that states a length of 0 gets no line either.
    if (bytes != 0)
        appendDumpField(info, "length: #", QString::number(bytes));
    appendNonEmptyDumpLine(info, "hrefLanguage: #", hrefLanguage());
    info += QLatin1String("### Link end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

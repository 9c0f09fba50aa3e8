/*
 * Reads an item's attached media file from the attributes of its element. Nothing is cached: each
 * accessor looks its attribute up again, and the dump goes through the accessors.
 */
#include "enclosure.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

Enclosure::Enclosure() = default;

Enclosure::Enclosure(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Enclosure::url() const
{
    return attribute(QStringLiteral("url")).trimmed();
}

int Enclosure::length() const
{
    const QString value = attribute(QStringLiteral("length"));
    if (value.isNull())
        return 0;
    bool ok = false;
    // Decimal digits only, within int: "1234" gives 1234, while "12 MB" and "3000000000" fail the
    // conversion and give 0.
    const int length = value.toInt(&ok, 10);
    return ok ? length : 0;
}

QString Enclosure::type() const
{
    return attribute(QStringLiteral("type"));
}

QString Enclosure::debugInfo() const
{
    QString info = QStringLiteral("### Enclosure: ###################\n");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "type: #", type());
    const int bytes = length();
    if (bytes != -1)
        appendDumpLine(info, "length: #", QString::number(bytes));
    info += QLatin1String("### Enclosure end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

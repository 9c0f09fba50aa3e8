/*
 * Reads a category's name and domain from the wrapped XML element on each call.
 */
#include "category.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

Category::Category() = default;

Category::Category(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Category::category() const
{
    // Trims the ends and turns each inner run of white space into one space: "  News   World "
    // becomes "News World".
    return text().simplified();
}

QString Category::domain() const
{
    return attribute(QStringLiteral("domain"));
}

QString Category::debugInfo() const
{
    QString info = QStringLiteral("### Category: ###################\n");
    appendDumpLine(info, "category: #", category());
    appendDumpLine(info, "domain: #", domain());
    info += QLatin1String("### Category end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

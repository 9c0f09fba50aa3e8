/*
 * Wraps one category element and looks its attributes up afresh at each call, adding no state to
 * the base wrapper. The getters pass on what attribute() returns without resolving it, and
 * debugInfo() builds its text from those same getters.
 */
#include "category.h"
#include "atomtools_p.h"

#include "../dump_p.h"

namespace Rivora {
namespace Atom {

Category::Category() = default;

Category::Category(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Category::term() const
{
    return attribute(QStringLiteral("term"));
}

QString Category::scheme() const
{
    return attribute(QStringLiteral("scheme"));
}

QString Category::label() const
{
    return attribute(QStringLiteral("label"));
}

QString Category::debugInfo() const
{
    QString info = QStringLiteral("### Category: ###################\n");
    appendDumpField(info, "term: #", term());
    appendNonEmptyDumpLine(info, "scheme: #", scheme());
    appendNonEmptyDumpLine(info, "label: #", label());
    info += QLatin1String("### Category end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

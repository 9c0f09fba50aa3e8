/*
 * Presents the generator element as a name, a URI and a version, read when asked for: the name is
 * the element's text, the other two are attributes.
 */
#include "generator.h"
#include "atomtools_p.h"

#include "../dump_p.h"

namespace Rivora {
namespace Atom {

Generator::Generator() = default;

Generator::Generator(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Generator::name() const
{
    return text();
}

QString Generator::uri() const
{
    // The wrapper is passed along with the value because the base to resolve against depends on
    // where this element stands.
    return completeNonEmpty(*this, attribute(QStringLiteral("uri")));
}

QString Generator::version() const
{
    return attribute(QStringLiteral("version"));
}

QString Generator::debugInfo() const
{
    QString info = QStringLiteral("### Generator: ###################\n");
    // Empty fields are left out of the dump.
    appendNonEmptyDumpLine(info, "name: #", name());
    appendNonEmptyDumpLine(info, "uri: #", uri());
    appendNonEmptyDumpLine(info, "version: #", version());
    info += QLatin1String("### Generator end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

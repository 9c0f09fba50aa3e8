/*
 * Reads the name, URI and e-mail address of a person from child elements in the Atom 1.0
 * namespace, each looked up when asked for.
 */
#include "person.h"
#include "atomtools_p.h"

#include "../dump_p.h"

#include "../constants.h"

namespace Rivora {
namespace Atom {

Person::Person() = default;

Person::Person(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Person::name() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("name"));
}

QString Person::uri() const
{
    // Serves Atom 0.3 feeds too, as the parser has renamed their url child to uri.
    return completeNonEmpty(*this, extractElementTextNS(atom1Namespace(), QStringLiteral("uri")));
}

QString Person::email() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("email"));
}

QString Person::debugInfo() const
{
    QString info = QStringLiteral("### Person: ###################\n");
    // Uses the plain helper rather than the non-empty one, so all three fields are passed to the
    // dump even when blank.
    appendDumpField(info, "name: #", name());
    appendDumpField(info, "email: #", email());
    appendDumpField(info, "uri: #", uri());
    info += QLatin1String("### Person end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

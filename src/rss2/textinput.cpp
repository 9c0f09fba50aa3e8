/*
 * Reads the fields of an RSS 2.0 text input from the wrapped XML element; nothing is cached here,
 * so each getter call does its own lookup.
 */
#include "textinput.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

TextInput::TextInput() = default;

TextInput::TextInput(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString TextInput::title() const
{
    // The null namespace is deliberate: RSS 2.0's own elements belong to none, unlike those of
    // extension modules.
    return extractElementTextNS(QString(), QStringLiteral("title"));
}

QString TextInput::name() const
{
    return extractElementTextNS(QString(), QStringLiteral("name"));
}

QString TextInput::description() const
{
    return extractElementTextNS(QString(), QStringLiteral("description"));
}

QString TextInput::link() const
{
    return extractElementTextNS(QString(), QStringLiteral("link"));
}

QString TextInput::debugInfo() const
{
    QString info = QStringLiteral("### TextInput: ###################\n");
    // Goes through the public getters, so the dump shows what callers get.
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "name: #", name());
    info += QLatin1String("### TextInput end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

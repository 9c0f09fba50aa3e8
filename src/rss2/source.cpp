/*
 * Reads which channel an item was taken from: the name is the element's text, the address its
 * "url" attribute, trimmed. Both are looked up on each call, also for the dump.
 */
#include "source.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

Source::Source() = default;

Source::Source(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Source::source() const
{
    return text();
}

QString Source::url() const
{
    return attribute(QStringLiteral("url")).trimmed();
}

QString Source::debugInfo() const
{
    QString info = QStringLiteral("### Source: ###################\n");
    appendDumpLine(info, "source: #", source());
    appendDumpLine(info, "url: #", url());
    info += QLatin1String("### Source end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

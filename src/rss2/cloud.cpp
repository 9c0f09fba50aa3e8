/*
 * Gives typed access to the attributes of an RSS 2.0 cloud element. Each call reads the element
 * again, and only the port is converted; the other values are returned as written.
 */
#include "cloud.h"

#include "../dump_p.h"

namespace Rivora {
namespace RSS2 {

Cloud::Cloud() = default;

Cloud::Cloud(const QDomElement &element)
    : ElementWrapper(element)
{
}

QString Cloud::domain() const
{
    return attribute(QStringLiteral("domain"));
}

int Cloud::port() const
{
    const QString value = attribute(QStringLiteral("port"));
    if (value.isNull())
        return -1;
    bool ok = false;
    const int port = value.toInt(&ok, 10);
    // A port that is missing or not a whole decimal number gives -1: "80" gives 80, "80a" gives
    // -1.
    return ok ? port : -1;
}

QString Cloud::path() const
{
    return attribute(QStringLiteral("path"));
}

QString Cloud::registerProcedure() const
{
    return attribute(QStringLiteral("registerProcedure"));
}

QString Cloud::protocol() const
{
    return attribute(QStringLiteral("protocol"));
}

QString Cloud::debugInfo() const
{
    QString info = QStringLiteral("### Cloud: ###################\n");
    appendDumpLine(info, "domain: #", domain());
    // Read once for both test and output; -1 means no usable port, and the line is left out.
    const int cloudPort = port();
    if (cloudPort != -1)
        appendDumpLine(info, "port: #", QString::number(cloudPort));
    appendDumpLine(info, "path: #", path());
    appendDumpLine(info, "registerProcedure: #", registerProcedure());
    appendDumpLine(info, "protocol: #", protocol());
    info += QLatin1String("### Cloud end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

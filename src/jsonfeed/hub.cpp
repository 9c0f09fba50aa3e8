/*
 * Reads a hub's two members by name from the JSON object it was built with, at each call. Copies
 * share that object, which is set only during construction.
 */
#include "hub.h"

#include "../dump_p.h"
#include "jsonfeedtools_p.h"

#include <QJsonObject>

namespace Rivora {
namespace JsonFeed {

class Hub::Private
{
public:
    QJsonObject object;
    // Kept apart from the object, since an empty object given to the constructor makes a hub that
    // is not null.
    bool null = true;
};

Hub::Hub()
    : d(QSharedPointer<Private>::create())
{
}

Hub::Hub(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    d->object = object;
    d->null = false;
}

Hub::Hub(const Hub &other) = default;

Hub &Hub::operator=(const Hub &other) = default;

Hub::~Hub() = default;

bool Hub::isNull() const
{
    return d->null;
}

QString Hub::type() const
{
    return stringMember(d->object, QLatin1String("type"));
}

QString Hub::url() const
{
    return stringMember(d->object, QLatin1String("url"));
}

QString Hub::debugInfo() const
{
    QString info = QStringLiteral("### Hub: ###################\n");
    appendDumpLine(info, "type: #", type());
    appendDumpLine(info, "url: #", url());
    info += QLatin1String("### Hub end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

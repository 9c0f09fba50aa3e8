#include "author.h"

#include "../dump_p.h"
#include "jsonfeedtools_p.h"

#include <QJsonObject>

namespace Rivora {
namespace JsonFeed {

class Author::Private
{
public:
    QJsonObject object;
    bool null = true;
};

Author::Author()
    : d(QSharedPointer<Private>::create())
{
}

Author::Author(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    d->object = object;
    d->null = false;
}

Author::Author(const Author &other) = default;

Author &Author::operator=(const Author &other) = default;

Author::~Author() = default;

bool Author::isNull() const
{
    return d->null;
}

QString Author::name() const
{
    return stringMember(d->object, QLatin1String("name"));
}

QString Author::url() const
{
    return stringMember(d->object, QLatin1String("url"));
}

QString Author::avatar() const
{
    return stringMember(d->object, QLatin1String("avatar"));
}

QString Author::debugInfo() const
{
    QString info = QStringLiteral("### Author: ###################\n");
    appendDumpLine(info, "name: #", name());
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "avatar: #", avatar());
    info += QLatin1String("### Author end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

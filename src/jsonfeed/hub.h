#ifndef RIVORA_JSONFEED_HUB_H
#define RIVORA_JSONFEED_HUB_H

#include "../rivora_export.h"

#include <QSharedPointer>
#include <QString>

class QJsonObject;

namespace Rivora {
namespace JsonFeed {

// An endpoint that pushes updates of the feed, such as WebSub.
class RIVORA_EXPORT Hub
{
public:
    // A null hub.
    Hub();
    explicit Hub(const QJsonObject &object);
    Hub(const Hub &other);
    Hub &operator=(const Hub &other);
    ~Hub();

    bool isNull() const;
    QString type() const;
    QString url() const;

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

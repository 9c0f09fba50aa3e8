#ifndef RIVORA_JSONFEED_AUTHOR_H
#define RIVORA_JSONFEED_AUTHOR_H

#include "../rivora_export.h"

#include <QSharedPointer>
#include <QString>

class QJsonObject;

namespace Rivora {
namespace JsonFeed {

// An author object of a feed or an item.
class RIVORA_EXPORT Author
{
public:
    // A null author.
    Author();
    explicit Author(const QJsonObject &object);
    Author(const Author &other);
    Author &operator=(const Author &other);
    ~Author();

    bool isNull() const;
    QString name() const;
    QString url() const;
    QString avatar() const;

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

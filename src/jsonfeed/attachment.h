#ifndef RIVORA_JSONFEED_ATTACHMENT_H
#define RIVORA_JSONFEED_ATTACHMENT_H

#include "../rivora_export.h"

#include <QSharedPointer>
#include <QString>

class QJsonObject;

namespace Rivora {
namespace JsonFeed {

// A file attached to an item: a podcast episode, a video, a document.
class RIVORA_EXPORT Attachment
{
public:
    // A null attachment.
    Attachment();
    explicit Attachment(const QJsonObject &object);
    Attachment(const Attachment &other);
    Attachment &operator=(const Attachment &other);
    ~Attachment();

    bool isNull() const;
    QString url() const;
    QString mimeType() const;
    QString title() const;

    // 0 when missing, not a number, negative or beyond 2^53.
    qint64 sizeInBytes() const;

    // Seconds, fractions kept; 0 when missing, not a number or negative.
    double durationInSeconds() const;

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

#ifndef RIVORA_JSONFEED_ATTACHMENT_H
#define RIVORA_JSONFEED_ATTACHMENT_H

#include "../rivora_export.h"

#include <QSharedPointer>
#include <QString>

#include <optional>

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

    // Empty when missing, not a number, negative or beyond 2^53.
    std::optional<qint64> sizeInBytes() const;

    // Seconds, fractions kept; empty when missing, not a number or negative.
    std::optional<double> durationInSeconds() const;

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

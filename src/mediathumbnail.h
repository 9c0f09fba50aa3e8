#ifndef RIVORA_MEDIATHUMBNAIL_H
#define RIVORA_MEDIATHUMBNAIL_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

#include <optional>

namespace Rivora {

// A picture that stands for a media object.
class RIVORA_EXPORT MediaThumbnail
{
public:
    // A null record.
    MediaThumbnail();
    MediaThumbnail(const MediaThumbnail &other);
    MediaThumbnail &operator=(const MediaThumbnail &other);
    ~MediaThumbnail();

    bool isNull() const;

    QString url() const;

    // Pixels; empty when missing, unreadable or negative.
    std::optional<int> width() const;
    std::optional<int> height() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit MediaThumbnail(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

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
    class Private;

    MediaThumbnail();
    explicit MediaThumbnail(const QSharedPointer<const Private> &data);
    MediaThumbnail(const MediaThumbnail &other);
    MediaThumbnail &operator=(const MediaThumbnail &other);
    ~MediaThumbnail();

    QString url() const;

    // Pixels; empty when missing, unreadable or negative.
    std::optional<int> width() const;
    std::optional<int> height() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

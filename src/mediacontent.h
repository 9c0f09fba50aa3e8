#ifndef RIVORA_MEDIACONTENT_H
#define RIVORA_MEDIACONTENT_H

#include "mediathumbnail.h"
#include "rivora_export.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <optional>

namespace Rivora {

// One media object of an item: a file, or only the title, description and
// thumbnails an item gives its media when it names no file (url() is then
// null). Title, description, thumbnails and player come from the object
// itself, else from its group, else from the item.
class RIVORA_EXPORT MediaContent
{
public:
    // A null record.
    MediaContent();
    MediaContent(const MediaContent &other);
    MediaContent &operator=(const MediaContent &other);
    ~MediaContent();

    bool isNull() const;

    QString url() const;

    // MIME type, and the kind of object ("image", "audio", "video", ...).
    QString type() const;
    QString medium() const;

    // Bytes, seconds and pixels; empty when missing, unreadable or negative.
    std::optional<qint64> fileSize() const;
    std::optional<qint64> duration() const;
    std::optional<int> width() const;
    std::optional<int> height() const;

    QString language() const;

    // Whether the feed marks this object as the default one of its group.
    bool isDefault() const;

    QString title() const;
    QString description() const;
    QList<MediaThumbnail> thumbnails() const;

    // The URL of a page or embeddable player that plays the object.
    QString player() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit MediaContent(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

#ifndef RIVORA_PODCASTCATEGORY_H
#define RIVORA_PODCASTCATEGORY_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// A directory category of a podcast, with one of its subcategories when the
// feed names one.
class RIVORA_EXPORT PodcastCategory
{
public:
    // A null record.
    PodcastCategory();
    PodcastCategory(const PodcastCategory &other);
    PodcastCategory &operator=(const PodcastCategory &other);
    ~PodcastCategory();

    bool isNull() const;

    QString category() const;

    // Null when the category names no subcategory.
    QString subcategory() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastCategory(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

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
    class Private;

    PodcastCategory();
    explicit PodcastCategory(const QSharedPointer<const Private> &data);
    PodcastCategory(const PodcastCategory &other);
    PodcastCategory &operator=(const PodcastCategory &other);
    ~PodcastCategory();

    QString category() const;

    // Null when the category names no subcategory.
    QString subcategory() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

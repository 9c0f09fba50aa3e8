#ifndef RIVORA_PODCASTCHAPTERS_H
#define RIVORA_PODCASTCHAPTERS_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// The chapter file of an episode; null when the episode has none.
class RIVORA_EXPORT PodcastChapters
{
public:
    class Private;

    PodcastChapters();
    explicit PodcastChapters(const QSharedPointer<const Private> &data);
    PodcastChapters(const PodcastChapters &other);
    PodcastChapters &operator=(const PodcastChapters &other);
    ~PodcastChapters();

    bool isNull() const;
    QString url() const;
    QString type() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

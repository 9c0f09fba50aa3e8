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
    // A null record.
    PodcastChapters();
    PodcastChapters(const PodcastChapters &other);
    PodcastChapters &operator=(const PodcastChapters &other);
    ~PodcastChapters();

    bool isNull() const;
    QString url() const;
    QString type() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastChapters(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

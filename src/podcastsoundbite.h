#ifndef RIVORA_PODCASTSOUNDBITE_H
#define RIVORA_PODCASTSOUNDBITE_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

#include <optional>

namespace Rivora {

// A short part of an episode suited to be shared or previewed.
class RIVORA_EXPORT PodcastSoundbite
{
public:
    // A null record.
    PodcastSoundbite();
    PodcastSoundbite(const PodcastSoundbite &other);
    PodcastSoundbite &operator=(const PodcastSoundbite &other);
    ~PodcastSoundbite();

    bool isNull() const;

    // Seconds from the start of the episode, and seconds of playing time;
    // empty when missing, unreadable or negative.
    std::optional<double> start() const;
    std::optional<double> duration() const;

    QString title() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastSoundbite(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

#ifndef RIVORA_EPISODEINFO_H
#define RIVORA_EPISODEINFO_H

#include "podcastchapters.h"
#include "podcastperson.h"
#include "podcastsoundbite.h"
#include "podcasttranscript.h"
#include "rivora_export.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <optional>

namespace Rivora {

// What a podcast app shows of one episode, from the item's iTunes and
// podcast-namespace elements; null when the item has none of them. Texts
// are as written, trimmed; summary() is HTML.
class RIVORA_EXPORT EpisodeInfo
{
public:
    // A null record.
    EpisodeInfo();
    EpisodeInfo(const EpisodeInfo &other);
    EpisodeInfo &operator=(const EpisodeInfo &other);
    ~EpisodeInfo();

    bool isNull() const;

    QString title() const;
    QString subtitle() const;
    QString summary() const;

    // True for explicit, false for clean, empty when the feed does not say.
    std::optional<bool> explicitContent() const;

    // Empty when missing, unreadable or negative.
    std::optional<int> episode() const;
    std::optional<int> season() const;

    // Seconds of the item's iTunes duration, read as the enclosure duration
    // is; empty when missing or unreadable.
    std::optional<qint64> duration() const;

    // "full", "trailer" or "bonus", as written.
    QString episodeType() const;
    // Never a null pointer; its isNull() tells whether the feed names one.
    ImagePtr image() const;

    // Whether the episode is to be kept out of podcast directories.
    bool block() const;

    QList<PodcastTranscript> transcripts() const;
    PodcastChapters chapters() const;
    QList<PodcastSoundbite> soundbites() const;
    QList<PodcastPerson> persons() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit EpisodeInfo(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

#ifndef RIVORA_PODCASTINFO_H
#define RIVORA_PODCASTINFO_H

#include "global.h"
#include "image.h"
#include "podcastcategory.h"
#include "podcastfunding.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace Rivora {

// What a podcast app shows of a show, from the channel's iTunes and
// podcast-namespace elements; null when the channel has none of them.
// Texts are as written, trimmed; summary() is HTML.
class RIVORA_EXPORT PodcastInfo
{
public:
    // A null record.
    PodcastInfo();
    PodcastInfo(const PodcastInfo &other);
    PodcastInfo &operator=(const PodcastInfo &other);
    ~PodcastInfo();

    bool isNull() const;

    QString author() const;

    // Never a null pointer; its isNull() tells whether the feed names one.
    PersonPtr owner() const;

    // True for explicit, false for clean, empty when the feed does not say.
    std::optional<bool> explicitContent() const;

    // "episodic" or "serial", as written.
    QString type() const;
    QList<PodcastCategory> categories() const;
    // Never a null pointer; its isNull() tells whether the feed names one.
    ImagePtr image() const;
    QString summary() const;
    QString subtitle() const;

    // The comma-separated keywords, each trimmed; empty ones left out.
    QStringList keywords() const;

    // Where the feed has moved to.
    QString newFeedUrl() const;

    // Kept out of podcast directories; no more episodes to come.
    bool block() const;
    bool complete() const;

    QString guid() const;

    // Whether the owner forbids moving the feed to another host; empty when
    // the feed does not say.
    std::optional<bool> locked() const;

    QList<PodcastFunding> funding() const;

    // "podcast", "music", "video", ..., as written.
    QString medium() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastInfo(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

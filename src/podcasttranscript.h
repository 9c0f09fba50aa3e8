#ifndef RIVORA_PODCASTTRANSCRIPT_H
#define RIVORA_PODCASTTRANSCRIPT_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// A transcript of an episode in one format (type is its MIME type).
class RIVORA_EXPORT PodcastTranscript
{
public:
    class Private;

    PodcastTranscript();
    explicit PodcastTranscript(const QSharedPointer<const Private> &data);
    PodcastTranscript(const PodcastTranscript &other);
    PodcastTranscript &operator=(const PodcastTranscript &other);
    ~PodcastTranscript();

    QString url() const;
    QString type() const;
    QString language() const;

    // "captions" for timed captions; null otherwise.
    QString rel() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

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
    // A null record.
    PodcastTranscript();
    PodcastTranscript(const PodcastTranscript &other);
    PodcastTranscript &operator=(const PodcastTranscript &other);
    ~PodcastTranscript();

    bool isNull() const;

    QString url() const;
    QString type() const;
    QString language() const;

    // "captions" for timed captions; null otherwise.
    QString rel() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastTranscript(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

#ifndef RIVORA_PODCASTFUNDING_H
#define RIVORA_PODCASTFUNDING_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// Where listeners can support a podcast: a URL and the label shown for it.
class RIVORA_EXPORT PodcastFunding
{
public:
    // A null record.
    PodcastFunding();
    PodcastFunding(const PodcastFunding &other);
    PodcastFunding &operator=(const PodcastFunding &other);
    ~PodcastFunding();

    bool isNull() const;

    QString url() const;
    QString text() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastFunding(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

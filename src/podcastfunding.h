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
    class Private;

    PodcastFunding();
    explicit PodcastFunding(const QSharedPointer<const Private> &data);
    PodcastFunding(const PodcastFunding &other);
    PodcastFunding &operator=(const PodcastFunding &other);
    ~PodcastFunding();

    QString url() const;
    QString text() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

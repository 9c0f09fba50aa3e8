#ifndef RIVORA_PODCASTPERSON_H
#define RIVORA_PODCASTPERSON_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// Someone who took part in an episode, with their role as the feed writes it
// (null when the feed writes none).
class RIVORA_EXPORT PodcastPerson
{
public:
    class Private;

    PodcastPerson();
    explicit PodcastPerson(const QSharedPointer<const Private> &data);
    PodcastPerson(const PodcastPerson &other);
    PodcastPerson &operator=(const PodcastPerson &other);
    ~PodcastPerson();

    QString name() const;
    QString role() const;
    QString group() const;

    // A page about the person, and a picture of them.
    QString href() const;
    QString img() const;

    QString debugInfo() const;

private:
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

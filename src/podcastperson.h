#ifndef RIVORA_PODCASTPERSON_H
#define RIVORA_PODCASTPERSON_H

#include "global.h"
#include "image.h"
#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>

namespace Rivora {

// Someone who took part in an episode, with their role as the feed writes it
// (null when the feed writes none).
class RIVORA_EXPORT PodcastPerson
{
public:
    // A null record.
    PodcastPerson();
    PodcastPerson(const PodcastPerson &other);
    PodcastPerson &operator=(const PodcastPerson &other);
    ~PodcastPerson();

    bool isNull() const;

    QString name() const;
    QString role() const;
    QString group() const;

    // A page about the person.
    QString href() const;
    // Never a null pointer; its isNull() tells whether the feed names one.
    ImagePtr image() const;

    QString debugInfo() const;

private:
    // Only the library fills records in.
    friend struct Records;
    class Private;
    explicit PodcastPerson(const QSharedPointer<const Private> &data);

    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

#include "podcastperson.h"
#include "podcastmedia_p.h"

#include "dump_p.h"
#include "imageimpl_p.h"

namespace Rivora {

PodcastPerson::PodcastPerson()
    : d(nullRecord<Private>())
{
}

// data must not be null, because the getters dereference d without a check. The default
// constructor covers the empty case with the shared null record.
PodcastPerson::PodcastPerson(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastPerson::PodcastPerson(const PodcastPerson &other) = default;

PodcastPerson &PodcastPerson::operator=(const PodcastPerson &other) = default;

PodcastPerson::~PodcastPerson() = default;

bool PodcastPerson::isNull() const
{
    return d == nullRecord<Private>();
}

QString PodcastPerson::name() const
{
    return d->name;
}

QString PodcastPerson::role() const
{
    return d->role;
}

QString PodcastPerson::group() const
{
    return d->group;
}

QString PodcastPerson::href() const
{
    return d->href;
}

ImagePtr PodcastPerson::image() const
{
    return QSharedPointer<ImageImpl>::create(d->img);
}

QString PodcastPerson::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastPerson begin");
    appendDumpLine(info, "name: #", name());
    appendDumpLine(info, "role: #", role());
    appendDumpLine(info, "group: #", group());
    appendDumpLine(info, "href: #", href());
    appendDumpLine(info, "img: #", d->img);
    appendDumpBanner(info, "PodcastPerson end");
    return info;
}

} // namespace Rivora

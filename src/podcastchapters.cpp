/*
 * Presents an episode's chapter file as a value over a shared read-only record. The default
 * constructor borrows its record from nullRecord(), so the getters can read through d without a
 * check.
 */
#include "podcastchapters.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

PodcastChapters::PodcastChapters()
    : d(nullRecord<Private>())
{
}

PodcastChapters::PodcastChapters(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastChapters::PodcastChapters(const PodcastChapters &other) = default;

PodcastChapters &PodcastChapters::operator=(const PodcastChapters &other) = default;

PodcastChapters::~PodcastChapters() = default;

bool PodcastChapters::isNull() const
{
    // Stored apart from the URL: a chapters element without one still gives an object that is not
    // null.
    return d->null;
}

QString PodcastChapters::url() const
{
    return d->url;
}

QString PodcastChapters::type() const
{
    return d->type;
}

QString PodcastChapters::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastChapters begin");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "type: #", type());
    appendDumpBanner(info, "PodcastChapters end");
    return info;
}

} // namespace Rivora

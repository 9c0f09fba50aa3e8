#include "podcastsoundbite.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

#include <QLocale>

namespace Rivora {

PodcastSoundbite::PodcastSoundbite()
    : d(nullRecord<Private>())
{
}

PodcastSoundbite::PodcastSoundbite(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastSoundbite::PodcastSoundbite(const PodcastSoundbite &other) = default;

PodcastSoundbite &PodcastSoundbite::operator=(const PodcastSoundbite &other) = default;

PodcastSoundbite::~PodcastSoundbite() = default;

bool PodcastSoundbite::isNull() const
{
    return d == nullRecord<Private>();
}

std::optional<double> PodcastSoundbite::start() const
{
    return d->start;
}

std::optional<double> PodcastSoundbite::duration() const
{
    return d->duration;
}

QString PodcastSoundbite::title() const
{
    return d->title;
}

QString PodcastSoundbite::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastSoundbite begin");
    // This tests whether a start was given, not its value, so a start of 0 is still dumped. The
    // shortest exact form keeps 1234.5678 whole, where the default six digits would give 1234.57.
    if (const auto seconds = start())
        appendDumpField(info, "start: #", QString::number(*seconds, 'g', QLocale::FloatingPointShortest));
    if (const auto seconds = duration())
        appendDumpField(info, "duration: #", QString::number(*seconds, 'g', QLocale::FloatingPointShortest));
    appendDumpLine(info, "title: #", title());
    appendDumpBanner(info, "PodcastSoundbite end");
    return info;
}

} // namespace Rivora

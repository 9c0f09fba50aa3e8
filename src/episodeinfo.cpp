/*
 * Serves one episode's podcast details from a shared, read-only record. Each accessor reads a
 * single field through d, and debugInfo() gathers them into one text. Copies of an EpisodeInfo
 * point to the same record, so copying is cheap and no copy can change what another sees. The
 * accessors dereference d unchecked, so even a null EpisodeInfo needs a record behind it.
 */
#include "episodeinfo.h"
#include "podcastmedia_p.h"

#include "dump_p.h"
#include "imageimpl_p.h"

namespace Rivora {

EpisodeInfo::EpisodeInfo()
    : d(nullRecord<Private>())
{
}

// The pointer must not be null: it is stored as given, and even isNull() reads through it.
EpisodeInfo::EpisodeInfo(const QSharedPointer<const Private> &data)
    : d(data)
{
}

EpisodeInfo::EpisodeInfo(const EpisodeInfo &other) = default;

EpisodeInfo &EpisodeInfo::operator=(const EpisodeInfo &other) = default;

EpisodeInfo::~EpisodeInfo() = default;

bool EpisodeInfo::isNull() const
{
    return d->null;
}

QString EpisodeInfo::title() const
{
    return d->title;
}

QString EpisodeInfo::subtitle() const
{
    return d->subtitle;
}

QString EpisodeInfo::summary() const
{
    return d->summary;
}

std::optional<bool> EpisodeInfo::explicitContent() const
{
    return d->explicitContent;
}

std::optional<int> EpisodeInfo::episode() const
{
    return d->episode;
}

std::optional<int> EpisodeInfo::season() const
{
    return d->season;
}

std::optional<qint64> EpisodeInfo::duration() const
{
    return d->duration;
}

QString EpisodeInfo::episodeType() const
{
    return d->episodeType;
}

// Allocates a new ImageImpl from the stored image on each call, so two calls return different
// pointers for the same picture.
ImagePtr EpisodeInfo::image() const
{
    return QSharedPointer<ImageImpl>::create(d->image);
}

bool EpisodeInfo::block() const
{
    return d->block;
}

QList<PodcastTranscript> EpisodeInfo::transcripts() const
{
    return d->transcripts;
}

PodcastChapters EpisodeInfo::chapters() const
{
    return d->chapters;
}

QList<PodcastSoundbite> EpisodeInfo::soundbites() const
{
    return d->soundbites;
}

QList<PodcastPerson> EpisodeInfo::persons() const
{
    return d->persons;
}

QString EpisodeInfo::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "EpisodeInfo begin");
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "subtitle: #", subtitle());
    appendDumpLine(info, "summary: #", summary());
    // These tests ask whether a value is present, not what it is: an explicit flag of false or an
    // episode number of 0 is still written.
    if (const auto value = explicitContent())
        appendDumpField(info, "explicit: #", dumpBool(*value));
    if (const auto number = episode())
        appendDumpField(info, "episode: #", QString::number(*number));
    if (const auto number = season())
        appendDumpField(info, "season: #", QString::number(*number));
    if (const auto seconds = duration())
        appendDumpField(info, "duration: #", QString::number(*seconds));
    appendDumpLine(info, "episodeType: #", episodeType());
    appendDumpLine(info, "image: #", d->image);
    // Written only when true, so a dump without this line means false.
    if (block())
        appendDumpField(info, "block: #", dumpBool(true));
    // Reads the list inside the const record; looping over transcripts() would iterate a non-const
    // temporary and copy the shared list.
    for (const PodcastTranscript &transcript : d->transcripts)
        info += transcript.debugInfo();
    const PodcastChapters chapterFile = chapters();
    if (!chapterFile.isNull())
        info += chapterFile.debugInfo();
    for (const PodcastSoundbite &soundbite : d->soundbites)
        info += soundbite.debugInfo();
    for (const PodcastPerson &person : d->persons)
        info += person.debugInfo();
    appendDumpBanner(info, "EpisodeInfo end");
    return info;
}

} // namespace Rivora

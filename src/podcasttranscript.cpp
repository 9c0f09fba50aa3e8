#include "podcasttranscript.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

// Points at the one static empty record, so d can be dereferenced and the getters return null
// strings.
PodcastTranscript::PodcastTranscript()
    : d(nullRecord<Private>())
{
}

// data must not be null, because the getters dereference d without a check.
PodcastTranscript::PodcastTranscript(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastTranscript::PodcastTranscript(const PodcastTranscript &other) = default;

PodcastTranscript &PodcastTranscript::operator=(const PodcastTranscript &other) = default;

PodcastTranscript::~PodcastTranscript() = default;

bool PodcastTranscript::isNull() const
{
    return d == nullRecord<Private>();
}

QString PodcastTranscript::url() const
{
    return d->url;
}

QString PodcastTranscript::type() const
{
    return d->type;
}

QString PodcastTranscript::language() const
{
    return d->language;
}

QString PodcastTranscript::rel() const
{
    return d->rel;
}

QString PodcastTranscript::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastTranscript begin");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "type: #", type());
    appendDumpLine(info, "language: #", language());
    appendDumpLine(info, "rel: #", rel());
    appendDumpBanner(info, "PodcastTranscript end");
    return info;
}

} // namespace Rivora

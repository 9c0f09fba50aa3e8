/*
 * Keeps a support link and its label in a const record, so copying an object shares the record
 * instead of duplicating it. Default construction takes the nullRecord pointer, which isNull()
 * later compares with.
 */
#include "podcastfunding.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

PodcastFunding::PodcastFunding()
    : d(nullRecord<Private>())
{
}

// data must point to a record, since url() and text() dereference it unchecked.
PodcastFunding::PodcastFunding(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastFunding::PodcastFunding(const PodcastFunding &other) = default;

PodcastFunding &PodcastFunding::operator=(const PodcastFunding &other) = default;

PodcastFunding::~PodcastFunding() = default;

bool PodcastFunding::isNull() const
{
    return d == nullRecord<Private>();
}

QString PodcastFunding::url() const
{
    return d->url;
}

QString PodcastFunding::text() const
{
    return d->text;
}

QString PodcastFunding::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastFunding begin");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "text: #", text());
    appendDumpBanner(info, "PodcastFunding end");
    return info;
}

} // namespace Rivora

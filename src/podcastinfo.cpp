/*
 * Exposes the podcast-level data of a feed through getters that read one const record, shared
 * between copies of the object. Most hand back the stored value; image() builds a new object on
 * each call, and owner() does so when none is stored. debugInfo() writes the same data as text,
 * nesting the dumps of the owner, categories and funding entries.
 */
#include "podcastinfo.h"
#include "podcastmedia_p.h"

#include "dump_p.h"
#include "imageimpl_p.h"
#include "personimpl.h"

namespace Rivora {

PodcastInfo::PodcastInfo()
    : d(nullRecord<Private>())
{
}

PodcastInfo::PodcastInfo(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastInfo::PodcastInfo(const PodcastInfo &other) = default;

PodcastInfo &PodcastInfo::operator=(const PodcastInfo &other) = default;

PodcastInfo::~PodcastInfo() = default;

bool PodcastInfo::isNull() const
{
    // Reads a flag inside the record, where PodcastCategory and PodcastFunding compare the
    // pointer, so whatever fills a record decides this through the flag.
    return d->null;
}

QString PodcastInfo::author() const
{
    return d->author;
}

PersonPtr PodcastInfo::owner() const
{
    // Without a stored owner the caller gets a null person, not a null pointer, so debugInfo() can
    // call person->isNull() straight away.
    return d->owner ? d->owner : PersonPtr(new PersonImpl());
}

std::optional<bool> PodcastInfo::explicitContent() const
{
    return d->explicitContent;
}

QString PodcastInfo::type() const
{
    return d->type;
}

QList<PodcastCategory> PodcastInfo::categories() const
{
    return d->categories;
}

ImagePtr PodcastInfo::image() const
{
    return QSharedPointer<ImageImpl>::create(d->image);
}

QString PodcastInfo::summary() const
{
    return d->summary;
}

QString PodcastInfo::subtitle() const
{
    return d->subtitle;
}

QStringList PodcastInfo::keywords() const
{
    return d->keywords;
}

QString PodcastInfo::newFeedUrl() const
{
    return d->newFeedUrl;
}

bool PodcastInfo::block() const
{
    return d->block;
}

bool PodcastInfo::complete() const
{
    return d->complete;
}

QString PodcastInfo::guid() const
{
    return d->guid;
}

std::optional<bool> PodcastInfo::locked() const
{
    return d->locked;
}

QList<PodcastFunding> PodcastInfo::funding() const
{
    return d->funding;
}

QString PodcastInfo::medium() const
{
    return d->medium;
}

QString PodcastInfo::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastInfo begin");
    appendDumpLine(info, "author: #", author());
    const PersonPtr person = owner();
    if (!person->isNull())
        info += person->debugInfo();
    // Tests whether a value is present, not what it is: a stored false is still dumped, and only
    // an empty optional is skipped.
    if (const auto value = explicitContent())
        appendDumpField(info, "explicit: #", dumpBool(*value));
    appendDumpLine(info, "type: #", type());
    // Looping over the const member avoids the detaching copy that a range-for over the temporary
    // list from categories() could make.
    for (const PodcastCategory &category : d->categories)
        info += category.debugInfo();
    appendDumpLine(info, "image: #", d->image);
    appendDumpLine(info, "summary: #", summary());
    appendDumpLine(info, "subtitle: #", subtitle());
    for (const QString &keyword : d->keywords)
        appendDumpField(info, "keyword: #", keyword);
    appendDumpLine(info, "newFeedUrl: #", newFeedUrl());
    // A plain bool cannot tell "no" from "not given", so a line appears only for true.
    if (block())
        appendDumpField(info, "block: #", dumpBool(true));
    if (complete())
        appendDumpField(info, "complete: #", dumpBool(true));
    appendDumpLine(info, "guid: #", guid());
    if (const auto value = locked())
        appendDumpField(info, "locked: #", dumpBool(*value));
    for (const PodcastFunding &entry : d->funding)
        info += entry.debugInfo();
    appendDumpLine(info, "medium: #", medium());
    appendDumpBanner(info, "PodcastInfo end");
    return info;
}

} // namespace Rivora

/*
 * Serves a category and its optional subcategory from a const record that copies of the object
 * share. The getters read the record without a check, so even a null category must point to one.
 */
#include "podcastcategory.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

PodcastCategory::PodcastCategory()
    : d(nullRecord<Private>())
{
}

PodcastCategory::PodcastCategory(const QSharedPointer<const Private> &data)
    : d(data)
{
}

PodcastCategory::PodcastCategory(const PodcastCategory &other) = default;

PodcastCategory &PodcastCategory::operator=(const PodcastCategory &other) = default;

PodcastCategory::~PodcastCategory() = default;

bool PodcastCategory::isNull() const
{
    // Compares pointers, not contents: a separately made record whose two strings are empty does
    // not count as null.
    return d == nullRecord<Private>();
}

QString PodcastCategory::category() const
{
    return d->category;
}

QString PodcastCategory::subcategory() const
{
    return d->subcategory;
}

QString PodcastCategory::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "PodcastCategory begin");
    appendDumpLine(info, "category: #", category());
    appendDumpLine(info, "subcategory: #", subcategory());
    appendDumpBanner(info, "PodcastCategory end");
    return info;
}

} // namespace Rivora

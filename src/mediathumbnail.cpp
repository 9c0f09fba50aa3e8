/*
 * Gives read access to one immutable thumbnail record, shared between copies, with a common null
 * record behind default-constructed objects so that the getters need no check.
 */
#include "mediathumbnail.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

MediaThumbnail::MediaThumbnail()
    : d(nullRecord<Private>())
{
}

MediaThumbnail::MediaThumbnail(const QSharedPointer<const Private> &data)
    : d(data)
{
}

MediaThumbnail::MediaThumbnail(const MediaThumbnail &other) = default;

MediaThumbnail &MediaThumbnail::operator=(const MediaThumbnail &other) = default;

MediaThumbnail::~MediaThumbnail() = default;

bool MediaThumbnail::isNull() const
{
    // Identity with the common null record decides, so a thumbnail filled in without a URL is
    // still not null.
    return d == nullRecord<Private>();
}

QString MediaThumbnail::url() const
{
    return d->url;
}

std::optional<int> MediaThumbnail::width() const
{
    return d->width;
}

std::optional<int> MediaThumbnail::height() const
{
    return d->height;
}

QString MediaThumbnail::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "MediaThumbnail begin");
    appendDumpLine(info, "url: #", url());
    // Printed whenever a width is present, even 0; an empty optional leaves the line out.
    if (const auto pixels = width())
        appendDumpField(info, "width: #", QString::number(*pixels));
    if (const auto pixels = height())
        appendDumpField(info, "height: #", QString::number(*pixels));
    appendDumpBanner(info, "MediaThumbnail end");
    return info;
}

} // namespace Rivora

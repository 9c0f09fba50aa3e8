/*
 * Gives read access to one immutable media record and prints it for debugging. Copies share the
 * record through a const pointer, so they are cheap and need no detaching. A default-constructed
 * object points to a common null record, so the getters can dereference without a check.
 */
#include "mediacontent.h"
#include "podcastmedia_p.h"

#include "dump_p.h"

namespace Rivora {

MediaContent::MediaContent()
    : d(nullRecord<Private>())
{
}

MediaContent::MediaContent(const QSharedPointer<const Private> &data)
    : d(data)
{
}

MediaContent::MediaContent(const MediaContent &other) = default;

MediaContent &MediaContent::operator=(const MediaContent &other) = default;

MediaContent::~MediaContent() = default;

bool MediaContent::isNull() const
{
    // Compares addresses, not contents: a record that was filled in but has only empty fields is
    // not null, while a copy of a null object still is. This relies on nullRecord() returning the
    // same instance on each call.
    return d == nullRecord<Private>();
}

QString MediaContent::url() const
{
    return d->url;
}

QString MediaContent::type() const
{
    return d->type;
}

QString MediaContent::medium() const
{
    return d->medium;
}

std::optional<qint64> MediaContent::fileSize() const
{
    return d->fileSize;
}

std::optional<qint64> MediaContent::duration() const
{
    return d->duration;
}

std::optional<int> MediaContent::width() const
{
    return d->width;
}

std::optional<int> MediaContent::height() const
{
    return d->height;
}

QString MediaContent::language() const
{
    return d->lang;
}

bool MediaContent::isDefault() const
{
    return d->isDefault;
}

QString MediaContent::title() const
{
    return d->title;
}

QString MediaContent::description() const
{
    return d->description;
}

QList<MediaThumbnail> MediaContent::thumbnails() const
{
    return d->thumbnails;
}

QString MediaContent::player() const
{
    return d->player;
}

QString MediaContent::debugInfo() const
{
    QString info;
    appendDumpBanner(info, "MediaContent begin");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "type: #", type());
    appendDumpLine(info, "medium: #", medium());
    // Tests whether there is a value, not whether it is non-zero, so a size of 0 is printed and a
    // missing one leaves no line.
    if (const auto bytes = fileSize())
        appendDumpField(info, "fileSize: #", QString::number(*bytes));
    if (const auto seconds = duration())
        appendDumpField(info, "duration: #", QString::number(*seconds));
    if (const auto pixels = width())
        appendDumpField(info, "width: #", QString::number(*pixels));
    if (const auto pixels = height())
        appendDumpField(info, "height: #", QString::number(*pixels));
    appendDumpLine(info, "lang: #", language());
    // Only a default object gets this line; its absence means false.
    if (isDefault())
        appendDumpField(info, "isDefault: #", dumpBool(true));
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "description: #", description());
    // Each thumbnail's dump brings its own begin and end banners, nested within this one.
    for (const MediaThumbnail &thumbnail : d->thumbnails)
        info += thumbnail.debugInfo();
    appendDumpLine(info, "player: #", player());
    appendDumpBanner(info, "MediaContent end");
    return info;
}

} // namespace Rivora

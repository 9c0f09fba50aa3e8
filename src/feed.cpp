/*
 * Supplies what all feed formats share: text dumps, empty defaults for podcast and media data, and
 * the choice of an item's picture. The dumps read through the accessors, so they show whatever the
 * concrete class returns. Feed::debugInfo() drives the others, appending the dumps of authors,
 * categories, images and items in turn, while each item adds its own authors, categories and
 * enclosures.
 */
#include "feed.h"
#include "dump_p.h"

#include "category.h"
#include "enclosure.h"
#include "image.h"
#include "imageimpl_p.h"
#include "item.h"
#include "person.h"
#include "tools.h"

namespace Rivora {

Feed::~Feed() = default;

QString Feed::debugInfo() const
{
    QString info = QStringLiteral("# Feed begin ######################\n");
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "copyright: #", copyright());
    appendDumpLine(info, "language: #", language());
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    // Dereferenced without a pointer check, so an implementation of image() or icon() must return
    // an object even when the feed has no picture; isNull() on that object then keeps it out of
    // the dump.
    const ImagePtr feedImage = image();
    if (!feedImage->isNull())
        info += feedImage->debugInfo();
    const ImagePtr feedIcon = icon();
    if (!feedIcon->isNull())
        info += feedIcon->debugInfo();
    for (const ItemPtr &item : items())
        info += item->debugInfo();
    info += QLatin1String("# Feed end ########################\n");
    return info;
}

// Used by feed classes that do not override it; callers get an object they can query, not a
// pointer to test.
PodcastInfo Feed::podcast() const
{
    return PodcastInfo();
}

Item::~Item() = default;

// The default record can still be queried, which image() relies on when it calls episode().image()
// unconditionally.
EpisodeInfo Item::episode() const
{
    return EpisodeInfo();
}

QList<MediaContent> Item::media() const
{
    return QList<MediaContent>();
}

// Tries sources in a fixed order: the episode's own image, then the first thumbnail with a URL,
// going through the media objects and their thumbnails in list order.
ImagePtr Item::image() const
{
    const ImagePtr episodeImage = episode().image();
    if (!episodeImage->isNull())
        return episodeImage;
    // Const lists: the values share theirs with the item's, and iterating a
    // shared list that is not const would copy it.
    const QList<MediaContent> objects = media();
    for (const MediaContent &object : objects) {
        const QList<MediaThumbnail> thumbnails = object.thumbnails();
        for (const MediaThumbnail &thumbnail : thumbnails) {
            // A thumbnail without a URL is skipped, not taken as the end of the search. A missing
            // width or height becomes 0, which Image::debugInfo() treats as unknown.
            if (!thumbnail.url().isEmpty())
                return ImagePtr(
                    new ImageImpl(thumbnail.url(), thumbnail.width().value_or(0), thumbnail.height().value_or(0)));
        }
    }
    // An empty image object, not a null pointer, so the caller can go straight to isNull().
    return ImagePtr(new ImageImpl());
}

// Leaves out episode(), media() and image(); their contents have to be dumped separately.
QString Item::debugInfo() const
{
    QString info = QStringLiteral("# Item begin ######################\n");
    appendDumpLine(info, "id: #", id());
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "content: #", content());
    appendDumpLine(info, "datePublished: #", dateTimeToString(datePublished()));
    appendDumpLine(info, "dateUpdated: #", dateTimeToString(dateUpdated()));
    appendDumpLine(info, "language: #", language());
    for (const PersonPtr &author : authors())
        info += author->debugInfo();
    for (const CategoryPtr &category : categories())
        info += category->debugInfo();
    for (const EnclosurePtr &enclosure : enclosures())
        info += enclosure->debugInfo();
    // -1 stands for an unknown count, so an item with 0 comments still gets its line.
    const int comments = commentsCount();
    if (comments != -1)
        appendDumpLine(info, "commentsCount: #", QString::number(comments));
    appendDumpLine(info, "commentsLink: #", commentsLink());
    appendDumpLine(info, "commentsFeed: #", commentsFeed());
    appendDumpLine(info, "commentPostUri: #", commentPostUri());
    info += QLatin1String("# Item end ########################\n");
    return info;
}

Person::~Person() = default;

QString Person::debugInfo() const
{
    QString info = QStringLiteral("# Person begin ####################\n");
    appendDumpLine(info, "name: #", name());
    appendDumpLine(info, "uri: #", uri());
    appendDumpLine(info, "email: #", email());
    info += QLatin1String("# Person end ######################\n");
    return info;
}

// All three fields must match exactly, including case: "Ann" and "ann" are different persons.
bool Person::operator==(const Person &other) const
{
    // QString's == already treats a null string as equal to an empty one.
    return name() == other.name() && email() == other.email() && uri() == other.uri();
}

Category::~Category() = default;

QString Category::debugInfo() const
{
    QString info = QStringLiteral("# Category begin ##################\n");
    appendDumpLine(info, "term: #", term());
    appendDumpLine(info, "scheme: #", scheme());
    appendDumpLine(info, "label: #", label());
    info += QLatin1String("# Category end ####################\n");
    return info;
}

Enclosure::~Enclosure() = default;

QString Enclosure::debugInfo() const
{
    QString info = QStringLiteral("# Enclosure begin #################\n");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "type: #", type());
    // Here 0 means absent, unlike the comment count of an item, where 0 is a real value.
    const int bytes = length();
    if (bytes != 0)
        appendDumpLine(info, "length: #", QString::number(bytes));
    const uint d = duration();
    if (d != 0) {
        // Total seconds, then hours, minutes and seconds without zero padding: 3725 gives 3725 /
        // 3600 = 1, 125 / 60 = 2 and 3725 % 60 = 5, written as "3725 (1:2:5)".
        info += QStringLiteral("duration: #%1 (%2:%3:%4)#\n").arg(d).arg(d / 3600).arg((d % 3600) / 60).arg(d % 60);
    }
    info += QLatin1String("# Enclosure end ###################\n");
    return info;
}

Image::~Image() = default;

QString Image::debugInfo() const
{
    QString info = QStringLiteral("# Image begin #####################\n");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    // Zero or negative sizes count as unknown and get no line.
    if (height() > 0)
        appendDumpLine(info, "height: #", QString::number(height()));
    if (width() > 0)
        appendDumpLine(info, "width: #", QString::number(width()));
    info += QLatin1String("# Image end #######################\n");
    return info;
}

} // namespace Rivora

#ifndef RIVORA_TESTS_SUPPORT_READALL_H
#define RIVORA_TESTS_SUPPORT_READALL_H

// The one walk over every neutral accessor of a feed and of everything it
// hands out. The fuzz targets, the robustness tests and the benchmark all read
// feeds through it, so an accessor added to the neutral model is added here
// and nowhere else. Header only, and free of the test framework, so that the
// fuzz and bench targets can include it too.

#include "category.h"
#include "documentvisitor.h"
#include "enclosure.h"
#include "episodeinfo.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "mediacontent.h"
#include "person.h"
#include "podcastinfo.h"
#include "specificdocument.h"
#include "specificitem.h"
#include "specificitemvisitor.h"

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <type_traits>

namespace Rivora {
namespace TestSupport {

// Accessors: what a reader of the feed would call, as the benchmark measures.
// Everything: those plus what only a checker wants (the dumps, the visitors,
// each person compared with itself).
enum class ReadDepth { Accessors, Everything };

namespace ReadAllDetail {

// The list as a const value: it shares its data with the value it came
// from, and iterating a shared list that is not const would copy it.
template<class T>
const QList<T> constList(const QList<T> &list)
{
    return list;
}

template<ReadDepth depth, class Reader>
void readPerson(const PersonPtr &person, Reader &read)
{
    read(person->isNull());
    read(person->name());
    read(person->uri());
    read(person->email());
    if constexpr (depth == ReadDepth::Everything) {
        read(person->debugInfo());
        read(*person == *person);
    }
}

template<ReadDepth depth, class Reader>
void readCategory(const CategoryPtr &category, Reader &read)
{
    read(category->isNull());
    read(category->term());
    read(category->scheme());
    read(category->label());
    if constexpr (depth == ReadDepth::Everything)
        read(category->debugInfo());
}

template<ReadDepth depth, class Reader>
void readImage(const ImagePtr &image, Reader &read)
{
    read(image->isNull());
    read(image->url());
    read(image->title());
    read(image->link());
    read(image->description());
    read(image->width());
    read(image->height());
    if constexpr (depth == ReadDepth::Everything)
        read(image->debugInfo());
}

template<ReadDepth depth, class Reader>
void readEnclosure(const EnclosurePtr &enclosure, Reader &read)
{
    read(enclosure->isNull());
    read(enclosure->url());
    read(enclosure->title());
    read(enclosure->type());
    read(enclosure->length());
    read(enclosure->duration());
    if constexpr (depth == ReadDepth::Everything)
        read(enclosure->debugInfo());
}

// A missing value as a flag of its own, so that it differs from any number.
template<class T, class Reader>
void readOptional(const std::optional<T> &value, Reader &read)
{
    read(value.has_value());
    // As a number, not a text: the benchmark reads through here too.
    if constexpr (std::is_floating_point_v<T>) {
        if (value)
            read(qint64(*value * 1000));
    } else if (value) {
        read(qint64(*value));
    }
}

template<ReadDepth depth, class Reader>
void readPodcast(const PodcastInfo &info, Reader &read)
{
    read(info.isNull());
    read(info.author());
    readPerson<depth>(info.owner(), read);
    readOptional(info.explicitContent(), read);
    read(info.type());
    for (const PodcastCategory &category : constList(info.categories())) {
        read(category.category());
        read(category.subcategory());
    }
    read(info.image()->url());
    read(info.summary());
    read(info.subtitle());
    read(info.keywords().join(QLatin1Char(',')));
    read(info.newFeedUrl());
    read(info.block());
    read(info.complete());
    read(info.guid());
    readOptional(info.locked(), read);
    for (const PodcastFunding &funding : constList(info.funding())) {
        read(funding.url());
        read(funding.text());
    }
    read(info.medium());
    if constexpr (depth == ReadDepth::Everything)
        read(info.debugInfo());
}

template<ReadDepth depth, class Reader>
void readEpisode(const EpisodeInfo &info, Reader &read)
{
    read(info.isNull());
    read(info.title());
    read(info.subtitle());
    read(info.summary());
    readOptional(info.explicitContent(), read);
    readOptional(info.episode(), read);
    readOptional(info.season(), read);
    read(info.episodeType());
    read(info.image()->url());
    read(info.block());
    for (const PodcastTranscript &transcript : constList(info.transcripts())) {
        read(transcript.url());
        read(transcript.type());
        read(transcript.language());
        read(transcript.rel());
    }
    const PodcastChapters chapters = info.chapters();
    read(chapters.isNull());
    read(chapters.url());
    read(chapters.type());
    for (const PodcastSoundbite &soundbite : constList(info.soundbites())) {
        readOptional(soundbite.start(), read);
        readOptional(soundbite.duration(), read);
        read(soundbite.title());
    }
    for (const PodcastPerson &person : constList(info.persons())) {
        read(person.name());
        read(person.role());
        read(person.group());
        read(person.href());
        read(person.image()->url());
    }
    if constexpr (depth == ReadDepth::Everything)
        read(info.debugInfo());
}

template<ReadDepth depth, class Reader>
void readMedia(const MediaContent &object, Reader &read)
{
    read(object.url());
    read(object.type());
    read(object.medium());
    readOptional(object.fileSize(), read);
    readOptional(object.duration(), read);
    readOptional(object.width(), read);
    readOptional(object.height(), read);
    read(object.language());
    read(object.isDefault());
    read(object.title());
    read(object.description());
    for (const MediaThumbnail &thumbnail : constList(object.thumbnails())) {
        read(thumbnail.url());
        readOptional(thumbnail.width(), read);
        readOptional(thumbnail.height(), read);
    }
    read(object.player());
    if constexpr (depth == ReadDepth::Everything)
        read(object.debugInfo());
}

template<ReadDepth depth, class Reader>
void readItem(const ItemPtr &item, Reader &read)
{
    read(!item->specificItem().isNull());
    if constexpr (depth == ReadDepth::Everything) {
        if (const SpecificItemPtr specific = item->specificItem()) {
            SpecificItemVisitor visitor;
            read(specific->accept(&visitor));
        }
    }
    read(item->title());
    read(item->link());
    read(item->description());
    read(item->content());
    read(item->datePublished());
    read(item->dateUpdated());
    read(item->id());
    for (const PersonPtr &person : item->authors())
        readPerson<depth>(person, read);
    read(item->language());
    for (const EnclosurePtr &enclosure : item->enclosures())
        readEnclosure<depth>(enclosure, read);
    for (const CategoryPtr &category : item->categories())
        readCategory<depth>(category, read);
    read(item->commentsCount());
    read(item->commentsLink());
    read(item->commentsFeed());
    read(item->commentPostUri());
    read.extensions(item->extensionElements());
    readEpisode<depth>(item->episode(), read);
    for (const MediaContent &object : constList(item->media()))
        readMedia<depth>(object, read);
    readImage<depth>(item->image(), read);
    if constexpr (depth == ReadDepth::Everything)
        read(item->debugInfo());
}

} // namespace ReadAllDetail

// Hands every value to read, which takes a QString or a qint64 as a call
// (bools and counts arrive as numbers) and the extension elements through
// read.extensions(const QMultiMap<QString, QDomElement> &). Returns the number
// of items, or -1 for a null feed.
template<ReadDepth depth, class Reader>
int readAll(const FeedPtr &feed, Reader &read)
{
    using namespace ReadAllDetail;
    if (!feed)
        return -1;
    read(!feed->specificDocument().isNull());
    if constexpr (depth == ReadDepth::Everything) {
        if (const SpecificDocumentPtr document = feed->specificDocument()) {
            DocumentVisitor visitor;
            read(document->accept(&visitor));
            read(document->isValid());
            read(document->debugInfo());
        }
    }
    read(feed->title());
    read(feed->link());
    read(feed->description());
    readImage<depth>(feed->image(), read);
    readImage<depth>(feed->icon(), read);
    for (const PersonPtr &person : feed->authors())
        readPerson<depth>(person, read);
    read(feed->language());
    read(feed->copyright());
    for (const CategoryPtr &category : feed->categories())
        readCategory<depth>(category, read);
    read.extensions(feed->extensionElements());
    readPodcast<depth>(feed->podcast(), read);
    const QList<ItemPtr> items = feed->items();
    for (const ItemPtr &item : items)
        readItem<depth>(item, read);
    if constexpr (depth == ReadDepth::Everything)
        read(feed->debugInfo());
    return items.size();
}

// Every text readAll() sees, one per line, so a test can look for something
// that must never come out.
inline QString readEverything(const FeedPtr &feed)
{
    struct Texts {
        QStringList lines;
        void operator()(const QString &text) { lines << text; }
        void operator()(qint64 value) { lines << QString::number(value); }
        void extensions(const QMultiMap<QString, QDomElement> &elements)
        {
            for (auto it = elements.cbegin(); it != elements.cend(); ++it)
                lines << it.key() << it.value().text();
        }
    } texts;
    if (readAll<ReadDepth::Everything>(feed, texts) < 0)
        return QString();
    return texts.lines.join(QLatin1Char('\n'));
}

} // namespace TestSupport
} // namespace Rivora

#endif

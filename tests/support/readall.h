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
#include "feed.h"
#include "image.h"
#include "item.h"
#include "person.h"
#include "specificdocument.h"
#include "specificitem.h"
#include "specificitemvisitor.h"

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QStringList>

namespace Rivora {
namespace TestSupport {

// Accessors: what a reader of the feed would call, as the benchmark measures.
// Everything: those plus what only a checker wants (the dumps, the visitors,
// each person compared with itself).
enum class ReadDepth { Accessors, Everything };

namespace ReadAllDetail {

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

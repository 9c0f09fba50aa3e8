#include "fuzzsupport.h"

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

#include <QByteArray>
#include <QCoreApplication>

#include <cstdlib>

namespace Rivora {
namespace Fuzz {

namespace {

// Keeps the compiler from dropping reads whose results nobody uses.
volatile size_t sink = 0;

void consume(const QString &text)
{
    sink = sink + static_cast<size_t>(text.size()) + (text.isNull() ? 1 : 0);
}

void consume(qint64 value)
{
    sink = sink + static_cast<size_t>(value);
}

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        fprintf(stderr, "qFatal: %s\n", qPrintable(message));
        abort();
    }
}

void readPerson(const PersonPtr &person)
{
    consume(person->isNull());
    consume(person->name());
    consume(person->uri());
    consume(person->email());
    consume(person->debugInfo());
    consume(*person == *person);
}

void readCategory(const CategoryPtr &category)
{
    consume(category->isNull());
    consume(category->term());
    consume(category->scheme());
    consume(category->label());
    consume(category->debugInfo());
}

void readImage(const ImagePtr &image)
{
    consume(image->isNull());
    consume(image->url());
    consume(image->title());
    consume(image->link());
    consume(image->description());
    consume(image->width());
    consume(image->height());
    consume(image->debugInfo());
}

void readEnclosure(const EnclosurePtr &enclosure)
{
    consume(enclosure->isNull());
    consume(enclosure->url());
    consume(enclosure->title());
    consume(enclosure->type());
    consume(enclosure->length());
    consume(enclosure->duration());
    consume(enclosure->debugInfo());
}

void readExtensions(const QMultiMap<QString, QDomElement> &elements)
{
    for (auto it = elements.cbegin(); it != elements.cend(); ++it) {
        consume(it.key());
        consume(it.value().tagName());
    }
}

void readItem(const ItemPtr &item)
{
    if (const SpecificItemPtr specific = item->specificItem()) {
        SpecificItemVisitor visitor;
        consume(specific->accept(&visitor));
    }
    consume(item->title());
    consume(item->link());
    consume(item->description());
    consume(item->content());
    consume(item->datePublished());
    consume(item->dateUpdated());
    consume(item->id());
    for (const PersonPtr &person : item->authors())
        readPerson(person);
    consume(item->language());
    for (const EnclosurePtr &enclosure : item->enclosures())
        readEnclosure(enclosure);
    for (const CategoryPtr &category : item->categories())
        readCategory(category);
    consume(item->commentsCount());
    consume(item->commentsLink());
    consume(item->commentsFeed());
    consume(item->commentPostUri());
    readExtensions(item->extensionElements());
    consume(item->debugInfo());
}

} // namespace

void initialize(int *argc, char ***argv)
{
    qInstallMessageHandler(quietHandler);
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    (void)app;
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size));
}

void readFeed(const FeedPtr &feed)
{
    if (!feed)
        return;
    const SpecificDocumentPtr document = feed->specificDocument();
    if (document) {
        DocumentVisitor visitor;
        consume(document->accept(&visitor));
        consume(document->isValid());
        consume(document->debugInfo());
    }
    for (const ItemPtr &item : feed->items())
        readItem(item);
    for (const CategoryPtr &category : feed->categories())
        readCategory(category);
    consume(feed->title());
    consume(feed->link());
    consume(feed->description());
    readImage(feed->image());
    readImage(feed->icon());
    for (const PersonPtr &person : feed->authors())
        readPerson(person);
    consume(feed->language());
    consume(feed->copyright());
    readExtensions(feed->extensionElements());
    consume(feed->debugInfo());
}

} // namespace Fuzz
} // namespace Rivora

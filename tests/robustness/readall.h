/*
 * Flattens a parsed feed into one string, so that whole feeds can be compared with == or searched
 * for a text. Small local functions append the parts that feed and items share, such as persons,
 * categories and extension elements. The main body calls them in a fixed order: the feed's own
 * values, then its items, then the dump of the feed. That order is part of the result, so a change
 * to it changes each string built here.
 */
#ifndef RIVORA_TESTS_ROBUSTNESS_READALL_H
#define RIVORA_TESTS_ROBUSTNESS_READALL_H

#include "category.h"
#include "enclosure.h"
#include "feed.h"
#include "image.h"
#include "item.h"
#include "person.h"
#include "specificdocument.h"

#include <QString>
#include <QStringList>

namespace Rivora {
namespace TestSupport {

// Reads every neutral accessor of a feed and of everything it hands out, both
// dumps included, and returns all the texts it saw, one per line, so a test
// can look for something that must never come out.
inline QString readEverything(const FeedPtr &feed)
{
    if (!feed)
        return QString();
    QStringList texts;
    // Flags are written as 0 or 1. Comparing a person with itself runs operator== and records the
    // answer; nothing here checks that it is 1.
    auto person = [&texts](const PersonPtr &p) {
        texts << QString::number(p->isNull()) << p->name() << p->uri() << p->email() << p->debugInfo()
              << QString::number(*p == *p);
    };
    auto category = [&texts](const CategoryPtr &c) {
        texts << QString::number(c->isNull()) << c->term() << c->scheme() << c->label() << c->debugInfo();
    };
    auto image = [&texts](const ImagePtr &i) {
        texts << QString::number(i->isNull()) << i->url() << i->title() << i->link() << i->description()
              << QString::number(i->width()) << QString::number(i->height()) << i->debugInfo();
    };
    // An iterator is used because a range-based loop over the map would give values without their
    // keys. text() joins the text of all nested nodes.
    auto extensions = [&texts](const QMultiMap<QString, QDomElement> &elements) {
        for (auto it = elements.cbegin(); it != elements.cend(); ++it)
            texts << it.key() << it.value().text();
    };

    if (const SpecificDocumentPtr document = feed->specificDocument())
        texts << QString::number(document->isValid()) << document->debugInfo();
    texts << feed->title() << feed->link() << feed->description() << feed->language() << feed->copyright();
    image(feed->image());
    image(feed->icon());
    for (const PersonPtr &p : feed->authors())
        person(p);
    for (const CategoryPtr &c : feed->categories())
        category(c);
    extensions(feed->extensionElements());
    for (const ItemPtr &item : feed->items()) {
        texts << QString::number(!item->specificItem()) << item->title() << item->link() << item->description()
              << item->content() << QString::number(item->datePublished()) << QString::number(item->dateUpdated())
              << item->id() << item->language() << QString::number(item->commentsCount()) << item->commentsLink()
              << item->commentsFeed() << item->commentPostUri();
        for (const PersonPtr &p : item->authors())
            person(p);
        for (const CategoryPtr &c : item->categories())
            category(c);
        for (const EnclosurePtr &e : item->enclosures()) {
            texts << QString::number(e->isNull()) << e->url() << e->title() << e->type() << QString::number(e->length())
                  << QString::number(e->duration()) << e->debugInfo();
        }
        extensions(item->extensionElements());
        texts << item->debugInfo();
    }
    texts << feed->debugInfo();
    // Values may hold line breaks themselves, so the result cannot be split back into single
    // values.
    return texts.join(QLatin1Char('\n'));
}

} // namespace TestSupport
} // namespace Rivora

#endif

#ifndef RIVORA_ITEM_H
#define RIVORA_ITEM_H

#include "episodeinfo.h"
#include "global.h"
#include "mediacontent.h"

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>

namespace Rivora {

// An item (entry) of a feed, whatever format it came in.
class RIVORA_EXPORT Item
{
public:
    virtual ~Item();

    virtual SpecificItemPtr specificItem() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;
    virtual QString content() const = 0;
    virtual uint datePublished() const = 0;
    virtual uint dateUpdated() const = 0;
    virtual QString id() const = 0;
    virtual QList<PersonPtr> authors() const = 0;
    virtual QString language() const = 0;
    virtual QList<EnclosurePtr> enclosures() const = 0;
    virtual QList<CategoryPtr> categories() const = 0;

    // -1 when the format gives no count.
    virtual int commentsCount() const = 0;
    virtual QString commentsLink() const = 0;
    virtual QString commentsFeed() const = 0;
    virtual QString commentPostUri() const = 0;

    // Unhandled child elements keyed by namespace URI + local name.
    virtual QMultiMap<QString, QDomElement> extensionElements() const = 0;

    virtual QString debugInfo() const;

    // The episode as podcast apps present it; null when the item carries
    // none of its elements. The item's dump leaves out this and what
    // follows.
    virtual EpisodeInfo episode() const;

    // The item's media objects, in document order; empty when it has none.
    virtual QList<MediaContent> media() const;

    // The picture a reader shows beside the item: the episode image, else
    // the first media thumbnail. Never a null pointer; its isNull() tells
    // whether there is one.
    virtual ImagePtr image() const;
};

} // namespace Rivora

#endif

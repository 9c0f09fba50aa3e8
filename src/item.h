#ifndef RIVORA_ITEM_H
#define RIVORA_ITEM_H

#include "global.h"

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
};

} // namespace Rivora

#endif

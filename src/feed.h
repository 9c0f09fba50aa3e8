#ifndef RIVORA_FEED_H
#define RIVORA_FEED_H

#include "global.h"
#include "podcastinfo.h"

#include <QDomElement>
#include <QList>
#include <QMultiMap>
#include <QString>

namespace Rivora {

// A feed, whatever format it came in. Strings the format does not give are
// null; image() and icon() are never null pointers. A feed and everything it
// hands out belong to one thread at a time; other feeds may be read on other
// threads meanwhile.
class RIVORA_EXPORT Feed
{
public:
    virtual ~Feed();

    virtual SpecificDocumentPtr specificDocument() const = 0;
    virtual QList<ItemPtr> items() const = 0;
    virtual QList<CategoryPtr> categories() const = 0;
    virtual QString title() const = 0;
    virtual QString link() const = 0;
    virtual QString description() const = 0;
    virtual ImagePtr image() const = 0;
    virtual ImagePtr icon() const = 0;
    virtual QList<PersonPtr> authors() const = 0;
    virtual QString language() const = 0;
    virtual QString copyright() const = 0;

    // Unhandled child elements keyed by namespace URI + local name.
    virtual QMultiMap<QString, QDomElement> extensionElements() const = 0;

    virtual QString debugInfo() const;

    // The show as podcast apps present it; null when the feed carries none
    // of its elements. The feed's dump leaves it out.
    virtual PodcastInfo podcast() const;
};

} // namespace Rivora

Q_DECLARE_METATYPE(Rivora::FeedPtr)

#endif

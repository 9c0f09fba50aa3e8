#ifndef RIVORA_RDF_ITEM_H
#define RIVORA_RDF_ITEM_H

#include "../specificitem.h"
#include "document.h"
#include "resourcewrapper.h"

#include <QString>

namespace Rivora {
namespace RDF {

class DublinCore;

// An RSS 1.0 item. With the document it came from, title() and
// description() are normalised by that document's markup guess.
class RIVORA_EXPORT Item : public ResourceWrapper, public SpecificItem
{
public:
    // The null item, without a document.
    Item();
    Item(ResourcePtr resource, DocumentPtr document);
    Item(const Item &other);
    ~Item() override;
    Item &operator=(const Item &other);

    bool operator==(const Item &other) const;

    bool accept(SpecificItemVisitor *visitor) override;

    QString title() const;
    // rss:title as the feed gives it.
    QString originalTitle() const;
    QString description() const;
    QString originalDescription() const;
    QString link() const;
    // content:encoded, unchanged.
    QString encodedContent() const;
    DublinCore dc() const;

    QString debugInfo() const;

private:
    class ItemPrivate;
    QSharedPointer<ItemPrivate> d;
};

} // namespace RDF
} // namespace Rivora

#endif

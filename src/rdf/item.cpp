#include "item.h"

#include "../specificitemvisitor.h"
#include "../tools.h"
#include "contentvocab.h"
#include "dublincore.h"
#include "propertytext_p.h"
#include "property.h"
#include "resource.h"
#include "rssvocab.h"
#include "statement.h"
#include "../dump_p.h"

namespace Rivora {
namespace RDF {

class Item::ItemPrivate
{
public:
    DocumentPtr document;
};

Item::Item()
    : d(new ItemPrivate)
{
}

Item::Item(ResourcePtr resource, DocumentPtr document)
    : ResourceWrapper(resource)
    , d(new ItemPrivate)
{
    d->document = document;
}

Item::Item(const Item &other)
    : ResourceWrapper(other)
    , SpecificItem(other)
    , d(new ItemPrivate(*other.d))
{
}

Item::~Item() = default;

Item &Item::operator=(const Item &other)
{
    // Each constructor makes a private object, so both sides can be dereferenced, and assigning an
    // item to itself changes nothing.
    ResourceWrapper::operator=(other);
    *d = *other.d;
    return *this;
}

bool Item::operator==(const Item &other) const
{
    // The document takes no part: items that differ only in it compare equal.
    return ResourceWrapper::operator==(other);
}

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitRDFItem(this);
}

QString Item::title() const
{
    // Without a document there is no markup guess to go by, so the text is returned unprocessed.
    if (!d->document)
        return originalTitle();
    bool containsMarkup = false;
    d->document->getItemTitleFormatInfo(&containsMarkup);
    return normalize(originalTitle(), false, containsMarkup);
}

QString Item::originalTitle() const
{
    return propertyText(resource(), RSSVocab::self()->title());
}

QString Item::description() const
{
    if (!d->document)
        return originalDescription();
    bool containsMarkup = false;
    d->document->getItemDescriptionFormatInfo(&containsMarkup);
    return normalize(originalDescription(), false, containsMarkup);
}

QString Item::originalDescription() const
{
    return propertyText(resource(), RSSVocab::self()->description());
}

QString Item::link() const
{
    return propertyText(resource(), RSSVocab::self()->link()).trimmed();
}

QString Item::encodedContent() const
{
    return propertyText(resource(), ContentVocab::self()->encoded());
}

DublinCore Item::dc() const
{
    return DublinCore(resource());
}

QString Item::debugInfo() const
{
    QString info = QStringLiteral("### Item: ###################\n");
    appendDumpField(info, "title: #", title());
    appendDumpField(info, "link: #", link());
    appendDumpField(info, "description: #", description());
    appendDumpField(info, "content:encoded: #", encodedContent());
    // The wrapper reads the same resource, so the item's Dublin Core fields land inside its own
    // block.
    info += dc().debugInfo();
    info += QLatin1String("### Item end ################\n");
    return info;
}

} // namespace RDF
} // namespace Rivora

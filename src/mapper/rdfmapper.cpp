/*
 * Presents a parsed RDF document through the neutral feed interfaces. The mapper casts the
 * document and wraps it in a feed adapter, which makes one item adapter per item resource. Titles,
 * links and descriptions come straight from the RDF model, while persons, language, rights and
 * dates come from its Dublin Core view. Comment fields are looked up on the item's resource by
 * property URI. Each item keeps its Dublin Core view after the first use, whereas the feed asks
 * its document for one on every call.
 */
#include "rdfmapper_p.h"

#include "../category.h"
#include "../constants.h"
#include "../enclosure.h"
#include "../person.h"
#include "../tools.h"
#include "../tools_p.h"
#include "../rdf/dublincore.h"
#include "../rdf/propertytext_p.h"
#include "../rdf/property.h"
#include "../rdf/resource.h"
#include "../rdf/statement.h"

namespace Rivora {

namespace {

// Creators first, then contributors; strings that give no person are dropped.
QList<PersonPtr> personsOf(const RDF::DublinCore &dc)
{
    // Nothing here removes duplicates: a name listed as both creator and contributor gives two
    // persons.
    QList<PersonPtr> result;
    const QStringList names = dc.creators() + dc.contributors();
    for (const QString &name : names) {
        const PersonPtr person = personFromString(name);
        // The pointer is used unchecked, so personFromString has to return an object even for a
        // string without a person, and mark it null.
        if (!person->isNull())
            result.append(person);
    }
    return result;
}

// A property built on the spot matches the document's by URI.
QString itemText(const RDF::Item &item, const QString &uri)
{
    return RDF::propertyText(item.resource(), RDF::Property(uri));
}

} // namespace

FeedPtr RDFMapper::map(SpecificDocumentPtr document) const
{
    const RDF::DocumentPtr rdf = document.dynamicCast<RDF::Document>();
    // Null for a null pointer and for any document of another type.
    if (!rdf)
        return FeedPtr();
    return FeedPtr(new FeedRDFImpl(rdf));
}

FeedRDFImpl::FeedRDFImpl(RDF::DocumentPtr document)
    : m_doc(document)
{
}

SpecificDocumentPtr FeedRDFImpl::specificDocument() const
{
    return m_doc;
}

QList<ItemPtr> FeedRDFImpl::items() const
{
    // What m_doc->items() makes, each item built once in place.
    QList<ItemPtr> result;
    // The resources give the order and number of the resulting items.
    const QList<RDF::ResourcePtr> resources = m_doc->itemResources();
    // One copy of the document is made before the loop and shared by all the items, so they work
    // on it rather than on m_doc. Inside the loop it would be copied once per resource.
    const RDF::DocumentPtr document(new RDF::Document(*m_doc));
    result.reserve(resources.size());
    for (const RDF::ResourcePtr &resource : resources)
        result.append(ItemPtr(new ItemRDFImpl(resource, document)));
    return result;
}

QList<CategoryPtr> FeedRDFImpl::categories() const
{
    return QList<CategoryPtr>();
}

QString FeedRDFImpl::title() const
{
    return m_doc->title();
}

QString FeedRDFImpl::link() const
{
    return m_doc->link();
}

QString FeedRDFImpl::description() const
{
    return m_doc->description();
}

// The pointer is always set; a feed without an image is told by isNull() on the image itself.
ImagePtr FeedRDFImpl::image() const
{
    return ImagePtr(new ImageRDFImpl(m_doc->image()));
}

ImagePtr FeedRDFImpl::icon() const
{
    // A default image fills the slot, so callers can use the pointer without a check.
    return ImagePtr(new ImageRDFImpl(RDF::Image()));
}

QList<PersonPtr> FeedRDFImpl::authors() const
{
    return personsOf(m_doc->dc());
}

QString FeedRDFImpl::language() const
{
    return m_doc->dc().language();
}

QString FeedRDFImpl::copyright() const
{
    return m_doc->dc().rights();
}

QMultiMap<QString, QDomElement> FeedRDFImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

ItemRDFImpl::ItemRDFImpl(const RDF::Item &item)
    : m_item(item)
{
}

ItemRDFImpl::ItemRDFImpl(const RDF::ResourcePtr &resource, const RDF::DocumentPtr &document)
    : m_item(resource, document)
{
}

// The view is built once and never replaced, so the reference stays valid as long as the item
// does. No lock guards the first call, so threads sharing an item have to coordinate it
// themselves.
const RDF::DublinCore &ItemRDFImpl::dc() const
{
    if (!m_dc)
        m_dc.reset(new RDF::DublinCore(m_item.dc()));
    return *m_dc;
}

SpecificItemPtr ItemRDFImpl::specificItem() const
{
    return SpecificItemPtr(new RDF::Item(m_item));
}

QString ItemRDFImpl::title() const
{
    return m_item.title();
}

QString ItemRDFImpl::link() const
{
    return m_item.link();
}

QString ItemRDFImpl::description() const
{
    return m_item.description();
}

QString ItemRDFImpl::content() const
{
    return m_item.encodedContent();
}

// Dublin Core gives a single date here, so this and dateUpdated() always agree.
uint ItemRDFImpl::datePublished() const
{
    return dc().date();
}

uint ItemRDFImpl::dateUpdated() const
{
    return dc().date();
}

QString ItemRDFImpl::id() const
{
    // Only a named resource has a URI of its own to serve as the id. An anonymous one falls back
    // to a hash taken from this adapter, so hashItemId must not call id() in turn.
    if (!m_item.resource()->isAnon())
        return m_item.resource()->uri();
    return hashItemId(*this);
}

QList<PersonPtr> ItemRDFImpl::authors() const
{
    return personsOf(dc());
}

QString ItemRDFImpl::language() const
{
    return dc().language();
}

QList<EnclosurePtr> ItemRDFImpl::enclosures() const
{
    return QList<EnclosurePtr>();
}

QList<CategoryPtr> ItemRDFImpl::categories() const
{
    return QList<CategoryPtr>();
}

int ItemRDFImpl::commentsCount() const
{
    // The URI is put together on the first call and kept for all items.
    static const QString uri = slashNamespace() + QLatin1String("comments");
    const QString text = itemText(m_item, uri);
    bool ok = false;
    const int count = text.toInt(&ok, 10);
    // The text has to be a whole decimal number. "12" gives 12 and "0" gives 0, while a missing
    // property or "many" gives -1, so no comments and no known count stay distinct.
    return ok ? count : -1;
}

QString ItemRDFImpl::commentsLink() const
{
    return QString();
}

QString ItemRDFImpl::commentsFeed() const
{
    // The property is matched by its full URI, so the case of the last part matters.
    static const QString uri = commentApiNamespace() + QLatin1String("commentRss");
    return itemText(m_item, uri);
}

QString ItemRDFImpl::commentPostUri() const
{
    static const QString uri = commentApiNamespace() + QLatin1String("comment");
    return itemText(m_item, uri);
}

QMultiMap<QString, QDomElement> ItemRDFImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

ImageRDFImpl::ImageRDFImpl(const RDF::Image &image)
    : m_image(image)
{
}

bool ImageRDFImpl::isNull() const
{
    return m_image.isNull();
}

QString ImageRDFImpl::url() const
{
    return m_image.url();
}

QString ImageRDFImpl::title() const
{
    return m_image.title();
}

QString ImageRDFImpl::link() const
{
    return m_image.link();
}

QString ImageRDFImpl::description() const
{
    return QString();
}

// RSS 1.0 images carry a title, a URL and a link but no size; 0 stands for unknown.
int ImageRDFImpl::width() const
{
    return 0;
}

int ImageRDFImpl::height() const
{
    return 0;
}

} // namespace Rivora

/*
 * Declares the mapper and adapters that show an RDF document as a neutral feed. The mapper makes
 * the feed, the feed makes its items and images, and each adapter holds its model object and
 * answers calls from it. Only the item adapter keeps derived state, its Dublin Core view.
 */
#ifndef RIVORA_MAPPER_RDFMAPPER_P_H
#define RIVORA_MAPPER_RDFMAPPER_P_H

#include "../feed.h"
#include "../image.h"
#include "../item.h"
#include "../mapper.h"
#include "../rdf/document.h"
#include "../rdf/dublincore.h"
#include "../rdf/image.h"
#include "../rdf/item.h"

#include <memory>

namespace Rivora {

// Wraps an RDF::Document in a FeedRDFImpl; other documents give a null
// pointer.
class RDFMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

class FeedRDFImpl : public Feed
{
public:
    // The document must not be null, since the getters use it unchecked; RDFMapper::map() tests it
    // first.
    explicit FeedRDFImpl(RDF::DocumentPtr document);

    SpecificDocumentPtr specificDocument() const override;
    QList<ItemPtr> items() const override;
    QList<CategoryPtr> categories() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    ImagePtr image() const override;
    ImagePtr icon() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QString copyright() const override;
    QMultiMap<QString, QDomElement> extensionElements() const override;

private:
    // Shared with the caller that mapped it, and returned as it is by specificDocument().
    RDF::DocumentPtr m_doc;
};

class ItemRDFImpl : public Item
{
public:
    // Wraps an item that already exists by copying it.
    explicit ItemRDFImpl(const RDF::Item &item);
    // Builds the model item in place from its resource, which saves FeedRDFImpl::items() a
    // temporary item and its copy. The document is the copy shared by all items of that call.
    ItemRDFImpl(const RDF::ResourcePtr &resource, const RDF::DocumentPtr &document);

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    uint datePublished() const override;
    uint dateUpdated() const override;
    QString id() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QList<EnclosurePtr> enclosures() const override;
    QList<CategoryPtr> categories() const override;
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> extensionElements() const override;

private:
    // The item's Dublin Core view, made on first use: four fields read it.
    const RDF::DublinCore &dc() const;

    RDF::Item m_item;
    // Null until dc() is first called; mutable because const getters fill it. The unique pointer
    // also makes the adapter impossible to copy, so it is passed around through ItemPtr.
    mutable std::unique_ptr<RDF::DublinCore> m_dc;
};

class ImageRDFImpl : public Image
{
public:
    // Accepts a null image too: icon() passes a default one.
    explicit ImageRDFImpl(const RDF::Image &image);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    int width() const override;
    int height() const override;

private:
    RDF::Image m_image;
};

} // namespace Rivora

#endif

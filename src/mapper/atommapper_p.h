/*
 * Declares the adapters that present Atom documents through the neutral Feed, Item, Category and
 * Enclosure interfaces. A feed wrapper shares ownership of its document, while item, category and
 * enclosure wrappers hold their Atom object by value and keep no pointer back to the wrapper that
 * made them. The wrappers have no setters: what they hold is fixed at construction.
 */
#ifndef RIVORA_MAPPER_ATOMMAPPER_P_H
#define RIVORA_MAPPER_ATOMMAPPER_P_H

#include "../atom/category.h"
#include "../atom/entry.h"
#include "../atom/link.h"
#include "../category.h"
#include "../enclosure.h"
#include "../feed.h"
#include "../image.h"
#include "../item.h"
#include "../mapper.h"

namespace Rivora {

namespace Atom {
// Declarations are enough for the two document types, which are held through shared pointers;
// Entry, Category and Link are members by value and need their full headers.
class EntryDocument;
class FeedDocument;
} // namespace Atom

// Wraps Atom feed and entry documents in the neutral model; any other
// kind of document gives a null pointer.
class AtomMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

// A Feed over an Atom feed document, or over an entry document, which reads
// as a feed with that one item and nothing else.
class FeedAtomImpl : public Feed
{
public:
    // The document must not be null: with both typed pointers null, items() would dereference
    // m_feed.
    FeedAtomImpl(const QSharedPointer<Atom::FeedDocument> &document);
    FeedAtomImpl(const QSharedPointer<Atom::EntryDocument> &document);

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
    // The same document as the typed pointer set below, kept under its general type so that
    // specificDocument() needs no case distinction.
    SpecificDocumentPtr m_document;
    // Exactly one of the two is set.
    QSharedPointer<Atom::FeedDocument> m_feed;
    QSharedPointer<Atom::EntryDocument> m_entryDocument;
};

// One Atom entry seen as a neutral item. The dates stand in for each other when one is missing,
// and id() falls back to a hash.
class ItemAtomImpl : public Item
{
public:
    ItemAtomImpl(const Atom::Entry &entry);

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
    QList<MediaContent> media() const override;

private:
    Atom::Entry m_entry;
};

class CategoryAtomImpl : public Category
{
public:
    CategoryAtomImpl(const Atom::Category &category);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    Atom::Category m_category;
};

// An enclosure over a single Atom link; ItemAtomImpl::enclosures() makes them only from links
// whose rel is "enclosure", but the class itself does not check that.
class EnclosureAtomImpl : public Enclosure
{
public:
    EnclosureAtomImpl(const Atom::Link &link);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    int length() const override;
    uint duration() const override;

private:
    Atom::Link m_link;
};

} // namespace Rivora

#endif

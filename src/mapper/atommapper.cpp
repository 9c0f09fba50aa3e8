/*
 * Presents parsed Atom documents through the neutral feed, item, category and enclosure
 * interfaces. The mapper picks the constructor by the document's dynamic type: a feed wrapper
 * stands on a feed document or on a lone entry document, which then shows as a feed of one item.
 * The wrappers keep the Atom objects and read them again on each call, so two calls of items()
 * give distinct wrapper objects.
 */
#include "atommapper_p.h"

#include "../atom/entrydocument.h"
#include "../atom/feeddocument.h"
#include "../atom/person.h"
#include "../constants.h"
#include "../elementnames_p.h"
#include "../imageimpl_p.h"
#include "../personimpl.h"
#include "../tools_p.h"

#include <limits>

namespace Rivora {

namespace {

// The first match in list order wins, whatever its type or language, and the comparison is
// case-sensitive. Null when no link matches.
QString alternateHref(const QList<Atom::Link> &links)
{
    for (const Atom::Link &link : links) {
        if (link.rel() == QLatin1String("alternate"))
            return link.href();
    }
    return QString();
}

// Appends to out instead of returning a list, so that callers can join authors and contributors.
// Nothing is filtered or merged: a person listed in both roles appears twice.
void appendPersons(QList<PersonPtr> &out, const QList<Atom::Person> &persons)
{
    for (const Atom::Person &person : persons)
        out.append(PersonPtr(new PersonImpl(person.name(), person.uri(), person.email())));
}

QList<CategoryPtr> wrapCategories(const QList<Atom::Category> &categories)
{
    QList<CategoryPtr> list;
    for (const Atom::Category &category : categories)
        list.append(CategoryPtr(new CategoryAtomImpl(category)));
    return list;
}

} // namespace

// A null document fails both casts and gives a null feed, as does a document of another format.
FeedPtr AtomMapper::map(SpecificDocumentPtr document) const
{
    if (const auto feed = qSharedPointerDynamicCast<Atom::FeedDocument>(document))
        return FeedPtr(new FeedAtomImpl(feed));
    if (const auto entryDocument = qSharedPointerDynamicCast<Atom::EntryDocument>(document))
        return FeedPtr(new FeedAtomImpl(entryDocument));
    return FeedPtr();
}

FeedAtomImpl::FeedAtomImpl(const QSharedPointer<Atom::FeedDocument> &document)
    : m_document(document)
    , m_feed(document)
{
}

// m_feed stays null here, so the feed-level accessors test it before use and return empty values
// for a lone entry.
FeedAtomImpl::FeedAtomImpl(const QSharedPointer<Atom::EntryDocument> &document)
    : m_document(document)
    , m_entryDocument(document)
{
}

SpecificDocumentPtr FeedAtomImpl::specificDocument() const
{
    return m_document;
}

QList<ItemPtr> FeedAtomImpl::items() const
{
    QList<ItemPtr> list;
    // Must return before the loop below: with an entry document there is no m_feed to dereference.
    if (m_entryDocument) {
        list.append(ItemPtr(new ItemAtomImpl(m_entryDocument->entry())));
        return list;
    }
    for (const Atom::Entry &entry : m_feed->entries())
        list.append(ItemPtr(new ItemAtomImpl(entry)));
    return list;
}

QList<CategoryPtr> FeedAtomImpl::categories() const
{
    if (!m_feed)
        return QList<CategoryPtr>();
    return wrapCategories(m_feed->categories());
}

QString FeedAtomImpl::title() const
{
    return m_feed ? m_feed->title() : QString();
}

QString FeedAtomImpl::link() const
{
    return m_feed ? alternateHref(m_feed->links()) : QString();
}

QString FeedAtomImpl::description() const
{
    return m_feed ? m_feed->subtitle() : QString();
}

ImagePtr FeedAtomImpl::image() const
{
    // The returned pointer is never null, even without a logo; the image is then built from a null
    // string.
    return ImagePtr(new ImageImpl(m_feed ? m_feed->logo() : QString()));
}

ImagePtr FeedAtomImpl::icon() const
{
    return ImagePtr(new ImageImpl(m_feed ? m_feed->icon() : QString()));
}

QList<PersonPtr> FeedAtomImpl::authors() const
{
    QList<PersonPtr> list;
    if (m_feed) {
        // Authors come before contributors; the neutral list does not record which role a person
        // had.
        appendPersons(list, m_feed->authors());
        appendPersons(list, m_feed->contributors());
    }
    return list;
}

QString FeedAtomImpl::language() const
{
    return m_feed ? m_feed->xmlLang() : QString();
}

QString FeedAtomImpl::copyright() const
{
    return m_feed ? m_feed->rights() : QString();
}

QMultiMap<QString, QDomElement> FeedAtomImpl::extensionElements() const
{
    if (!m_feed)
        return QMultiMap<QString, QDomElement>();
    return keyedByExpandedName(m_feed->unhandledElements());
}

ItemAtomImpl::ItemAtomImpl(const Atom::Entry &entry)
    : m_entry(entry)
{
}

SpecificItemPtr ItemAtomImpl::specificItem() const
{
    // The caller gets its own copy of the entry, which may outlive this wrapper.
    return SpecificItemPtr(new Atom::Entry(m_entry));
}

QString ItemAtomImpl::title() const
{
    return m_entry.title();
}

QString ItemAtomImpl::link() const
{
    return alternateHref(m_entry.links());
}

QString ItemAtomImpl::description() const
{
    return m_entry.summary();
}

QString ItemAtomImpl::content() const
{
    const Atom::Content entryContent = m_entry.content();
    if (entryContent.isNull())
        return QString();
    return entryContent.asString();
}

uint ItemAtomImpl::datePublished() const
{
    // 0 stands for a missing date. With published 0 and updated 1700000000 the result is
    // 1700000000; with both missing it stays 0. dateUpdated() falls back the other way round.
    const uint published = m_entry.published();
    return published != 0 ? published : m_entry.updated();
}

uint ItemAtomImpl::dateUpdated() const
{
    const uint updated = m_entry.updated();
    return updated != 0 ? updated : m_entry.published();
}

QString ItemAtomImpl::id() const
{
    const QString entryId = m_entry.id();
    if (!entryId.isEmpty())
        return entryId;
    // The hash is made from this very item, so hashItemId() must not ask it for id(): with an
    // empty entry id that would recurse without end.
    return hashItemId(*this);
}

QList<PersonPtr> ItemAtomImpl::authors() const
{
    QList<PersonPtr> list;
    appendPersons(list, m_entry.authors());
    appendPersons(list, m_entry.contributors());
    return list;
}

QString ItemAtomImpl::language() const
{
    return m_entry.xmlLang();
}

QList<EnclosurePtr> ItemAtomImpl::enclosures() const
{
    QList<EnclosurePtr> list;
    for (const Atom::Link &link : m_entry.links()) {
        if (link.rel() == QLatin1String("enclosure"))
            list.append(EnclosurePtr(new EnclosureAtomImpl(link)));
    }
    return list;
}

QList<CategoryPtr> ItemAtomImpl::categories() const
{
    return wrapCategories(m_entry.categories());
}

int ItemAtomImpl::commentsCount() const
{
    // A missing, empty or non-numeric element leaves ok false and gives -1, which keeps an unknown
    // count apart from a real 0: "12" gives 12, "0" gives 0, "many" gives -1.
    const QString text = m_entry.extractElementTextNS(slashNamespace(), QStringLiteral("comments"));
    bool ok = false;
    const int count = text.toInt(&ok, 10);
    return ok ? count : -1;
}

QString ItemAtomImpl::commentsLink() const
{
    return QString();
}

QString ItemAtomImpl::commentsFeed() const
{
    return m_entry.extractElementTextNS(commentApiNamespace(), QStringLiteral("commentRss"));
}

QString ItemAtomImpl::commentPostUri() const
{
    return m_entry.extractElementTextNS(commentApiNamespace(), QStringLiteral("comment"));
}

QMultiMap<QString, QDomElement> ItemAtomImpl::extensionElements() const
{
    return keyedByExpandedName(m_entry.unhandledElements());
}

QList<MediaContent> ItemAtomImpl::media() const
{
    return m_entry.media();
}

CategoryAtomImpl::CategoryAtomImpl(const Atom::Category &category)
    : m_category(category)
{
}

bool CategoryAtomImpl::isNull() const
{
    return m_category.isNull();
}

QString CategoryAtomImpl::term() const
{
    return m_category.term();
}

QString CategoryAtomImpl::scheme() const
{
    return m_category.scheme();
}

QString CategoryAtomImpl::label() const
{
    return m_category.label();
}

EnclosureAtomImpl::EnclosureAtomImpl(const Atom::Link &link)
    : m_link(link)
{
}

bool EnclosureAtomImpl::isNull() const
{
    return m_link.isNull();
}

QString EnclosureAtomImpl::url() const
{
    return m_link.href();
}

QString EnclosureAtomImpl::title() const
{
    return m_link.title();
}

QString EnclosureAtomImpl::type() const
{
    return m_link.type();
}

int EnclosureAtomImpl::length() const
{
    // The neutral length is signed; a size it cannot hold would come out
    // negative, so it reads as unknown instead.
    const uint bytes = m_link.length();
    // Compared as unsigned, before the conversion: 2147483647 passes unchanged, 3000000000 gives
    // 0.
    return bytes > uint(std::numeric_limits<int>::max()) ? 0 : int(bytes);
}

uint EnclosureAtomImpl::duration() const
{
    // Constant 0, since no duration is read from the link.
    return 0;
}

} // namespace Rivora

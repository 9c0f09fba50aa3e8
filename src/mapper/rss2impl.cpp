/*
 * Presents the RSS 0.9x/2.0 model through the neutral feed interfaces. Most getters forward to the
 * wrapped record; the others bridge the two models, by deriving a link, id or update date from
 * another element or by answering null, -1, 0 or an empty list where RSS has nothing to offer.
 * Items, categories, enclosures and images are wrapped anew on each call, so two calls give
 * distinct objects over the same data. An enclosure gets its completed URL and its duration from
 * the item that creates it.
 */
#include "rss2impl_p.h"

#include "../constants.h"
#include "../elementnames_p.h"
#include "../podcastmedia_p.h"
#include "../person.h"
#include "../tools.h"
#include "../tools_p.h"
#include "../url_p.h"

#include <QStringList>

#include <limits>

namespace Rivora {

namespace {

// Shared by feed and items. Order and duplicates are kept, and no categories give an empty list.
QList<CategoryPtr> wrapCategories(const QList<RSS2::Category> &categories)
{
    QList<CategoryPtr> list;
    list.reserve(categories.size());
    for (const RSS2::Category &category : categories)
        list.append(CategoryPtr(new CategoryRSS2Impl(category)));
    return list;
}

int clampedToInt(unsigned int value)
{
    // The record has no upper bound; keep huge values positive.
    const unsigned int maximum = static_cast<unsigned int>(std::numeric_limits<int>::max());
    // A plain cast would turn 4294967295 into -1 on the usual platforms; here it becomes
    // 2147483647, while 640 passes unchanged.
    return static_cast<int>(value > maximum ? maximum : value);
}

} // namespace

uint itunesDurationSeconds(const QString &text)
{
    // The comparison is made in 64 bits, so 4294967296 is seen as too large and gives 0 instead of
    // wrapping round. An unreadable text gives 0 as well, so callers cannot tell it from a real
    // zero.
    const std::optional<qint64> seconds = durationSeconds(text);
    if (!seconds || *seconds > std::numeric_limits<uint>::max())
        return 0;
    return static_cast<uint>(*seconds);
}

// The document must not be null, since the getters dereference it unchecked. The shared pointer
// keeps it alive as long as this feed.
FeedRSS2Impl::FeedRSS2Impl(QSharedPointer<RSS2::Document> document)
    : m_document(document)
{
}

SpecificDocumentPtr FeedRSS2Impl::specificDocument() const
{
    return m_document;
}

QList<ItemPtr> FeedRSS2Impl::items() const
{
    // Fetched once into a const local, so the loop neither asks the document again nor detaches
    // the list. A caller that needs the items repeatedly should keep the returned list, as another
    // call builds new wrappers.
    const QList<RSS2::Item> items = m_document->items();
    QList<ItemPtr> list;
    list.reserve(items.size());
    for (const RSS2::Item &item : items)
        list.append(ItemPtr(new ItemRSS2Impl(item)));
    return list;
}

QList<CategoryPtr> FeedRSS2Impl::categories() const
{
    return wrapCategories(m_document->categories());
}

QString FeedRSS2Impl::title() const
{
    // HTML-ready like the item titles, by the same guess: a channel title
    // "AT&T <News>" must not reach a page as a tag.
    const QString text = m_document->title();
    // A missing title stays null and never reaches normalize(), so callers can still tell it from
    // an empty one.
    if (text.isNull())
        return text;
    bool isCDATA = false;
    bool containsMarkup = false;
    m_document->getItemTitleFormatInfo(&isCDATA, &containsMarkup);
    return normalize(text, isCDATA, containsMarkup);
}

QString FeedRSS2Impl::link() const
{
    return m_document->link();
}

QString FeedRSS2Impl::description() const
{
    return m_document->description();
}

ImagePtr FeedRSS2Impl::image() const
{
    // The pointer itself is never null; whether there is an image is asked of the object, through
    // isNull().
    return ImagePtr(new ImageRSS2Impl(m_document->image()));
}

ImagePtr FeedRSS2Impl::icon() const
{
    // The RSS model has no icon, so a default-constructed image is wrapped and callers still get
    // an object they can query.
    return ImagePtr(new ImageRSS2Impl(RSS2::Image()));
}

QList<PersonPtr> FeedRSS2Impl::authors() const
{
    // managingEditor and webMaster are contacts, not authors.
    return QList<PersonPtr>();
}

QString FeedRSS2Impl::language() const
{
    return m_document->language();
}

QString FeedRSS2Impl::copyright() const
{
    return m_document->copyright();
}

QMultiMap<QString, QDomElement> FeedRSS2Impl::extensionElements() const
{
    return keyedByExpandedName(m_document->unhandledElements());
}

PodcastInfo FeedRSS2Impl::podcast() const
{
    return m_document->podcast();
}

ItemRSS2Impl::ItemRSS2Impl(const RSS2::Item &item)
    : m_item(item)
{
}

SpecificItemPtr ItemRSS2Impl::specificItem() const
{
    // A copy on the heap, owned by the returned pointer, so it may outlive this wrapper.
    return SpecificItemPtr(new RSS2::Item(m_item));
}

QString ItemRSS2Impl::title() const
{
    return m_item.title();
}

QString ItemRSS2Impl::link() const
{
    // An item without a link, or with an empty one, falls back to its guid, but only where the
    // guid is declared a permalink. A guid such as "episode-17" with isPermaLink="false" is just
    // an identifier, and the link is then null.
    const QString itemLink = m_item.link();
    if (!itemLink.isEmpty())
        return itemLink;
    if (m_item.guidIsPermaLink())
        return m_item.guid();
    return QString();
}

QString ItemRSS2Impl::description() const
{
    return m_item.description();
}

QString ItemRSS2Impl::content() const
{
    return m_item.content();
}

uint ItemRSS2Impl::datePublished() const
{
    return m_item.pubDate();
}

uint ItemRSS2Impl::dateUpdated() const
{
    // RSS has no update date of its own, so an Atom "updated" element is looked for, whose dates
    // are in ISO format. Without one the publication date stands in.
    const QString updated = m_item.extractElementTextNS(Atom::atom1Namespace(), QStringLiteral("updated"));
    if (!updated.isEmpty())
        return parseDate(updated, ISODate);
    return datePublished();
}

QString ItemRSS2Impl::id() const
{
    const QString guid = m_item.guid();
    if (!guid.isEmpty())
        return guid;
    // The hash is computed from this adapter itself. hashItemId() must therefore not ask it for
    // id(), which would come back here without end.
    return hashItemId(*this);
}

QList<PersonPtr> ItemRSS2Impl::authors() const
{
    QList<PersonPtr> list;
    // At most one author. A text that yields no person gives an empty list, not a list holding a
    // null person.
    const PersonPtr person = personFromString(m_item.author());
    if (!person->isNull())
        list.append(person);
    return list;
}

QString ItemRSS2Impl::language() const
{
    // The item does not know its feed, so a caller who wants the channel's language must ask the
    // feed.
    return QString();
}

QList<EnclosurePtr> ItemRSS2Impl::enclosures() const
{
    const QList<RSS2::Enclosure> enclosures = m_item.enclosures();
    // Read once: per enclosure it would scan all the item's children again
    // for each of them.
    const uint duration =
        itunesDurationSeconds(m_item.extractElementTextNS(itunesNamespace(), QStringLiteral("duration")));
    QList<EnclosurePtr> list;
    list.reserve(enclosures.size());
    for (const RSS2::Enclosure &enclosure : enclosures) {
        // A relative path is completed as the item's link is. One with a
        // scheme of any kind ("magnet:", "HTTP:") or a host of its own
        // ("//cdn.example/a.mp3") stays as written, where the item link's
        // joining would make it no URL at all.
        const QString url = enclosure.url();
        const UrlParts parts = UrlParts::split(url);
        // "ep/1.mp3" has neither scheme nor host and is completed; "magnet:x" has a scheme and is
        // not. An empty URL is left empty instead of being completed to something.
        const bool relativePath = !url.isEmpty() && !parts.hasScheme && !parts.hasAuthority;
        list.append(
            EnclosurePtr(new EnclosureRSS2Impl(enclosure, relativePath ? m_item.completeLink(url) : url, duration)));
    }
    return list;
}

QList<CategoryPtr> ItemRSS2Impl::categories() const
{
    return wrapCategories(m_item.categories());
}

int ItemRSS2Impl::commentsCount() const
{
    bool ok = false;
    // toInt() fails on a missing, non-numeric or overflowing text, which gives -1 for "unknown"; a
    // written "0" stays 0.
    const int count = m_item.extractElementTextNS(slashNamespace(), QStringLiteral("comments")).toInt(&ok, 10);
    return ok ? count : -1;
}

QString ItemRSS2Impl::commentsLink() const
{
    return m_item.comments();
}

QString ItemRSS2Impl::commentsFeed() const
{
    const QString feed = m_item.extractElementTextNS(commentApiNamespace(), QStringLiteral("commentRss"));
    // The element is found in two spellings, and names are case-sensitive. Only a null text leads
    // to the second one: a text that is empty but not null is returned as it is.
    if (!feed.isNull())
        return feed;
    return m_item.extractElementTextNS(commentApiNamespace(), QStringLiteral("commentRSS"));
}

QString ItemRSS2Impl::commentPostUri() const
{
    return m_item.extractElementTextNS(commentApiNamespace(), QStringLiteral("comment"));
}

QMultiMap<QString, QDomElement> ItemRSS2Impl::extensionElements() const
{
    return keyedByExpandedName(m_item.unhandledElements());
}

EpisodeInfo ItemRSS2Impl::episode() const
{
    return m_item.episode();
}

QList<MediaContent> ItemRSS2Impl::media() const
{
    return m_item.media();
}

CategoryRSS2Impl::CategoryRSS2Impl(const RSS2::Category &category)
    : m_category(category)
{
}

bool CategoryRSS2Impl::isNull() const
{
    return m_category.isNull();
}

QString CategoryRSS2Impl::term() const
{
    return m_category.category();
}

QString CategoryRSS2Impl::scheme() const
{
    return m_category.domain();
}

QString CategoryRSS2Impl::label() const
{
    // RSS categories have a text and a domain but no separate label.
    return QString();
}

EnclosureRSS2Impl::EnclosureRSS2Impl(const RSS2::Enclosure &enclosure, const QString &url, uint duration)
    : m_enclosure(enclosure)
    , m_url(url)
    , m_duration(duration)
{
}

bool EnclosureRSS2Impl::isNull() const
{
    return m_enclosure.isNull();
}

QString EnclosureRSS2Impl::url() const
{
    // The URL worked out by the item, not the one in the record, which may still be relative.
    return m_url;
}

QString EnclosureRSS2Impl::title() const
{
    return QString();
}

QString EnclosureRSS2Impl::type() const
{
    return m_enclosure.type();
}

int EnclosureRSS2Impl::length() const
{
    return m_enclosure.length();
}

uint EnclosureRSS2Impl::duration() const
{
    return m_duration;
}

ImageRSS2Impl::ImageRSS2Impl(const RSS2::Image &image)
    : m_image(image)
{
}

bool ImageRSS2Impl::isNull() const
{
    return m_image.isNull();
}

QString ImageRSS2Impl::url() const
{
    return m_image.url();
}

QString ImageRSS2Impl::title() const
{
    return m_image.title();
}

QString ImageRSS2Impl::link() const
{
    return m_image.link();
}

QString ImageRSS2Impl::description() const
{
    return m_image.description();
}

int ImageRSS2Impl::width() const
{
    return clampedToInt(m_image.width());
}

int ImageRSS2Impl::height() const
{
    return clampedToInt(m_image.height());
}

} // namespace Rivora

/*
 * Turns one item element into the values the rest of the library asks for, reading the DOM on each
 * call. Titles, descriptions and links also depend on the owning document, which supplies the
 * format guess and the base for relative links; without a document the text is returned as read.
 * Episode and media data are the exception to reading afresh: they are parsed on first use and
 * kept in a record that copies of the item share.
 */
#include "item.h"

#include "../constants.h"
#include "../dump_p.h"
#include "../elementnames_p.h"
#include "../elementtext_p.h"
#include "../podcastmedia_p.h"
#include "../specificitemvisitor.h"
#include "../tools.h"
#include "document.h"

#include <optional>

namespace Rivora {
namespace RSS2 {

namespace {

// Built once, on the first call. Names are matched together with their namespace: the plain ones
// belong to no namespace, and "date" counts only as a Dublin Core element.
const ElementNameSet &handledItemElements()
{
    static const ElementNameSet names = [] {
        ElementNameSet set(QString(),
            {"title", "link", "description", "pubDate", "expirationDate", "rating", "source", "guid", "comments",
                "author"});
        set.insert(dublinCoreNamespace(), {"date"});
        return set;
    }();
    return names;
}

} // namespace

// Copies of an item point to the same record, so a value cached through one copy serves them all.
// The strong pointer keeps the document alive as long as an item needs it.
class Item::Private
{
public:
    QSharedPointer<Document> document;
    // Filled by podcastChildren(), episode() and media() on first use, as the
    // neutral item's image reads the episode and the media again.
    QList<QDomElement> podcastChildren;
    // An empty child list is a valid result, so emptiness cannot tell whether the children were
    // already looked up.
    bool podcastChildrenKnown = false;
    // Unset means not read yet; an item without such elements still gets a value here, so it is
    // not read twice.
    std::optional<EpisodeInfo> episode;
    std::optional<QList<MediaContent>> media;
};

Item::Item(QSharedPointer<Document> document)
    : d(new Private)
{
    d->document = document;
}

Item::Item(const QDomElement &element, QSharedPointer<Document> document)
    : ElementWrapper(element)
    , d(new Private)
{
    d->document = document;
}

Item::Item(const Item &other) = default;

Item &Item::operator=(const Item &other) = default;

Item::~Item() = default;

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitRSS2Item(this);
}

QString Item::originalTitle() const
{
    return extractElementTextNS(QString(), QStringLiteral("title"));
}

QString Item::title() const
{
    const QString text = originalTitle();
    if (!d->document)
        return text;
    bool isCDATA = false;
    bool containsMarkup = false;
    // The guess covers the whole document rather than this title, so all its items are normalised
    // the same way.
    d->document->getItemTitleFormatInfo(&isCDATA, &containsMarkup);
    // An absent title stays null rather than becoming an empty text.
    return text.isNull() ? text : normalize(text, isCDATA, containsMarkup);
}

QString Item::originalDescription() const
{
    return extractElementTextNS(QString(), QStringLiteral("description"));
}

QString Item::description() const
{
    const QString text = originalDescription();
    if (!d->document)
        return text;
    bool isCDATA = false;
    bool containsMarkup = false;
    d->document->getItemDescriptionFormatInfo(&isCDATA, &containsMarkup);
    return text.isNull() ? text : normalize(text, isCDATA, containsMarkup);
}

QString Item::content() const
{
    if (isNull())
        return QString();
    // The first kind present decides, even when it is empty.
    const QDomElement encoded = firstElementByTagNameNS(contentNameSpace(), QStringLiteral("encoded"));
    if (!encoded.isNull())
        return elementText(encoded).trimmed();
    // Only the children of the body or div are returned, not the wrapping element. A body wins
    // over a div whichever comes first in the item.
    QDomElement markup = firstElementByTagNameNS(xhtmlNamespace(), QStringLiteral("body"));
    if (markup.isNull())
        markup = firstElementByTagNameNS(xhtmlNamespace(), QStringLiteral("div"));
    if (markup.isNull())
        return QString();
    return childNodesAsXML(markup);
}

QString Item::link() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("link"));
    // An item without a link returns here, so that an empty text is never completed against the
    // channel link.
    if (text.isEmpty())
        return QString();
    return completeLink(text);
}

QString Item::completeLink(const QString &text) const
{
    return d->document ? d->document->completeLink(text) : text;
}

QList<Category> Item::categories() const
{
    QList<Category> list;
    for (const QDomElement &element : elementsByTagNameNS(QString(), QStringLiteral("category")))
        list.append(Category(element));
    return list;
}

QString Item::comments() const
{
    return extractElementTextNS(QString(), QStringLiteral("comments"));
}

QString Item::author() const
{
    const QDomElement element = firstElementByTagNameNS(QString(), QStringLiteral("author"));
    // The presence of the author element decides, not its text: an empty one still keeps
    // dc:creator from being read.
    if (!element.isNull()) {
        // Some publishing platforms write <author><name>…</name><title>…</title></author>:
        // the name alone, not all the texts run together.
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            // The first "name" child ends the search even when it is empty. Only direct children
            // are looked at, in any namespace.
            if (child.localName() == QLatin1String("name"))
                return elementText(child).trimmed();
        }
        return elementText(element).trimmed();
    }
    return extractElementTextNS(dublinCoreNamespace(), QStringLiteral("creator"));
}

QList<Enclosure> Item::enclosures() const
{
    QList<Enclosure> list;
    for (const QDomElement &element : elementsByTagNameNS(QString(), QStringLiteral("enclosure")))
        list.append(Enclosure(element));
    return list;
}

QString Item::guid() const
{
    return extractElementTextNS(QString(), QStringLiteral("guid"));
}

bool Item::guidIsPermaLink() const
{
    const QDomElement guidElement = firstElementByTagNameNS(QString(), QStringLiteral("guid"));
    // An item without a guid also reports true, so a caller should check guid() before using it as
    // a link.
    if (guidElement.isNull())
        return true;
    return guidElement.attribute(QStringLiteral("isPermaLink")) != QLatin1String("false");
}

uint Item::pubDate() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("pubDate"));
    // The choice depends on whether pubDate is there, not on whether it parses: a malformed
    // pubDate does not fall back to dc:date. The two elements use different date formats, hence
    // the different parse modes.
    if (!text.isNull())
        return parseDate(text, RFCDate);
    return parseDate(extractElementTextNS(dublinCoreNamespace(), QStringLiteral("date")), ISODate);
}

uint Item::expirationDate() const
{
    return parseDate(extractElementTextNS(QString(), QStringLiteral("expirationDate")), RFCDate);
}

Source Item::source() const
{
    // Without a source element this wraps a null element, which debugInfo() detects with isNull().
    return Source(firstElementByTagNameNS(QString(), QStringLiteral("source")));
}

QString Item::rating() const
{
    return extractElementTextNS(QString(), QStringLiteral("rating"));
}

// One scan of the item's children serves both episode() and media(). The reference points into the
// shared record, so it must not outlive the item and its copies.
const QList<QDomElement> &Item::podcastChildren() const
{
    if (!d->podcastChildrenKnown) {
        d->podcastChildren = vocabularyChildren(element());
        d->podcastChildrenKnown = true;
    }
    return d->podcastChildren;
}

EpisodeInfo Item::episode() const
{
    if (!d->episode) {
        // URLs found in the elements are completed as the item's own link is, against the channel
        // link; the element passed along is not used for that.
        d->episode = readEpisodeInfo(
            podcastChildren(), [this](const QDomElement &, const QString &url) { return completeLink(url); });
    }
    return *d->episode;
}

QList<MediaContent> Item::media() const
{
    if (!d->media) {
        d->media = readMediaContents(
            podcastChildren(), [this](const QDomElement &, const QString &url) { return completeLink(url); });
    }
    return *d->media;
}

QList<QDomElement> Item::unhandledElements() const
{
    return childElementsNotIn(element(), handledItemElements());
}

// Writes the values as the accessors return them, so title and description appear normalised.
// Source, categories and enclosures add their own nested dumps; episode and media data are not
// included.
QString Item::debugInfo() const
{
    QString info = QStringLiteral("### Item: ###################\n");
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "content: #", content());
    appendDumpLine(info, "author: #", author());
    appendDumpLine(info, "comments: #", comments());
    appendDumpLine(info, "pubDate: #", dateTimeToString(pubDate()));
    appendDumpLine(info, "guid: #", guid());
    if (guidIsPermaLink())
        info += QLatin1String("guid is PL: #true#\n");
    const Source itemSource = source();
    if (!itemSource.isNull())
        info += itemSource.debugInfo();
    for (const Category &category : categories())
        info += category.debugInfo();
    for (const Enclosure &enclosure : enclosures())
        info += enclosure.debugInfo();
    info += QLatin1String("### Item end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

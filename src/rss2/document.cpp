/*
 * Reads an RSS channel out of its DOM element. fromXML() finds the rss element and its channel,
 * and the accessors search that channel for their elements when called. items() gives its items a
 * shared copy of the document, and the items come back through that copy for the format guess and
 * for completing links. Copies of a document hold the same Private record, so a guess or link
 * lookup made through one copy serves the others.
 */
#include "document.h"

#include "../constants.h"
#include "../documentvisitor.h"
#include "../dump_p.h"
#include "../elementnames_p.h"
#include "../elementtext_p.h"
#include "../podcastmedia_p.h"
#include "../tools.h"

#include <QDomDocument>
#include <QStringList>

namespace Rivora {
namespace RSS2 {

namespace {

// Names that unhandledElements() leaves out, grouped by namespace. Both spellings of the text
// input are listed because textInput() reads either. An accessor for a further element needs its
// name added here, or that element is still reported as unhandled.
const ElementNameSet &handledChannelElements()
{
    static const ElementNameSet names = [] {
        ElementNameSet set(QString(),
            {"title", "link", "description", "language", "copyright", "managingEditor", "webMaster", "pubDate",
                "lastBuildDate", "skipDays", "skipHours", "item", "textinput", "textInput", "image", "ttl", "generator",
                "docs", "cloud"});
        set.insert(dublinCoreNamespace(), {"language", "rights", "date"});
        return set;
    }();
    return names;
}

// The order must follow the Weekday enum, because skipDays() casts the index found here straight
// to a Weekday.
const QStringList &weekdayNames()
{
    static const QStringList names = {QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday"), QStringLiteral("Sunday")};
    return names;
}

// Looks at direct children only and returns the first match. No match, or a null parent, gives a
// null element, so fromXML() ends with a null document when the channel is missing.
QDomElement childNamed(const QDomNode &parent, const QString &name)
{
    // Elements only: a processing instruction's node name is its target, so
    // <?rss ...?> or <?channel ...?> must not hide the element after it.
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.nodeName() == name)
            return child;
    }
    return QDomElement();
}

} // namespace

// The record shared by copies of a document. Each group of values has its own flag, since false is
// also a proper result of the guess. The fields are written from const methods without a lock, so
// threads that use copies of one document need their own synchronisation.
class Document::Private
{
public:
    // Filled by the const format-info operations, once per record.
    bool itemDescriptionIsCDATA = false;
    bool itemDescriptionContainsMarkup = false;
    bool itemDescriptionsGuessed = false;
    bool itemTitleIsCDATA = false;
    bool itemTitleContainsMarkup = false;
    bool itemTitlesGuessed = false;
    // Filled by channelLinkForItems(), once per record.
    QDomElement channelLinkElement;
    // Kept apart from the element because a channel without a link leaves that element null;
    // without the flag, each item would search the channel again.
    bool channelLinkElementKnown = false;
};

// Even a null document gets a record, because the format and link methods use d without testing
// it.
Document::Document()
    : d(new Private)
{
}

// Starts a fresh record; only copying shares one.
Document::Document(const QDomElement &element)
    : ElementWrapper(element)
    , d(new Private)
{
}

// Copies the pointer to the record, not the record itself.
Document::Document(const Document &other) = default;

// Takes over the other document's element together with its record, so the cached guess still
// belongs to the wrapped channel.
Document &Document::operator=(const Document &other) = default;

Document::~Document() = default;

Document Document::fromXML(const QDomDocument &document)
{
    // Names are compared as written, prefix and case included.
    const QDomNode rss = childNamed(document, QStringLiteral("rss"));
    if (rss.isNull())
        return Document(QDomElement());
    return Document(childNamed(rss, QStringLiteral("channel")));
}

// Double dispatch: the call picks the RSS2 method of the visitor, and the visitor's result is
// passed back.
bool Document::accept(DocumentVisitor *visitor)
{
    return visitor->visitRSS2Document(this);
}

// Checks only that a channel element is wrapped; a channel without a title or items is valid too.
bool Document::isValid() const
{
    return !isNull();
}

QString Document::title() const
{
    return extractElementTextNS(QString(), QStringLiteral("title"));
}

QString Document::link() const
{
    return extractElementTextNS(QString(), QStringLiteral("link"));
}

QString Document::description() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("description"));
    // Null is kept so that callers can tell a missing description from an empty one. There is no
    // format guess for the channel's own text, so the one-argument normalize() is used, unlike for
    // items.
    return text.isNull() ? QString() : normalize(text);
}

QString Document::language() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("language"));
    // Tests for null, not for empty: an empty but non-null text is returned as it is and does not
    // lead to the Dublin Core element.
    if (!text.isNull())
        return text;
    return extractElementTextNS(dublinCoreNamespace(), QStringLiteral("language"));
}

QString Document::copyright() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("copyright"));
    if (!text.isNull())
        return text;
    return extractElementTextNS(dublinCoreNamespace(), QStringLiteral("rights"));
}

QString Document::managingEditor() const
{
    return extractElementTextNS(QString(), QStringLiteral("managingEditor"));
}

QString Document::webMaster() const
{
    return extractElementTextNS(QString(), QStringLiteral("webMaster"));
}

// The two sources use different notations, RFC dates in pubDate and ISO dates in the Dublin Core
// element. The choice depends on presence alone: a pubDate that cannot be parsed does not lead to
// the second one.
uint Document::pubDate() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("pubDate"));
    if (!text.isNull())
        return parseDate(text, RFCDate);
    return parseDate(extractElementTextNS(dublinCoreNamespace(), QStringLiteral("date")), ISODate);
}

uint Document::lastBuildDate() const
{
    return parseDate(extractElementTextNS(QString(), QStringLiteral("lastBuildDate")), RFCDate);
}

QList<Category> Document::categories() const
{
    QList<Category> list;
    for (const QDomElement &element : elementsByTagNameNS(QString(), QStringLiteral("category")))
        list.append(Category(element));
    return list;
}

QString Document::generator() const
{
    return extractElementTextNS(QString(), QStringLiteral("generator"));
}

QString Document::docs() const
{
    return extractElementTextNS(QString(), QStringLiteral("docs"));
}

// Without a cloud element the result wraps a null element, so test isNull() before using it.
Cloud Document::cloud() const
{
    return Cloud(firstElementByTagNameNS(QString(), QStringLiteral("cloud")));
}

int Document::ttl() const
{
    bool ok = false;
    const int value = extractElementTextNS(QString(), QStringLiteral("ttl")).toInt(&ok, 10);
    // 0 stands for a missing, non-numeric or overflowing value: "60" gives 60 and "1h" gives 0.
    // Negative numbers pass through.
    return ok ? value : 0;
}

Image Document::image() const
{
    return Image(firstElementByTagNameNS(QString(), QStringLiteral("image")));
}

TextInput Document::textInput() const
{
    const TextInput input(firstElementByTagNameNS(QString(), QStringLiteral("textInput")));
    // XML names are case-sensitive, so each spelling needs its own search; the camel-case one wins
    // when both are present.
    if (!input.isNull())
        return input;
    return TextInput(firstElementByTagNameNS(QString(), QStringLiteral("textinput")));
}

QSet<int> Document::skipHours() const
{
    QSet<int> hours;
    const ElementWrapper skip(firstElementByTagNameNS(QString(), QStringLiteral("skipHours")));
    for (const QDomElement &hour : skip.elementsByTagNameNS(QString(), QStringLiteral("hour"))) {
        bool ok = false;
        const int value = hour.text().toInt(&ok, 10);
        // Entries that are not numbers are dropped, and repeated ones collapse in the set. The
        // range is not checked, so callers must expect values outside 0 to 23.
        if (ok)
            hours.insert(value);
    }
    return hours;
}

QSet<Document::Weekday> Document::skipDays() const
{
    QSet<Weekday> days;
    const ElementWrapper skip(firstElementByTagNameNS(QString(), QStringLiteral("skipDays")));
    const QStringList &names = weekdayNames();
    for (const QDomElement &day : skip.elementsByTagNameNS(QString(), QStringLiteral("day"))) {
        // The match is exact, case and spaces included. "Wednesday" gives index 2, which is
        // Weekday Wednesday; "wednesday" gives -1 and is skipped before the cast.
        const int index = names.indexOf(day.text());
        if (index >= 0)
            days.insert(static_cast<Weekday>(index));
    }
    return days;
}

QList<Item> Document::items() const
{
    QList<Item> list;
    const QList<QDomElement> elements = elementsByTagNameNS(QString(), QStringLiteral("item"));
    if (elements.isEmpty())
        return list;
    // One heap copy is made for the whole list, and the items keep it alive after this object is
    // gone. The copy shares d, so a guess made through an item is also known here. A document
    // holds no items, so no ownership cycle arises.
    const QSharedPointer<Document> owner(new Document(*this));
    list.reserve(elements.size());
    for (const QDomElement &element : elements)
        list.append(Item(element, owner));
    return list;
}

QList<QDomElement> Document::unhandledElements() const
{
    return childElementsNotIn(element(), handledChannelElements());
}

namespace {

// Reads the first item for CDATA and the first ten for markup. Only the
// first ten items are built: the guess needs no more of the channel.
void guessFormat(const Document &document, const QString &tagName, QString (Item::*original)() const, bool *isCDATA,
    bool *containsMarkup)
{
    const int limit = 10;
    // The raw texts need no document behind the items.
    QList<Item> items;
    // The limit counts items found, not children visited, so leading channel elements do not use
    // it up.
    for (QDomElement child = document.element().firstChildElement(); !child.isNull() && items.size() < limit;
         child = child.nextSiblingElement()) {
        // Only items without a namespace count, the same ones items() asks for.
        if (child.localName() != QLatin1String("item") || !child.namespaceURI().isEmpty())
            continue;
        items.append(Item(child, QSharedPointer<Document>()));
    }
    *isCDATA = false;
    *containsMarkup = false;
    // Both answers are already false here, and first() below needs a non-empty list.
    if (items.isEmpty())
        return;

    // Only the first node inside the first item's element is looked at. Text ahead of a CDATA
    // section makes this false, and so does a missing or empty element.
    const QDomElement first = ElementWrapper(items.first().element()).firstElementByTagNameNS(QString(), tagName);
    *isCDATA = first.firstChild().isCDATASection();

    // The texts are joined and tested once, so one answer covers all sampled items. The accessor
    // passed in must be a raw one: title() on an item with a document would ask for this very
    // guess before its flag is set.
    QString texts;
    for (const Item &item : qAsConst(items))
        texts += (item.*original)();
    *containsMarkup = stringContainsMarkup(texts);
}

} // namespace

void Document::getItemTitleFormatInfo(bool *isCDATA, bool *containsMarkup) const
{
    // The flag is set even when the channel has no items, so that result, false for both, is kept
    // as well.
    if (!d->itemTitlesGuessed) {
        guessFormat(
            *this, QStringLiteral("title"), &Item::originalTitle, &d->itemTitleIsCDATA, &d->itemTitleContainsMarkup);
        d->itemTitlesGuessed = true;
    }
    if (isCDATA)
        *isCDATA = d->itemTitleIsCDATA;
    if (containsMarkup)
        *containsMarkup = d->itemTitleContainsMarkup;
}

// Guessed separately from the titles, as a channel may well put descriptions in CDATA and titles
// in plain text.
void Document::getItemDescriptionFormatInfo(bool *isCDATA, bool *containsMarkup) const
{
    if (!d->itemDescriptionsGuessed) {
        guessFormat(*this, QStringLiteral("description"), &Item::originalDescription, &d->itemDescriptionIsCDATA,
            &d->itemDescriptionContainsMarkup);
        d->itemDescriptionsGuessed = true;
    }
    if (isCDATA)
        *isCDATA = d->itemDescriptionIsCDATA;
    if (containsMarkup)
        *containsMarkup = d->itemDescriptionContainsMarkup;
}

// The lookup result is kept even when it is null, so a link element added to the DOM after the
// first call is not noticed.
QString Document::channelLinkForItems() const
{
    if (!d->channelLinkElementKnown) {
        d->channelLinkElement = firstElementByTagNameNS(QString(), QStringLiteral("link"));
        d->channelLinkElementKnown = true;
    }
    // The text itself is read now, as link() would.
    return d->channelLinkElement.isNull() ? QString() : elementText(d->channelLinkElement).trimmed();
}

QString Document::completeLink(const QString &text) const
{
    // Only these two lower-case prefixes count as absolute; any other text is joined to the
    // channel link.
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    const QString base = channelLinkForItems();
    // Without a channel link there is nothing to join to, so the text stays relative.
    if (base.isEmpty())
        return text;
    // Joined as text, not resolved as a URL reference.
    if (text.startsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('/')))
        return base + text;
    // Neither side brings a slash here, so one is inserted: base "B" and text "a.mp3" give
    // "B/a.mp3". Above, "B/" with "a.mp3" and "B" with "/a.mp3" lead to the same kind of result
    // without it.
    return base + QLatin1Char('/') + text;
}

// The element passed to the callback is ignored, because the base is the channel link wherever the
// URL stands.
PodcastInfo Document::podcast() const
{
    return readPodcastInfo(
        vocabularyChildren(element()), [this](const QDomElement &, const QString &url) { return completeLink(url); });
}

// Builds the dump from the public accessors, so it shows normalised text and fallback values
// rather than raw XML. Generator, docs, ttl and the skip sets are not part of it.
QString Document::debugInfo() const
{
    QString info = QStringLiteral("### Document: ###################\n");
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "link: #", link());
    appendDumpLine(info, "language: #", language());
    appendDumpLine(info, "copyright: #", copyright());
    appendDumpLine(info, "managingEditor: #", managingEditor());
    appendDumpLine(info, "webMaster: #", webMaster());
    appendDumpLine(info, "pubDate: #", dateTimeToString(pubDate()));
    appendDumpLine(info, "lastBuildDate: #", dateTimeToString(lastBuildDate()));
    // Text input, cloud and image are fetched once into a local and dumped only when their element
    // exists.
    const TextInput input = textInput();
    if (!input.isNull())
        info += input.debugInfo();
    const Cloud channelCloud = cloud();
    if (!channelCloud.isNull())
        info += channelCloud.debugInfo();
    const Image channelImage = image();
    if (!channelImage.isNull())
        info += channelImage.debugInfo();
    for (const Category &category : categories())
        info += category.debugInfo();
    // Dumping an item reads its title and description, which fills the shared format guess as a
    // side effect.
    for (const Item &item : items())
        info += item.debugInfo();
    info += QLatin1String("### Document end ################\n");
    return info;
}

} // namespace RSS2
} // namespace Rivora

#include "item.h"

#include "../constants.h"
#include "../dump_p.h"
#include "../specificitemvisitor.h"
#include "../tools.h"
#include "document.h"

#include <QVector>

#include <utility>

namespace Rivora {
namespace RSS2 {

namespace {

typedef QVector<std::pair<QString, QString>> NameTable;

const NameTable &handledItemElements()
{
    static const NameTable table = [] {
        NameTable names;
        for (const char *name : {"title", "link", "description", "pubDate", "expirationDate", "rating", "source",
                                 "guid", "comments", "author"})
            names.append(std::make_pair(QString(), QString::fromLatin1(name)));
        names.append(std::make_pair(dublinCoreNamespace(), QStringLiteral("date")));
        return names;
    }();
    return table;
}

} // namespace

class Item::Private
{
public:
    QSharedPointer<Document> document;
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
        return encoded.text().trimmed();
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
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return text;
    if (text.isEmpty())
        return QString();
    if (!d->document)
        return text;
    const QString base = d->document->channelLinkForItems();
    if (base.isEmpty())
        return text;
    // Joined as text, not resolved as a URL reference.
    if (text.startsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('/')))
        return base + text;
    return base + QLatin1Char('/') + text;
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
    const QString text = extractElementTextNS(QString(), QStringLiteral("author"));
    if (!text.isNull())
        return text;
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
    if (guidElement.isNull())
        return true;
    return guidElement.attribute(QStringLiteral("isPermaLink")) != QLatin1String("false");
}

uint Item::pubDate() const
{
    const QString text = extractElementTextNS(QString(), QStringLiteral("pubDate"));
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
    return Source(firstElementByTagNameNS(QString(), QStringLiteral("source")));
}

QString Item::rating() const
{
    return extractElementTextNS(QString(), QStringLiteral("rating"));
}

QList<QDomElement> Item::unhandledElements() const
{
    QList<QDomElement> list;
    const NameTable &handled = handledItemElements();
    for (QDomElement child = element().firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString namespaceURI = child.namespaceURI();
        const QString localName = child.localName();
        bool known = false;
        for (const auto &name : handled) {
            // QString equality takes a null namespace for an empty one. The
            // local name goes first: it tells most names apart.
            if (name.second == localName && name.first == namespaceURI) {
                known = true;
                break;
            }
        }
        if (!known)
            list.append(child);
    }
    return list;
}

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

#include "jsonfeedmapper_p.h"

#include "../personimpl.h"
#include "../tools_p.h"

#include <limits>

namespace Rivora {

namespace {

QList<PersonPtr> persons(const QList<JsonFeed::Author> &authors)
{
    QList<PersonPtr> list;
    for (const JsonFeed::Author &author : authors) {
        const QString name = author.name();
        const QString url = author.url();
        // An avatar alone says nothing the neutral person can hold.
        if (!name.isNull() || !url.isNull())
            list.append(PersonPtr(new PersonImpl(name, url, QString())));
    }
    return list;
}

} // namespace

QString jsonFeedTextToHtml(const QString &text)
{
    if (text.isNull())
        return text;
    const QString trimmed = text.trimmed();
    QString html;
    html.reserve(trimmed.size() + trimmed.size() / 8);
    for (int i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed.at(i);
        switch (c.unicode()) {
        case '&':
            html += QLatin1String("&amp;");
            break;
        case '<':
            html += QLatin1String("&lt;");
            break;
        case '>':
            html += QLatin1String("&gt;");
            break;
        case '"':
            html += QLatin1String("&quot;");
            break;
        case '\r':
            if (i + 1 < trimmed.size() && trimmed.at(i + 1) == QLatin1Char('\n'))
                ++i;
            html += QLatin1String("<br/>");
            break;
        case '\n':
            html += QLatin1String("<br/>");
            break;
        default:
            html += c;
        }
    }
    return html;
}

FeedPtr JsonFeedMapper::map(SpecificDocumentPtr document) const
{
    const QSharedPointer<JsonFeed::Document> json = qSharedPointerDynamicCast<JsonFeed::Document>(document);
    if (!json)
        return FeedPtr();
    return FeedPtr(new FeedJsonFeedImpl(json));
}

FeedJsonFeedImpl::FeedJsonFeedImpl(QSharedPointer<JsonFeed::Document> document)
    : m_document(document)
{
}

SpecificDocumentPtr FeedJsonFeedImpl::specificDocument() const
{
    return m_document;
}

QList<ItemPtr> FeedJsonFeedImpl::items() const
{
    QList<ItemPtr> list;
    const QList<JsonFeed::Item> items = m_document->items();
    list.reserve(items.size());
    for (const JsonFeed::Item &item : items)
        list.append(ItemPtr(new ItemJsonFeedImpl(item, *m_document)));
    return list;
}

QList<CategoryPtr> FeedJsonFeedImpl::categories() const
{
    return QList<CategoryPtr>();
}

QString FeedJsonFeedImpl::title() const
{
    return jsonFeedTextToHtml(m_document->title());
}

QString FeedJsonFeedImpl::link() const
{
    return m_document->homePageUrl();
}

QString FeedJsonFeedImpl::description() const
{
    return jsonFeedTextToHtml(m_document->description());
}

ImagePtr FeedJsonFeedImpl::image() const
{
    return ImagePtr(new ImageJsonFeedImpl(m_document->icon()));
}

ImagePtr FeedJsonFeedImpl::icon() const
{
    return ImagePtr(new ImageJsonFeedImpl(m_document->favicon()));
}

QList<PersonPtr> FeedJsonFeedImpl::authors() const
{
    return persons(m_document->authors());
}

QString FeedJsonFeedImpl::language() const
{
    return m_document->language();
}

QString FeedJsonFeedImpl::copyright() const
{
    return QString();
}

QMultiMap<QString, QDomElement> FeedJsonFeedImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

ItemJsonFeedImpl::ItemJsonFeedImpl(const JsonFeed::Item &item, const JsonFeed::Document &document)
    : m_item(item)
    , m_document(document)
{
}

SpecificItemPtr ItemJsonFeedImpl::specificItem() const
{
    return SpecificItemPtr(new JsonFeed::Item(m_item));
}

QString ItemJsonFeedImpl::title() const
{
    return jsonFeedTextToHtml(m_item.title());
}

QString ItemJsonFeedImpl::link() const
{
    const QString url = m_item.url();
    return url.isEmpty() ? m_item.externalUrl() : url;
}

QString ItemJsonFeedImpl::description() const
{
    return jsonFeedTextToHtml(m_item.summary());
}

QString ItemJsonFeedImpl::content() const
{
    const QString html = m_item.contentHtml();
    return html.isEmpty() ? jsonFeedTextToHtml(m_item.contentText()) : html;
}

uint ItemJsonFeedImpl::datePublished() const
{
    const uint published = m_item.datePublished();
    return published ? published : m_item.dateModified();
}

uint ItemJsonFeedImpl::dateUpdated() const
{
    const uint modified = m_item.dateModified();
    return modified ? modified : m_item.datePublished();
}

QString ItemJsonFeedImpl::id() const
{
    const QString id = m_item.id();
    if (!id.isEmpty())
        return id;
    return QStringLiteral("hash:%1").arg(md5Hex(title() + description() + link() + content()));
}

QList<PersonPtr> ItemJsonFeedImpl::authors() const
{
    const QList<PersonPtr> own = persons(m_item.authors());
    return own.isEmpty() ? persons(m_document.authors()) : own;
}

QString ItemJsonFeedImpl::language() const
{
    return m_item.language();
}

QList<EnclosurePtr> ItemJsonFeedImpl::enclosures() const
{
    QList<EnclosurePtr> list;
    for (const JsonFeed::Attachment &attachment : m_item.attachments())
        list.append(EnclosurePtr(new EnclosureJsonFeedImpl(attachment)));
    return list;
}

QList<CategoryPtr> ItemJsonFeedImpl::categories() const
{
    QList<CategoryPtr> list;
    for (const QString &tag : m_item.tags())
        list.append(CategoryPtr(new CategoryJsonFeedImpl(tag)));
    return list;
}

int ItemJsonFeedImpl::commentsCount() const
{
    return -1;
}

QString ItemJsonFeedImpl::commentsLink() const
{
    return QString();
}

QString ItemJsonFeedImpl::commentsFeed() const
{
    return QString();
}

QString ItemJsonFeedImpl::commentPostUri() const
{
    return QString();
}

QMultiMap<QString, QDomElement> ItemJsonFeedImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

CategoryJsonFeedImpl::CategoryJsonFeedImpl(const QString &term)
    : m_term(term)
{
}

bool CategoryJsonFeedImpl::isNull() const
{
    return false;
}

QString CategoryJsonFeedImpl::term() const
{
    return m_term;
}

QString CategoryJsonFeedImpl::scheme() const
{
    return QString();
}

QString CategoryJsonFeedImpl::label() const
{
    return QString();
}

EnclosureJsonFeedImpl::EnclosureJsonFeedImpl(const JsonFeed::Attachment &attachment)
    : m_attachment(attachment)
{
}

bool EnclosureJsonFeedImpl::isNull() const
{
    return m_attachment.isNull();
}

QString EnclosureJsonFeedImpl::url() const
{
    return m_attachment.url();
}

QString EnclosureJsonFeedImpl::title() const
{
    return m_attachment.title();
}

QString EnclosureJsonFeedImpl::type() const
{
    return m_attachment.mimeType();
}

int EnclosureJsonFeedImpl::length() const
{
    const qint64 size = m_attachment.sizeInBytes();
    return size <= std::numeric_limits<int>::max() ? int(size) : 0;
}

uint EnclosureJsonFeedImpl::duration() const
{
    const double seconds = m_attachment.durationInSeconds();
    return seconds < 4294967296.0 ? uint(seconds) : 0;
}

ImageJsonFeedImpl::ImageJsonFeedImpl(const QString &url)
    : m_url(url)
{
}

bool ImageJsonFeedImpl::isNull() const
{
    return m_url.isEmpty();
}

QString ImageJsonFeedImpl::url() const
{
    return m_url;
}

QString ImageJsonFeedImpl::title() const
{
    return QString();
}

QString ImageJsonFeedImpl::link() const
{
    return QString();
}

QString ImageJsonFeedImpl::description() const
{
    return QString();
}

int ImageJsonFeedImpl::width() const
{
    return 0;
}

int ImageJsonFeedImpl::height() const
{
    return 0;
}

} // namespace Rivora

#include "feedoutput.h"

#include <rivora/category.h>
#include <rivora/documentvisitor.h>
#include <rivora/enclosure.h>
#include <rivora/feed.h>
#include <rivora/image.h>
#include <rivora/item.h>
#include <rivora/person.h>
#include <rivora/sanitizer.h>
#include <rivora/specificdocument.h>
#include <rivora/tools.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

namespace {

class FormatVisitor : public Rivora::DocumentVisitor
{
public:
    bool visitRSS2Document(Rivora::RSS2::Document *) override { return found(QStringLiteral("rss2")); }
    bool visitRDFDocument(Rivora::RDF::Document *) override { return found(QStringLiteral("rdf")); }
    bool visitAtomFeedDocument(Rivora::Atom::FeedDocument *) override { return found(QStringLiteral("atom")); }
    bool visitAtomEntryDocument(Rivora::Atom::EntryDocument *) override { return found(QStringLiteral("atom")); }
    bool visitJsonFeedDocument(Rivora::JsonFeed::Document *) override { return found(QStringLiteral("jsonfeed")); }

    QString format;

private:
    bool found(const QString &name)
    {
        format = name;
        return true;
    }
};

// Dates in UTC, never dependent on the local zone or locale.
QString isoDate(uint date)
{
    return QDateTime::fromSecsSinceEpoch(qint64(date), Qt::UTC).toString(Qt::ISODate);
}

struct HtmlSanitizing {
    bool on = false;
    QString baseUrl;
};

HtmlSanitizing &htmlSanitizing()
{
    static HtmlSanitizing settings;
    return settings;
}

// An HTML text field as every output shows it.
QString html(const QString &value)
{
    const HtmlSanitizing &settings = htmlSanitizing();
    return settings.on ? Rivora::sanitizeHtml(value, settings.baseUrl) : value;
}

// One line of readable text.
QString plain(const QString &text)
{
    return Rivora::htmlToPlainText(html(text)).simplified();
}

QJsonValue string(const QString &value)
{
    return value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

QJsonValue date(uint value)
{
    return value == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(isoDate(value));
}

QJsonArray persons(const QList<Rivora::PersonPtr> &list)
{
    QJsonArray array;
    for (const Rivora::PersonPtr &person : list) {
        if (!person)
            continue;
        array.append(QJsonObject{{QStringLiteral("name"), string(person->name())},
            {QStringLiteral("uri"), string(person->uri())}, {QStringLiteral("email"), string(person->email())}});
    }
    return array;
}

QJsonArray categories(const QList<Rivora::CategoryPtr> &list)
{
    QJsonArray array;
    for (const Rivora::CategoryPtr &category : list) {
        if (!category)
            continue;
        array.append(QJsonObject{{QStringLiteral("term"), string(category->term())},
            {QStringLiteral("scheme"), string(category->scheme())},
            {QStringLiteral("label"), string(category->label())}});
    }
    return array;
}

QJsonValue image(const Rivora::ImagePtr &image)
{
    if (!image || image->isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{QStringLiteral("url"), string(image->url())},
        {QStringLiteral("title"), string(html(image->title()))}, {QStringLiteral("link"), string(image->link())},
        {QStringLiteral("description"), string(html(image->description()))}, {QStringLiteral("width"), image->width()},
        {QStringLiteral("height"), image->height()}};
}

QJsonArray enclosures(const QList<Rivora::EnclosurePtr> &list)
{
    QJsonArray array;
    for (const Rivora::EnclosurePtr &enclosure : list) {
        if (!enclosure)
            continue;
        array.append(QJsonObject{{QStringLiteral("url"), string(enclosure->url())},
            {QStringLiteral("title"), string(enclosure->title())}, {QStringLiteral("type"), string(enclosure->type())},
            {QStringLiteral("length"), enclosure->length()},
            {QStringLiteral("duration"), qint64(enclosure->duration())}});
    }
    return array;
}

QJsonObject item(const Rivora::Item &item)
{
    return QJsonObject{{QStringLiteral("id"), string(item.id())}, {QStringLiteral("title"), string(html(item.title()))},
        {QStringLiteral("link"), string(item.link())},
        {QStringLiteral("description"), string(html(item.description()))},
        {QStringLiteral("content"), string(html(item.content()))},
        {QStringLiteral("datePublished"), date(item.datePublished())},
        {QStringLiteral("dateUpdated"), date(item.dateUpdated())}, {QStringLiteral("authors"), persons(item.authors())},
        {QStringLiteral("language"), string(item.language())},
        {QStringLiteral("categories"), categories(item.categories())},
        {QStringLiteral("enclosures"), enclosures(item.enclosures())},
        {QStringLiteral("commentsCount"), item.commentsCount()},
        {QStringLiteral("commentsLink"), string(item.commentsLink())},
        {QStringLiteral("commentsFeed"), string(item.commentsFeed())},
        {QStringLiteral("commentPostUri"), string(item.commentPostUri())}};
}

} // namespace

void setHtmlSanitizing(bool on, const QString &baseUrl)
{
    htmlSanitizing() = {on, baseUrl};
}

QString formatName(const Rivora::FeedPtr &feed)
{
    FormatVisitor visitor;
    const Rivora::SpecificDocumentPtr document = feed->specificDocument();
    if (document)
        document->accept(&visitor);
    return visitor.format;
}

QString feedSummary(const Rivora::FeedPtr &feed)
{
    QString text;
    QTextStream out(&text);
    out << "Format: " << formatName(feed) << '\n'
        << "Title: " << plain(feed->title()) << '\n'
        << "Link: " << feed->link() << '\n'
        << "Description: " << plain(feed->description()) << '\n';
    const QList<Rivora::ItemPtr> items = feed->items();
    out << '\n' << "Items: " << items.size() << '\n';
    for (const Rivora::ItemPtr &item : items) {
        if (!item)
            continue;
        const uint date = item->datePublished() ? item->datePublished() : item->dateUpdated();
        out << (date ? isoDate(date) : QStringLiteral("-")).leftJustified(20) << "  " << plain(item->title()) << "  "
            << item->link() << '\n';
    }
    out.flush();
    return text;
}

QJsonObject feedJsonObject(const Rivora::FeedPtr &feed)
{
    QJsonArray items;
    for (const Rivora::ItemPtr &entry : feed->items()) {
        if (entry)
            items.append(item(*entry));
    }
    return QJsonObject{{QStringLiteral("format"), formatName(feed)},
        {QStringLiteral("title"), string(html(feed->title()))}, {QStringLiteral("link"), string(feed->link())},
        {QStringLiteral("description"), string(html(feed->description()))},
        {QStringLiteral("language"), string(feed->language())},
        {QStringLiteral("copyright"), string(html(feed->copyright()))},
        {QStringLiteral("authors"), persons(feed->authors())},
        {QStringLiteral("categories"), categories(feed->categories())}, {QStringLiteral("image"), image(feed->image())},
        {QStringLiteral("icon"), image(feed->icon())}, {QStringLiteral("items"), items}};
}

QByteArray feedJson(const Rivora::FeedPtr &feed)
{
    return QJsonDocument(feedJsonObject(feed)).toJson(QJsonDocument::Indented);
}

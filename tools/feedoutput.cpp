#include "feedoutput.h"

#include <rivora/category.h>
#include <rivora/documentvisitor.h>
#include <rivora/enclosure.h>
#include <rivora/episodeinfo.h>
#include <rivora/feed.h>
#include <rivora/image.h>
#include <rivora/item.h>
#include <rivora/mediacontent.h>
#include <rivora/person.h>
#include <rivora/podcastinfo.h>
#include <rivora/sanitizer.h>
#include <rivora/specificdocument.h>
#include <rivora/tools.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTextStream>

#include <optional>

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

// The list as a const value: it shares its data with the value it came
// from, and iterating a shared list that is not const would copy it.
template<class T>
const QList<T> constList(const QList<T> &list)
{
    return list;
}

// A JSON null for a value the feed does not give.
template<class T>
QJsonValue optional(const std::optional<T> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonArray strings(const QStringList &list)
{
    QJsonArray array;
    for (const QString &text : list)
        array.append(text);
    return array;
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

QJsonValue podcast(const Rivora::PodcastInfo &info)
{
    if (info.isNull())
        return QJsonValue(QJsonValue::Null);
    const Rivora::PersonPtr owner = info.owner();
    QJsonArray categories;
    for (const Rivora::PodcastCategory &category : constList(info.categories())) {
        categories.append(QJsonObject{{QStringLiteral("category"), string(category.category())},
            {QStringLiteral("subcategory"), string(category.subcategory())}});
    }
    QJsonArray funding;
    for (const Rivora::PodcastFunding &entry : constList(info.funding()))
        funding.append(
            QJsonObject{{QStringLiteral("url"), string(entry.url())}, {QStringLiteral("text"), string(entry.text())}});
    return QJsonObject{{QStringLiteral("author"), string(info.author())},
        {QStringLiteral("owner"),
            owner->isNull() ? QJsonValue(QJsonValue::Null)
                            : QJsonObject{{QStringLiteral("name"), string(owner->name())},
                                {QStringLiteral("email"), string(owner->email())}}},
        {QStringLiteral("explicit"), optional(info.explicitContent())}, {QStringLiteral("type"), string(info.type())},
        {QStringLiteral("categories"), categories}, {QStringLiteral("image"), string(info.image()->url())},
        {QStringLiteral("summary"), string(html(info.summary()))},
        {QStringLiteral("subtitle"), string(info.subtitle())}, {QStringLiteral("keywords"), strings(info.keywords())},
        {QStringLiteral("newFeedUrl"), string(info.newFeedUrl())}, {QStringLiteral("block"), info.block()},
        {QStringLiteral("complete"), info.complete()}, {QStringLiteral("guid"), string(info.guid())},
        {QStringLiteral("locked"), optional(info.locked())}, {QStringLiteral("funding"), funding},
        {QStringLiteral("medium"), string(info.medium())}};
}

QJsonValue episode(const Rivora::EpisodeInfo &info)
{
    if (info.isNull())
        return QJsonValue(QJsonValue::Null);
    QJsonArray transcripts;
    for (const Rivora::PodcastTranscript &transcript : constList(info.transcripts())) {
        transcripts.append(QJsonObject{{QStringLiteral("url"), string(transcript.url())},
            {QStringLiteral("type"), string(transcript.type())},
            {QStringLiteral("language"), string(transcript.language())},
            {QStringLiteral("rel"), string(transcript.rel())}});
    }
    const Rivora::PodcastChapters chapters = info.chapters();
    QJsonArray soundbites;
    for (const Rivora::PodcastSoundbite &soundbite : constList(info.soundbites())) {
        soundbites.append(QJsonObject{{QStringLiteral("start"), optional(soundbite.start())},
            {QStringLiteral("duration"), optional(soundbite.duration())},
            {QStringLiteral("title"), string(soundbite.title())}});
    }
    QJsonArray persons;
    for (const Rivora::PodcastPerson &person : constList(info.persons())) {
        persons.append(QJsonObject{{QStringLiteral("name"), string(person.name())},
            {QStringLiteral("role"), string(person.role())}, {QStringLiteral("group"), string(person.group())},
            {QStringLiteral("href"), string(person.href())}, {QStringLiteral("img"), string(person.image()->url())}});
    }
    return QJsonObject{{QStringLiteral("title"), string(info.title())},
        {QStringLiteral("subtitle"), string(info.subtitle())},
        {QStringLiteral("summary"), string(html(info.summary()))},
        {QStringLiteral("explicit"), optional(info.explicitContent())},
        {QStringLiteral("episode"), optional(info.episode())}, {QStringLiteral("season"), optional(info.season())},
        {QStringLiteral("episodeType"), string(info.episodeType())},
        {QStringLiteral("image"), string(info.image()->url())}, {QStringLiteral("block"), info.block()},
        {QStringLiteral("transcripts"), transcripts},
        {QStringLiteral("chapters"),
            chapters.isNull() ? QJsonValue(QJsonValue::Null)
                              : QJsonObject{{QStringLiteral("url"), string(chapters.url())},
                                  {QStringLiteral("type"), string(chapters.type())}}},
        {QStringLiteral("soundbites"), soundbites}, {QStringLiteral("persons"), persons}};
}

QJsonArray media(const QList<Rivora::MediaContent> &list)
{
    QJsonArray array;
    for (const Rivora::MediaContent &object : list) {
        QJsonArray thumbnails;
        for (const Rivora::MediaThumbnail &thumbnail : constList(object.thumbnails())) {
            thumbnails.append(QJsonObject{{QStringLiteral("url"), string(thumbnail.url())},
                {QStringLiteral("width"), optional(thumbnail.width())},
                {QStringLiteral("height"), optional(thumbnail.height())}});
        }
        array.append(QJsonObject{{QStringLiteral("url"), string(object.url())},
            {QStringLiteral("type"), string(object.type())}, {QStringLiteral("medium"), string(object.medium())},
            {QStringLiteral("fileSize"), optional(object.fileSize())},
            {QStringLiteral("duration"), optional(object.duration())},
            {QStringLiteral("width"), optional(object.width())}, {QStringLiteral("height"), optional(object.height())},
            {QStringLiteral("lang"), string(object.language())}, {QStringLiteral("isDefault"), object.isDefault()},
            {QStringLiteral("title"), string(object.title())},
            {QStringLiteral("description"), string(object.description())}, {QStringLiteral("thumbnails"), thumbnails},
            {QStringLiteral("player"), string(object.player())}});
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
        {QStringLiteral("commentPostUri"), string(item.commentPostUri())},
        {QStringLiteral("episode"), episode(item.episode())}, {QStringLiteral("media"), media(item.media())},
        {QStringLiteral("image"), image(item.image())}};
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
        {QStringLiteral("icon"), image(feed->icon())}, {QStringLiteral("items"), items},
        {QStringLiteral("podcast"), podcast(feed->podcast())}};
}

QByteArray feedJson(const Rivora::FeedPtr &feed)
{
    return QJsonDocument(feedJsonObject(feed)).toJson(QJsonDocument::Indented);
}

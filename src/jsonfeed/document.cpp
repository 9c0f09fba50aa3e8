/*
 * Presents the top-level object of a JSON Feed as a document. Parsed JSON comes in through
 * fromJson(), and the text getters then look their member up by name on each call, without the
 * cache that items use. Authors, hubs and items are built as new lists of handles on each call, so
 * a caller that needs one repeatedly does better to keep it.
 */
#include "document.h"

#include "../documentvisitor.h"
#include "../dump_p.h"
#include "../imageimpl_p.h"
#include "jsonfeedtools_p.h"

#include <QJsonDocument>

namespace Rivora {
namespace JsonFeed {

class Document::Private
{
public:
    QJsonObject object;
};

Document::Document()
    : d(QSharedPointer<Private>::create())
{
}

Document::Document(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    d->object = object;
}

// Copies share one Private. Its object is set only during construction, so sharing it makes no
// visible difference.
Document::Document(const Document &other) = default;

Document &Document::operator=(const Document &other) = default;

Document::~Document() = default;

Document Document::fromJson(const QJsonDocument &document)
{
    // A top-level array, or the null QJsonDocument that readJson() returns on failure, has no
    // object. The result then wraps an empty object, and its text getters return null strings.
    return document.isObject() ? Document(document.object()) : Document();
}

bool Document::accept(DocumentVisitor *visitor)
{
    // The visitor is dereferenced at once, so it must not be null; its result is passed back
    // unchanged.
    return visitor->visitJsonFeedDocument(this);
}

bool Document::isValid() const
{
    const QString version = this->version();
    // Over https only the prefix is compared, so a version ending in 1.1 passes. Over http the
    // whole string must match, so the same ending fails there. A missing version is a null string
    // and fails both tests.
    return version.startsWith(QLatin1String("https://jsonfeed.org/version/1"))
        || version == QLatin1String("http://jsonfeed.org/version/1");
}

QString Document::version() const
{
    return stringMember(d->object, QLatin1String("version"));
}

QString Document::title() const
{
    return stringMember(d->object, QLatin1String("title"));
}

QString Document::homePageUrl() const
{
    return stringMember(d->object, QLatin1String("home_page_url"));
}

QString Document::feedUrl() const
{
    return stringMember(d->object, QLatin1String("feed_url"));
}

QString Document::description() const
{
    return stringMember(d->object, QLatin1String("description"));
}

QString Document::userComment() const
{
    return stringMember(d->object, QLatin1String("user_comment"));
}

QString Document::nextUrl() const
{
    return stringMember(d->object, QLatin1String("next_url"));
}

ImagePtr Document::icon() const
{
    // A missing or non-string member gives an empty URL, which ImageImpl reports as a null image.
    // The pointer itself is still set, so debugInfo() can call url() on it unchecked.
    return QSharedPointer<ImageImpl>::create(stringMember(d->object, QLatin1String("icon")));
}

ImagePtr Document::favicon() const
{
    return QSharedPointer<ImageImpl>::create(stringMember(d->object, QLatin1String("favicon")));
}

QList<Author> Document::authors() const
{
    return authorsOf(d->object);
}

QString Document::language() const
{
    return stringMember(d->object, QLatin1String("language"));
}

bool Document::expired() const
{
    // Only a JSON true counts: the string "true" or the number 1 reads as false.
    return d->object.value(QLatin1String("expired")).toBool();
}

QList<Hub> Document::hubs() const
{
    return recordsOf<Hub>(d->object, QLatin1String("hubs"));
}

QList<Item> Document::items() const
{
    // Entries that are not objects are dropped, so list positions can differ from those in the
    // JSON: an array of object, 5, object gives two items, the second from index 2.
    return recordsOf<Item>(d->object, QLatin1String("items"));
}

QJsonObject Document::extensions() const
{
    return extensionMembers(d->object);
}

QString Document::debugInfo() const
{
    QString info = QStringLiteral("### Document: ###################\n");
    appendDumpLine(info, "version: #", version());
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "home_page_url: #", homePageUrl());
    appendDumpLine(info, "feed_url: #", feedUrl());
    appendDumpLine(info, "description: #", description());
    appendDumpLine(info, "user_comment: #", userComment());
    appendDumpLine(info, "next_url: #", nextUrl());
    appendDumpLine(info, "icon: #", icon()->url());
    appendDumpLine(info, "favicon: #", favicon()->url());
    appendDumpLine(info, "language: #", language());
    if (expired())
        appendDumpField(info, "expired: #", QStringLiteral("true"));
    // The loop keeps the temporary list alive until it ends, so the references into it stay valid.
    for (const Author &author : authors())
        info += author.debugInfo();
    for (const Hub &hub : hubs())
        info += hub.debugInfo();
    for (const Item &item : items())
        info += item.debugInfo();
    info += QLatin1String("### Document end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

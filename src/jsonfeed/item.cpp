#include "item.h"

#include "../dump_p.h"
#include "../specificitemvisitor.h"
#include "../tools.h"
#include "jsonfeedtools_p.h"

#include <QJsonArray>

namespace Rivora {
namespace JsonFeed {

class Item::Private
{
public:
    QJsonObject object;
    bool null = true;
};

Item::Item()
    : d(QSharedPointer<Private>::create())
{
}

Item::Item(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    d->object = object;
    d->null = false;
}

Item::Item(const Item &other) = default;

Item &Item::operator=(const Item &other) = default;

Item::~Item() = default;

bool Item::accept(SpecificItemVisitor *visitor)
{
    return visitor->visitJsonFeedItem(this);
}

bool Item::isNull() const
{
    return d->null;
}

QString Item::id() const
{
    const QJsonValue id = d->object.value(QLatin1String("id"));
    // Many feeds write their ids as numbers.
    return id.isDouble() ? numberText(id) : id.toString();
}

QString Item::url() const
{
    return stringMember(d->object, QLatin1String("url"));
}

QString Item::externalUrl() const
{
    return stringMember(d->object, QLatin1String("external_url"));
}

QString Item::title() const
{
    return stringMember(d->object, QLatin1String("title"));
}

QString Item::contentHtml() const
{
    return stringMember(d->object, QLatin1String("content_html"));
}

QString Item::contentText() const
{
    return stringMember(d->object, QLatin1String("content_text"));
}

QString Item::summary() const
{
    return stringMember(d->object, QLatin1String("summary"));
}

QString Item::image() const
{
    return stringMember(d->object, QLatin1String("image"));
}

QString Item::bannerImage() const
{
    return stringMember(d->object, QLatin1String("banner_image"));
}

uint Item::datePublished() const
{
    return dateMember(d->object, QLatin1String("date_published"));
}

uint Item::dateModified() const
{
    return dateMember(d->object, QLatin1String("date_modified"));
}

QList<Author> Item::authors() const
{
    return authorsOf(d->object);
}

QStringList Item::tags() const
{
    QStringList tags;
    for (const QJsonValue &tag : d->object.value(QLatin1String("tags")).toArray()) {
        if (tag.isString())
            tags.append(tag.toString());
    }
    return tags;
}

QString Item::language() const
{
    return stringMember(d->object, QLatin1String("language"));
}

QList<Attachment> Item::attachments() const
{
    return recordsOf<Attachment>(d->object, QLatin1String("attachments"));
}

QJsonObject Item::extensions() const
{
    return extensionMembers(d->object);
}

QString Item::debugInfo() const
{
    QString info = QStringLiteral("### Item: ###################\n");
    appendDumpLine(info, "id: #", id());
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "external_url: #", externalUrl());
    appendDumpLine(info, "title: #", title());
    appendDumpLine(info, "content_html: #", contentHtml());
    appendDumpLine(info, "content_text: #", contentText());
    appendDumpLine(info, "summary: #", summary());
    appendDumpLine(info, "image: #", image());
    appendDumpLine(info, "banner_image: #", bannerImage());
    appendDumpLine(info, "date_published: #", dateTimeToString(datePublished()));
    appendDumpLine(info, "date_modified: #", dateTimeToString(dateModified()));
    appendDumpLine(info, "language: #", language());
    for (const QString &tag : tags())
        appendDumpField(info, "tag: #", tag);
    for (const Author &author : authors())
        info += author.debugInfo();
    for (const Attachment &attachment : attachments())
        info += attachment.debugInfo();
    info += QLatin1String("### Item end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

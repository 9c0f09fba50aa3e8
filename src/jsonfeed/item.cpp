/*
 * Reads one entry of a JSON Feed's items on demand. The first member() call finds the places of
 * all the known members in one pass, and later getters go straight to them; copies share both the
 * object and the places. Converting a value to text, a date, an image or a list is not cached and
 * happens again on each call.
 */
#include "item.h"

#include "../dump_p.h"
#include "../imageimpl_p.h"
#include "../specificitemvisitor.h"
#include "../tools.h"
#include "jsonfeedtools_p.h"

#include <QJsonArray>

namespace Rivora {
namespace JsonFeed {

namespace {

// The members the model reads, in the order of names below.
enum Member {
    Id,
    Url,
    ExternalUrl,
    Title,
    ContentHtml,
    ContentText,
    Summary,
    Image,
    BannerImage,
    DatePublished,
    DateModified,
    Authors,
    // Pairs with "author", the single form, which authors() hands to authorsOf() along with the
    // list.
    SingleAuthor,
    Tags,
    Language,
    Attachments,
    // Must stay last: its value, 16, sizes memberNames and the cached places.
    MemberCount
};

// MemberCache keeps a reference to this array rather than a copy, so it has to outlive every item.
// A new member needs an entry at the same position in both lists: Image is 7, and so is "image".
const QLatin1String memberNames[MemberCount] = {QLatin1String("id"), QLatin1String("url"),
    QLatin1String("external_url"), QLatin1String("title"), QLatin1String("content_html"), QLatin1String("content_text"),
    QLatin1String("summary"), QLatin1String("image"), QLatin1String("banner_image"), QLatin1String("date_published"),
    QLatin1String("date_modified"), QLatin1String("authors"), QLatin1String("author"), QLatin1String("tags"),
    QLatin1String("language"), QLatin1String("attachments")};

} // namespace

class Item::Private : public MemberCache<MemberCount>
{
public:
    Private()
        : MemberCache(memberNames)
    {
    }
};

Item::Item()
    : d(QSharedPointer<Private>::create())
{
}

Item::Item(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    // Has to be in place before the first member() call, which records positions within this very
    // object.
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
    // The number 42 and the string "42" both give "42". Any other type, such as true or an object,
    // gives a null string.
    const QJsonValue id = d->member(Id);
    // Many feeds write their ids as numbers.
    return id.isDouble() ? numberText(id) : id.toString();
}

QString Item::url() const
{
    return d->member(Url).toString();
}

QString Item::externalUrl() const
{
    return d->member(ExternalUrl).toString();
}

QString Item::title() const
{
    return d->member(Title).toString();
}

QString Item::contentHtml() const
{
    return d->member(ContentHtml).toString();
}

QString Item::contentText() const
{
    return d->member(ContentText).toString();
}

QString Item::summary() const
{
    return d->member(Summary).toString();
}

ImagePtr Item::image() const
{
    // Image is the enumerator here; inside this namespace it hides the class Rivora::Image.
    return QSharedPointer<ImageImpl>::create(d->member(Image).toString());
}

ImagePtr Item::bannerImage() const
{
    return QSharedPointer<ImageImpl>::create(d->member(BannerImage).toString());
}

uint Item::datePublished() const
{
    return dateValue(d->member(DatePublished));
}

uint Item::dateModified() const
{
    return dateValue(d->member(DateModified));
}

QList<Author> Item::authors() const
{
    // Passes the two cached members, which saves the lookups by name that starting from the whole
    // object would need.
    return authorsOf(d->member(Authors), d->member(SingleAuthor));
}

QStringList Item::tags() const
{
    // Const, so that iterating does not copy the array out of the document.
    const QJsonArray array = d->member(Tags).toArray();
    QStringList tags;
    // The array size is an upper limit, since entries that are not strings are skipped: "a", 5,
    // "b" gives two tags. Duplicates and order are kept.
    tags.reserve(array.size());
    for (const QJsonValue &tag : array) {
        if (tag.isString())
            tags.append(tag.toString());
    }
    return tags;
}

QString Item::language() const
{
    return d->member(Language).toString();
}

QList<Attachment> Item::attachments() const
{
    return recordsOf<Attachment>(d->member(Attachments));
}

QJsonObject Item::extensions() const
{
    // Goes to the object itself, because the cache knows only the names listed in memberNames.
    return extensionMembers(d->object);
}

// Prints what the getters return, not the raw JSON, so a member of the wrong type shows up as if
// it were missing. Extension members are not printed.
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
    appendDumpLine(info, "image: #", image()->url());
    appendDumpLine(info, "banner_image: #", bannerImage()->url());
    appendDumpLine(info, "date_published: #", dateTimeToString(datePublished()));
    appendDumpLine(info, "date_modified: #", dateTimeToString(dateModified()));
    appendDumpLine(info, "language: #", language());
    for (const QString &tag : tags())
        appendDumpField(info, "tag: #", tag);
    for (const Author &author : authors())
        info += author.debugInfo();
    // Each attachment writes its own start and end lines, so its block sits nested before this
    // item's end line.
    for (const Attachment &attachment : attachments())
        info += attachment.debugInfo();
    info += QLatin1String("### Item end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

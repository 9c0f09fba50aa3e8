#include "podcastmedia_p.h"

#include "constants.h"
#include "elementtext_p.h"
#include "personimpl.h"
#include "tools.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace Rivora {

namespace {

// Other stands for elements with no namespace as well as those of unrelated ones; the readers skip
// both.
enum class Vocabulary { Other, Itunes, Podcast, Media };

Vocabulary vocabularyOf(const QDomElement &element)
{
    const QString uri = element.namespaceURI();
    if (uri.isEmpty())
        return Vocabulary::Other;
    if (isMediaRssNamespace(uri))
        return Vocabulary::Media;
    if (uri == podcastNamespace())
        return Vocabulary::Podcast;
    if (isItunesNamespace(uri))
        return Vocabulary::Itunes;
    return Vocabulary::Other;
}

// A field of a reader's table: an element name in one vocabulary.
struct FieldName {
    Vocabulary vocabulary;
    const char *name;
};

// The elements of a channel, an item or one of their elements, indexed in
// one pass by the fields of a reader's table (an enumeration of its rows):
// each field's elements in document order.
template<class Field, int Count>
class FieldIndex
{
public:
    FieldIndex(const FieldName (&table)[Count], const QList<QDomElement> &children)
    {
        // Elements of a vocabulary the table does not name skip the rows.
        unsigned vocabularies = 0;
        for (const FieldName &field : table)
            vocabularies |= 1u << int(field.vocabulary);
        for (const QDomElement &element : children) {
            const Vocabulary vocabulary = vocabularyOf(element);
            if (!(vocabularies & (1u << int(vocabulary))))
                continue;
            const QString name = element.localName();
            for (int i = 0; i < Count; ++i) {
                if (table[i].vocabulary == vocabulary && name == QLatin1String(table[i].name)) {
                    m_elements[i].append(element);
                    m_empty = false;
                    break;
                }
            }
        }
    }

    // Whether no element of the table is there.
    bool isEmpty() const { return m_empty; }

    // The first element of a name decides, as for the formats' own fields.
    // A reference, not a copy: a copy costs two reference counts a field.
    const QDomElement &first(Field field) const
    {
        const auto &elements = m_elements[int(field)];
        return elements.isEmpty() ? m_none : elements.first();
    }

    const QVarLengthArray<QDomElement, 1> &all(Field field) const { return m_elements[int(field)]; }

private:
    QVarLengthArray<QDomElement, 1> m_elements[Count];
    QDomElement m_none;
    bool m_empty = true;
};

// Trimmed text; null for a null element, never null for a present one.
QString textOf(const QDomElement &element)
{
    return element.isNull() ? QString() : elementText(element).trimmed();
}

// Trimmed value; null when the attribute is missing.
QString attributeOf(const QDomElement &element, const QString &name)
{
    return element.attribute(name).trimmed();
}

QString urlAttribute(const QDomElement &element, const QString &name, const UrlCompleter &complete)
{
    const QString url = attributeOf(element, name);
    // An empty URL is not completed: resolved against a base, it would become the base address and
    // pass for a real link.
    return url.isEmpty() ? url : complete(element, url);
}

// The spellings of the iTunes and podcast flags, compared without case:
// "explicit" and "clean" are for itunes:explicit alone; itunes:block,
// itunes:complete and podcast:locked take the yes and no words.
enum class Flag { Explicit, YesNo };

const struct {
    const char *spelling;
    bool value;
    bool yesNo;
} flagSpellings[] = {
    // The most written first: case-blind comparison is not cheap.
    {"true", true, true},
    {"yes", true, true},
    {"explicit", true, false},
    {"false", false, true},
    {"no", false, true},
    {"clean", false, false},
};

// Empty for a missing element and for any other spelling.
std::optional<bool> flag(const QDomElement &element, Flag kind)
{
    const QString text = textOf(element);
    for (const auto &row : flagSpellings) {
        if ((row.yesNo || kind == Flag::Explicit)
            && text.compare(QLatin1String(row.spelling), Qt::CaseInsensitive) == 0)
            return row.value;
    }
    return std::nullopt;
}

// Set by a yes word ("yes" or "true", as the table has them); anything else
// leaves the flag off.
bool isSet(const QDomElement &element)
{
    return flag(element, Flag::YesNo).value_or(false);
}

// Decimal digits only, so that no sign, blank or overflow slips through.
std::optional<qint64> count(const QString &text, qint64 maximum)
{
    // The loop would not run for empty text, and a missing attribute would then count as 0.
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        // Compares with the ASCII digits because QChar::isDigit() also accepts those of other
        // scripts, for which the subtraction below would give wrong values.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Checked before the multiplication, so that value never passes maximum. With maximum
        // 2147483647 and value 214748364, the digit 7 is accepted, as (2147483647 - 7) / 10 is
        // 214748364; the digit 8 gives 214748363 and is refused.
        if (value > (maximum - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<int> intCount(const QString &text)
{
    const std::optional<qint64> value = count(text, std::numeric_limits<int>::max());
    if (!value)
        return std::nullopt;
    // The cast loses nothing, as count() has already refused values above the int range.
    return int(*value);
}

std::optional<double> seconds(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    // A written "-0" reads as 0, not as a negative zero.
    return value == 0 ? 0.0 : value;
}

// The first element of a name decides, as for the formats' own fields.
void keepFirst(QDomElement &slot, const QDomElement &element)
{
    // A null slot means nothing was found yet. An empty first element fills it too, and so shuts
    // out a later one that has text.
    if (slot.isNull())
        slot = element;
}

// The title, description, thumbnails and player one level of Media RSS
// (an item, a group or a content element) gives its objects.
struct MediaLevel {
    // A null element means that this level does not give the field, which sends nearest() on to
    // the next level out.
    QDomElement title;
    QDomElement description;
    QDomElement player;
    // Inline: most levels have a thumbnail or two and one content element.
    QVarLengthArray<QDomElement, 4> thumbnails;
    // Content and group elements, in document order.
    QVarLengthArray<QDomElement, 4> objects;

    // Expects an element whose namespace is already known to be Media RSS, as it looks at the
    // local name alone. Repeated thumbnails and objects all stay, in document order, while the
    // other fields keep their first element; further names are ignored.
    void take(const QString &name, const QDomElement &element)
    {
        if (name == QLatin1String("content") || name == QLatin1String("group"))
            objects.append(element);
        else if (name == QLatin1String("thumbnail"))
            thumbnails.append(element);
        else if (name == QLatin1String("title"))
            keepFirst(title, element);
        else if (name == QLatin1String("description"))
            keepFirst(description, element);
        else if (name == QLatin1String("player"))
            keepFirst(player, element);
    }

    // Leaves objects out of the test: it serves to decide whether a level that yielded no content
    // element still deserves an object of its own.
    bool describesAnything() const
    {
        return !title.isNull() || !description.isNull() || !player.isNull() || !thumbnails.isEmpty();
    }
};

MediaLevel readMediaLevel(const QList<QDomElement> &children)
{
    MediaLevel level;
    for (const QDomElement &element : children) {
        if (vocabularyOf(element) == Vocabulary::Media)
            level.take(element.localName(), element);
    }
    return level;
}

// The level of a group or content element, read straight from the DOM: they
// hold Media RSS elements only, and few of them.
MediaLevel readMediaLevel(const QDomElement &parent)
{
    MediaLevel level;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && isMediaRssNamespace(node.namespaceURI()))
            level.take(node.localName(), node.toElement());
    }
    return level;
}

// The levels from the object outwards; the first that has a value gives it.
using MediaLevels = std::initializer_list<const MediaLevel *>;

// The member pointer lets one loop serve title, description and player. Presence decides, not
// text: an empty title in a content element hides the title of the group around it.
QDomElement nearest(const MediaLevels &levels, QDomElement MediaLevel::*field)
{
    for (const MediaLevel *level : levels) {
        if (!(level->*field).isNull())
            return level->*field;
    }
    return QDomElement();
}

QList<MediaThumbnail> nearestThumbnails(const MediaLevels &levels, const UrlCompleter &complete)
{
    QList<MediaThumbnail> thumbnails;
    for (const MediaLevel *level : levels) {
        if (level->thumbnails.isEmpty())
            continue;
        for (const QDomElement &element : level->thumbnails) {
            auto thumbnail = Records::create<MediaThumbnail>();
            thumbnail->url = urlAttribute(element, QStringLiteral("url"), complete);
            thumbnail->width = intCount(attributeOf(element, QStringLiteral("width")));
            thumbnail->height = intCount(attributeOf(element, QStringLiteral("height")));
            thumbnails.append(Records::wrap<MediaThumbnail>(thumbnail));
        }
        break;
    }
    return thumbnails;
}

// An object of the given levels; content is null for one that only
// describes media without naming a file.
MediaContent mediaObject(const QDomElement &content, const MediaLevels &levels, const UrlCompleter &complete)
{
    auto object = Records::create<MediaContent>();
    if (!content.isNull()) {
        // One walk over the attributes instead of a lookup for each name.
        const QDomNamedNodeMap attributes = content.attributes();
        for (int i = 0, n = attributes.length(); i < n; ++i) {
            const QDomNode attribute = attributes.item(i);
            const QString name = attribute.nodeName();
            const QString value = attribute.nodeValue().trimmed();
            if (name == QLatin1String("url"))
                object->url = value.isEmpty() ? value : complete(content, value);
            else if (name == QLatin1String("type"))
                object->type = value;
            else if (name == QLatin1String("medium"))
                object->medium = value;
            else if (name == QLatin1String("fileSize"))
                object->fileSize = count(value, std::numeric_limits<qint64>::max());
            else if (name == QLatin1String("duration"))
                object->duration = count(value, std::numeric_limits<qint64>::max());
            else if (name == QLatin1String("width"))
                object->width = intCount(value);
            else if (name == QLatin1String("height"))
                object->height = intCount(value);
            else if (name == QLatin1String("lang"))
                object->lang = value;
            else if (name == QLatin1String("isDefault"))
                object->isDefault = value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        }
    }
    object->title = textOf(nearest(levels, &MediaLevel::title));
    object->description = textOf(nearest(levels, &MediaLevel::description));
    object->thumbnails = nearestThumbnails(levels, complete);
    const QDomElement player = nearest(levels, &MediaLevel::player);
    if (!player.isNull())
        object->player = urlAttribute(player, QStringLiteral("url"), complete);
    return Records::wrap<MediaContent>(object);
}

} // namespace

// Keeps the direct child elements of the three known vocabularies, in document order. The order
// matters, as the first element of a name wins and lists keep the feed's sequence.
QList<QDomElement> vocabularyChildren(const QDomElement &parent)
{
    QList<QDomElement> children;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        QDomElement element = node.toElement();
        if (vocabularyOf(element) != Vocabulary::Other)
            children.append(element);
    }
    return children;
}

std::optional<qint64> durationSeconds(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // References into the text: nothing is copied for a part.
    QVector<QStringRef> parts = trimmed.splitRef(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() > 3)
        return std::nullopt;
    // "00:04:49.0": a fraction of the seconds, rounded down.
    QStringRef &last = parts.last();
    const int point = last.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        const QStringRef fraction = last.mid(point + 1);
        if (fraction.isEmpty() || !std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        last.truncate(point);
    }
    qint64 seconds = 0;
    for (const QStringRef &part : qAsConst(parts)) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        // 64 bits: hours near the int limit would overflow an int sum.
        seconds = seconds * 60 + (value < 0 ? 0 : value);
    }
    return seconds;
}

// Accepts the iTunes URI in any letter case. A URI of another length fails on its size, without
// the slow comparison.
bool isItunesNamespace(const QString &uri)
{
    const QString itunes = itunesNamespace();
    // Exact first: folding case costs a good deal more per character.
    return uri == itunes || (uri.size() == itunes.size() && uri.compare(itunes, Qt::CaseInsensitive) == 0);
}

bool isMediaRssNamespace(const QString &uri)
{
    if (uri == mediaRssNamespace())
        return true;
    // Feeds also write it without the slash, over https, or under the
    // address of the board that keeps it. Told apart by length first: most
    // other URIs cost one comparison.
    switch (uri.size()) {
    case 28:
        return uri == QLatin1String("http://search.yahoo.com/mrss");
    case 29:
        return uri == QLatin1String("https://search.yahoo.com/mrss");
    case 30:
        return uri == QLatin1String("https://search.yahoo.com/mrss/");
    case 33:
        return uri == QLatin1String("http://www.rssboard.org/media-rss");
    case 34:
        return uri == QLatin1String("http://www.rssboard.org/media-rss/");
    default:
        return false;
    }
}

namespace {

// The channel's elements.
enum class ShowField {
    Author,
    Owner,
    Explicit,
    Type,
    Category,
    Image,
    Summary,
    Subtitle,
    Keywords,
    NewFeedUrl,
    Block,
    Complete,
    Guid,
    Locked,
    Funding,
    Medium,
    Count
};

const FieldName showFields[] = {
    {Vocabulary::Itunes, "author"},
    {Vocabulary::Itunes, "owner"},
    {Vocabulary::Itunes, "explicit"},
    {Vocabulary::Itunes, "type"},
    {Vocabulary::Itunes, "category"},
    {Vocabulary::Itunes, "image"},
    {Vocabulary::Itunes, "summary"},
    {Vocabulary::Itunes, "subtitle"},
    {Vocabulary::Itunes, "keywords"},
    {Vocabulary::Itunes, "new-feed-url"},
    {Vocabulary::Itunes, "block"},
    {Vocabulary::Itunes, "complete"},
    {Vocabulary::Podcast, "guid"},
    {Vocabulary::Podcast, "locked"},
    {Vocabulary::Podcast, "funding"},
    {Vocabulary::Podcast, "medium"},
};
static_assert(std::size(showFields) == size_t(ShowField::Count), "one row per field");

enum class OwnerField { Name, Email, Count };
const FieldName ownerFields[] = {{Vocabulary::Itunes, "name"}, {Vocabulary::Itunes, "email"}};

enum class CategoryField { Category, Count };
const FieldName categoryFields[] = {{Vocabulary::Itunes, "category"}};

// An item's elements.
enum class EpisodeField {
    Title,
    Subtitle,
    Summary,
    Explicit,
    Episode,
    Season,
    EpisodeType,
    Image,
    Block,
    Duration,
    Transcript,
    Chapters,
    Soundbite,
    Person,
    PodcastEpisode,
    PodcastSeason,
    Count
};

const FieldName episodeFields[] = {
    {Vocabulary::Itunes, "title"},
    {Vocabulary::Itunes, "subtitle"},
    {Vocabulary::Itunes, "summary"},
    {Vocabulary::Itunes, "explicit"},
    {Vocabulary::Itunes, "episode"},
    {Vocabulary::Itunes, "season"},
    {Vocabulary::Itunes, "episodeType"},
    {Vocabulary::Itunes, "image"},
    {Vocabulary::Itunes, "block"},
    {Vocabulary::Itunes, "duration"},
    {Vocabulary::Podcast, "transcript"},
    {Vocabulary::Podcast, "chapters"},
    {Vocabulary::Podcast, "soundbite"},
    {Vocabulary::Podcast, "person"},
    {Vocabulary::Podcast, "episode"},
    {Vocabulary::Podcast, "season"},
};
static_assert(std::size(episodeFields) == size_t(EpisodeField::Count), "one row per field");

using ShowIndex = FieldIndex<ShowField, int(ShowField::Count)>;
using OwnerIndex = FieldIndex<OwnerField, int(OwnerField::Count)>;
using CategoryIndex = FieldIndex<CategoryField, int(CategoryField::Count)>;
using EpisodeIndex = FieldIndex<EpisodeField, int(EpisodeField::Count)>;

PersonPtr owner(const QDomElement &element)
{
    const OwnerIndex fields(ownerFields, vocabularyChildren(element));
    return PersonPtr(
        new PersonImpl(textOf(fields.first(OwnerField::Name)), QString(), textOf(fields.first(OwnerField::Email))));
}

// One entry for each subcategory, or one for the category alone.
void appendCategories(QList<PodcastCategory> &list, const QDomElement &element)
{
    const QString text = attributeOf(element, QStringLiteral("text"));
    const CategoryIndex fields(categoryFields, vocabularyChildren(element));
    for (const QDomElement &subcategory : fields.all(CategoryField::Category)) {
        auto entry = Records::create<PodcastCategory>();
        entry->category = text;
        entry->subcategory = attributeOf(subcategory, QStringLiteral("text"));
        list.append(Records::wrap<PodcastCategory>(entry));
    }
    if (fields.isEmpty()) {
        auto entry = Records::create<PodcastCategory>();
        entry->category = text;
        list.append(Records::wrap<PodcastCategory>(entry));
    }
}

QStringList keywords(const QString &text)
{
    QStringList list;
    for (const QString &keyword : text.split(QLatin1Char(','))) {
        const QString trimmed = keyword.trimmed();
        if (!trimmed.isEmpty())
            list.append(trimmed);
    }
    return list;
}

PodcastFunding funding(const QDomElement &element, const UrlCompleter &complete)
{
    auto entry = Records::create<PodcastFunding>();
    entry->url = urlAttribute(element, QStringLiteral("url"), complete);
    entry->text = textOf(element);
    return Records::wrap<PodcastFunding>(entry);
}

PodcastTranscript transcript(const QDomElement &element, const UrlCompleter &complete)
{
    auto entry = Records::create<PodcastTranscript>();
    entry->url = urlAttribute(element, QStringLiteral("url"), complete);
    entry->type = attributeOf(element, QStringLiteral("type"));
    entry->language = attributeOf(element, QStringLiteral("language"));
    entry->rel = attributeOf(element, QStringLiteral("rel"));
    return Records::wrap<PodcastTranscript>(entry);
}

PodcastChapters chapters(const QDomElement &element, const UrlCompleter &complete)
{
    if (element.isNull())
        return PodcastChapters();
    auto entry = Records::create<PodcastChapters>();
    entry->null = false;
    entry->url = urlAttribute(element, QStringLiteral("url"), complete);
    entry->type = attributeOf(element, QStringLiteral("type"));
    return Records::wrap<PodcastChapters>(entry);
}

PodcastSoundbite soundbite(const QDomElement &element)
{
    auto entry = Records::create<PodcastSoundbite>();
    entry->start = seconds(attributeOf(element, QStringLiteral("startTime")));
    entry->duration = seconds(attributeOf(element, QStringLiteral("duration")));
    entry->title = textOf(element);
    return Records::wrap<PodcastSoundbite>(entry);
}

PodcastPerson person(const QDomElement &element, const UrlCompleter &complete)
{
    auto entry = Records::create<PodcastPerson>();
    entry->name = textOf(element);
    entry->role = attributeOf(element, QStringLiteral("role"));
    entry->group = attributeOf(element, QStringLiteral("group"));
    entry->href = urlAttribute(element, QStringLiteral("href"), complete);
    entry->img = urlAttribute(element, QStringLiteral("img"), complete);
    return Records::wrap<PodcastPerson>(entry);
}

// Summaries are HTML-ready; a missing one stays null.
QString summary(const QDomElement &element)
{
    return element.isNull() ? QString() : normalize(textOf(element));
}

QString imageUrl(const QDomElement &element, const UrlCompleter &complete)
{
    return element.isNull() ? QString() : urlAttribute(element, QStringLiteral("href"), complete);
}

// The first number that reads: the podcast namespace numbers episodes and
// seasons too, and the iTunes number wins when both read.
std::optional<int> number(const QDomElement &itunes, const QDomElement &podcast)
{
    const std::optional<int> value = intCount(textOf(itunes));
    return value ? value : intCount(textOf(podcast));
}

} // namespace

PodcastInfo readPodcastInfo(const QList<QDomElement> &channel, const UrlCompleter &complete)
{
    const ShowIndex fields(showFields, channel);
    if (fields.isEmpty())
        return PodcastInfo();

    auto info = Records::create<PodcastInfo>();
    info->null = false;
    info->author = textOf(fields.first(ShowField::Author));
    if (const QDomElement &element = fields.first(ShowField::Owner); !element.isNull())
        info->owner = owner(element);
    info->explicitContent = flag(fields.first(ShowField::Explicit), Flag::Explicit);
    info->type = textOf(fields.first(ShowField::Type));
    for (const QDomElement &element : fields.all(ShowField::Category))
        appendCategories(info->categories, element);
    info->image = imageUrl(fields.first(ShowField::Image), complete);
    info->summary = summary(fields.first(ShowField::Summary));
    info->subtitle = textOf(fields.first(ShowField::Subtitle));
    info->keywords = keywords(textOf(fields.first(ShowField::Keywords)));
    const QDomElement &newFeedUrl = fields.first(ShowField::NewFeedUrl);
    const QString movedTo = textOf(newFeedUrl);
    info->newFeedUrl = movedTo.isEmpty() ? movedTo : complete(newFeedUrl, movedTo);
    info->block = isSet(fields.first(ShowField::Block));
    info->complete = isSet(fields.first(ShowField::Complete));
    info->guid = textOf(fields.first(ShowField::Guid));
    info->locked = flag(fields.first(ShowField::Locked), Flag::YesNo);
    for (const QDomElement &element : fields.all(ShowField::Funding))
        info->funding.append(funding(element, complete));
    info->medium = textOf(fields.first(ShowField::Medium));
    return Records::wrap<PodcastInfo>(info);
}

EpisodeInfo readEpisodeInfo(const QList<QDomElement> &item, const UrlCompleter &complete)
{
    const EpisodeIndex fields(episodeFields, item);
    if (fields.isEmpty())
        return EpisodeInfo();

    auto info = Records::create<EpisodeInfo>();
    info->null = false;
    info->title = textOf(fields.first(EpisodeField::Title));
    info->subtitle = textOf(fields.first(EpisodeField::Subtitle));
    info->summary = summary(fields.first(EpisodeField::Summary));
    info->explicitContent = flag(fields.first(EpisodeField::Explicit), Flag::Explicit);
    info->episode = number(fields.first(EpisodeField::Episode), fields.first(EpisodeField::PodcastEpisode));
    info->season = number(fields.first(EpisodeField::Season), fields.first(EpisodeField::PodcastSeason));
    info->duration = durationSeconds(textOf(fields.first(EpisodeField::Duration)));
    info->episodeType = textOf(fields.first(EpisodeField::EpisodeType));
    info->image = imageUrl(fields.first(EpisodeField::Image), complete);
    info->block = isSet(fields.first(EpisodeField::Block));
    for (const QDomElement &element : fields.all(EpisodeField::Transcript))
        info->transcripts.append(transcript(element, complete));
    info->chapters = chapters(fields.first(EpisodeField::Chapters), complete);
    for (const QDomElement &element : fields.all(EpisodeField::Soundbite))
        info->soundbites.append(soundbite(element));
    for (const QDomElement &element : fields.all(EpisodeField::Person))
        info->persons.append(person(element, complete));
    return Records::wrap<EpisodeInfo>(info);
}

// Lists an item's media in document order, drawing on content elements in the item itself and in
// its groups. An item titled "T" with content A and a group of B and C gives A, B and C; each of
// them takes the title "T" unless it or its group has one.
QList<MediaContent> readMediaContents(const QList<QDomElement> &item, const UrlCompleter &complete)
{
    QList<MediaContent> list;
    const MediaLevel itemLevel = readMediaLevel(item);
    for (const QDomElement &object : itemLevel.objects) {
        if (object.localName() == QLatin1String("content")) {
            const MediaLevel own = readMediaLevel(object);
            // The levels must run from the inside out, because the first one with a value wins.
            // They are pointers to locals, used only during the call.
            list.append(mediaObject(object, {&own, &itemLevel}, complete));
            continue;
        }
        // MediaLevel::take() puts only content and group elements into objects, so what remains
        // here is a group.
        const MediaLevel group = readMediaLevel(object);
        bool hasContent = false;
        for (const QDomElement &content : group.objects) {
            // Groups do not nest.
            if (content.localName() != QLatin1String("content"))
                continue;
            const MediaLevel own = readMediaLevel(content);
            list.append(mediaObject(content, {&own, &group, &itemLevel}, complete));
            hasContent = true;
        }
        // A group that only describes media gives one object without a file, completed from the
        // item where the group is silent. A group with nothing to tell adds none.
        if (!hasContent && group.describesAnything())
            list.append(mediaObject(QDomElement(), {&group, &itemLevel}, complete));
    }
    // Applies only when no object came out above; otherwise the item's title and thumbnails,
    // already used as fallback, would appear again as an extra object without a file.
    if (list.isEmpty() && itemLevel.describesAnything())
        list.append(mediaObject(QDomElement(), {&itemLevel}, complete));
    return list;
}

} // namespace Rivora

#include "podcastmedia_p.h"

#include "constants.h"
#include "elementtext_p.h"
#include "personimpl.h"
#include "tools.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace Rivora {

namespace {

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

// Calls visit(vocabulary, localName, element) for each element of children,
// a list vocabularyChildren() made.
template<class Visit>
void forEachVocabularyChild(const QList<QDomElement> &children, Visit visit)
{
    for (const QDomElement &element : children)
        visit(vocabularyOf(element), element.localName(), element);
}

// The first element of a name decides, as for the formats' own fields.
void keepFirst(QDomElement &slot, const QDomElement &element)
{
    if (slot.isNull())
        slot = element;
}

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
    return url.isEmpty() ? url : complete(element, url);
}

bool isOneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<bool> explicitFlag(const QDomElement &element)
{
    const QString text = textOf(element);
    if (isOneOf(text, {"true", "yes", "explicit"}))
        return true;
    if (isOneOf(text, {"false", "no", "clean"}))
        return false;
    return std::nullopt;
}

std::optional<bool> yesNoFlag(const QDomElement &element)
{
    const QString text = textOf(element);
    if (isOneOf(text, {"yes", "true"}))
        return true;
    if (isOneOf(text, {"no", "false"}))
        return false;
    return std::nullopt;
}

// Directories take only "yes" as set; anything else leaves the flag off.
bool isSet(const QDomElement &element)
{
    return yesNoFlag(element).value_or(false);
}

// Decimal digits only, so that no sign, blank or overflow slips through.
std::optional<qint64> count(const QString &text, qint64 maximum)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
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

// The title, description, thumbnails and player one level of Media RSS
// (an item, a group or a content element) gives its objects.
struct MediaLevel {
    QDomElement title;
    QDomElement description;
    QDomElement player;
    // Inline: most levels have a thumbnail or two and one content element.
    QVarLengthArray<QDomElement, 4> thumbnails;
    // Content and group elements, in document order.
    QVarLengthArray<QDomElement, 4> objects;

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

    bool describesAnything() const
    {
        return !title.isNull() || !description.isNull() || !player.isNull() || !thumbnails.isEmpty();
    }
};

MediaLevel readMediaLevel(const QList<QDomElement> &children)
{
    MediaLevel level;
    forEachVocabularyChild(children, [&level](Vocabulary vocabulary, const QString &name, const QDomElement &element) {
        if (vocabulary == Vocabulary::Media)
            level.take(name, element);
    });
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
    QStringList parts = trimmed.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() > 3)
        return std::nullopt;
    // "00:04:49.0": a fraction of the seconds, rounded down.
    QString &last = parts.last();
    const int point = last.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        const QStringRef fraction = last.midRef(point + 1);
        if (fraction.isEmpty() || !std::all_of(fraction.begin(), fraction.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        last.truncate(point);
    }
    qint64 seconds = 0;
    for (const QString &part : qAsConst(parts)) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        // 64 bits: hours near the int limit would overflow an int sum.
        seconds = seconds * 60 + (value < 0 ? 0 : value);
    }
    return seconds;
}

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
    // Feeds also write it without its slash, over https, or under the
    // address of the board that keeps it.
    QStringRef rest(&uri);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    return rest == QLatin1String("http://search.yahoo.com/mrss")
        || rest == QLatin1String("https://search.yahoo.com/mrss")
        || rest == QLatin1String("http://www.rssboard.org/media-rss");
}

PodcastInfo readPodcastInfo(const QList<QDomElement> &channel, const UrlCompleter &complete)
{
    QDomElement author, owner, explicitElement, type, image, summary, subtitle, keywords, newFeedUrl, block,
        completeElement, guid, locked, medium;
    QList<QDomElement> categories, funding;
    bool found = false;
    forEachVocabularyChild(channel, [&](Vocabulary vocabulary, const QString &name, const QDomElement &element) {
        if (vocabulary == Vocabulary::Itunes) {
            if (name == QLatin1String("author"))
                keepFirst(author, element);
            else if (name == QLatin1String("owner"))
                keepFirst(owner, element);
            else if (name == QLatin1String("explicit"))
                keepFirst(explicitElement, element);
            else if (name == QLatin1String("type"))
                keepFirst(type, element);
            else if (name == QLatin1String("category"))
                categories.append(element);
            else if (name == QLatin1String("image"))
                keepFirst(image, element);
            else if (name == QLatin1String("summary"))
                keepFirst(summary, element);
            else if (name == QLatin1String("subtitle"))
                keepFirst(subtitle, element);
            else if (name == QLatin1String("keywords"))
                keepFirst(keywords, element);
            else if (name == QLatin1String("new-feed-url"))
                keepFirst(newFeedUrl, element);
            else if (name == QLatin1String("block"))
                keepFirst(block, element);
            else if (name == QLatin1String("complete"))
                keepFirst(completeElement, element);
            else
                return;
        } else if (vocabulary == Vocabulary::Podcast) {
            if (name == QLatin1String("guid"))
                keepFirst(guid, element);
            else if (name == QLatin1String("locked"))
                keepFirst(locked, element);
            else if (name == QLatin1String("funding"))
                funding.append(element);
            else if (name == QLatin1String("medium"))
                keepFirst(medium, element);
            else
                return;
        } else {
            return;
        }
        found = true;
    });
    if (!found)
        return PodcastInfo();

    auto info = Records::create<PodcastInfo>();
    info->null = false;
    info->author = textOf(author);
    if (!owner.isNull()) {
        QDomElement name, email;
        forEachVocabularyChild(
            vocabularyChildren(owner), [&](Vocabulary vocabulary, const QString &local, const QDomElement &element) {
                if (vocabulary != Vocabulary::Itunes)
                    return;
                if (local == QLatin1String("name"))
                    keepFirst(name, element);
                else if (local == QLatin1String("email"))
                    keepFirst(email, element);
            });
        info->owner = PersonPtr(new PersonImpl(textOf(name), QString(), textOf(email)));
    }
    info->explicitContent = explicitFlag(explicitElement);
    info->type = textOf(type);
    for (const QDomElement &category : categories) {
        const QString text = attributeOf(category, QStringLiteral("text"));
        bool hasSubcategory = false;
        forEachVocabularyChild(
            vocabularyChildren(category), [&](Vocabulary vocabulary, const QString &local, const QDomElement &element) {
                if (vocabulary != Vocabulary::Itunes || local != QLatin1String("category"))
                    return;
                auto entry = Records::create<PodcastCategory>();
                entry->category = text;
                entry->subcategory = attributeOf(element, QStringLiteral("text"));
                info->categories.append(Records::wrap<PodcastCategory>(entry));
                hasSubcategory = true;
            });
        if (!hasSubcategory) {
            auto entry = Records::create<PodcastCategory>();
            entry->category = text;
            info->categories.append(Records::wrap<PodcastCategory>(entry));
        }
    }
    if (!image.isNull())
        info->image = urlAttribute(image, QStringLiteral("href"), complete);
    if (!summary.isNull())
        info->summary = normalize(textOf(summary));
    info->subtitle = textOf(subtitle);
    for (const QString &keyword : textOf(keywords).split(QLatin1Char(','))) {
        const QString trimmed = keyword.trimmed();
        if (!trimmed.isEmpty())
            info->keywords.append(trimmed);
    }
    const QString movedTo = textOf(newFeedUrl);
    info->newFeedUrl = movedTo.isEmpty() ? movedTo : complete(newFeedUrl, movedTo);
    info->block = isSet(block);
    info->complete = isSet(completeElement);
    info->guid = textOf(guid);
    info->locked = yesNoFlag(locked);
    for (const QDomElement &element : funding) {
        auto entry = Records::create<PodcastFunding>();
        entry->url = urlAttribute(element, QStringLiteral("url"), complete);
        entry->text = textOf(element);
        info->funding.append(Records::wrap<PodcastFunding>(entry));
    }
    info->medium = textOf(medium);
    return Records::wrap<PodcastInfo>(info);
}

EpisodeInfo readEpisodeInfo(const QList<QDomElement> &item, const UrlCompleter &complete)
{
    QDomElement title, subtitle, summary, explicitElement, episode, season, episodeType, image, block, chapters,
        podcastEpisode, podcastSeason, duration;
    QList<QDomElement> transcripts, soundbites, persons;
    bool found = false;
    forEachVocabularyChild(item, [&](Vocabulary vocabulary, const QString &name, const QDomElement &element) {
        if (vocabulary == Vocabulary::Itunes) {
            if (name == QLatin1String("title"))
                keepFirst(title, element);
            else if (name == QLatin1String("subtitle"))
                keepFirst(subtitle, element);
            else if (name == QLatin1String("summary"))
                keepFirst(summary, element);
            else if (name == QLatin1String("explicit"))
                keepFirst(explicitElement, element);
            else if (name == QLatin1String("episode"))
                keepFirst(episode, element);
            else if (name == QLatin1String("season"))
                keepFirst(season, element);
            else if (name == QLatin1String("episodeType"))
                keepFirst(episodeType, element);
            else if (name == QLatin1String("image"))
                keepFirst(image, element);
            else if (name == QLatin1String("block"))
                keepFirst(block, element);
            else if (name == QLatin1String("duration"))
                keepFirst(duration, element);
            else
                return;
        } else if (vocabulary == Vocabulary::Podcast) {
            if (name == QLatin1String("transcript"))
                transcripts.append(element);
            else if (name == QLatin1String("chapters"))
                keepFirst(chapters, element);
            else if (name == QLatin1String("soundbite"))
                soundbites.append(element);
            else if (name == QLatin1String("person"))
                persons.append(element);
            else if (name == QLatin1String("episode"))
                keepFirst(podcastEpisode, element);
            else if (name == QLatin1String("season"))
                keepFirst(podcastSeason, element);
            else
                return;
        } else {
            return;
        }
        found = true;
    });
    if (!found)
        return EpisodeInfo();

    auto info = Records::create<EpisodeInfo>();
    info->null = false;
    info->title = textOf(title);
    info->subtitle = textOf(subtitle);
    if (!summary.isNull())
        info->summary = normalize(textOf(summary));
    info->explicitContent = explicitFlag(explicitElement);
    // The podcast namespace numbers episodes and seasons too; the iTunes
    // number wins when both read.
    info->episode = intCount(textOf(episode));
    if (!info->episode)
        info->episode = intCount(textOf(podcastEpisode));
    info->season = intCount(textOf(season));
    if (!info->season)
        info->season = intCount(textOf(podcastSeason));
    info->duration = durationSeconds(textOf(duration));
    info->episodeType = textOf(episodeType);
    if (!image.isNull())
        info->image = urlAttribute(image, QStringLiteral("href"), complete);
    info->block = isSet(block);
    for (const QDomElement &element : transcripts) {
        auto entry = Records::create<PodcastTranscript>();
        entry->url = urlAttribute(element, QStringLiteral("url"), complete);
        entry->type = attributeOf(element, QStringLiteral("type"));
        entry->language = attributeOf(element, QStringLiteral("language"));
        entry->rel = attributeOf(element, QStringLiteral("rel"));
        info->transcripts.append(Records::wrap<PodcastTranscript>(entry));
    }
    if (!chapters.isNull()) {
        auto entry = Records::create<PodcastChapters>();
        entry->null = false;
        entry->url = urlAttribute(chapters, QStringLiteral("url"), complete);
        entry->type = attributeOf(chapters, QStringLiteral("type"));
        info->chapters = Records::wrap<PodcastChapters>(entry);
    }
    for (const QDomElement &element : soundbites) {
        auto entry = Records::create<PodcastSoundbite>();
        entry->start = seconds(attributeOf(element, QStringLiteral("startTime")));
        entry->duration = seconds(attributeOf(element, QStringLiteral("duration")));
        entry->title = textOf(element);
        info->soundbites.append(Records::wrap<PodcastSoundbite>(entry));
    }
    for (const QDomElement &element : persons) {
        auto entry = Records::create<PodcastPerson>();
        entry->name = textOf(element);
        entry->role = attributeOf(element, QStringLiteral("role"));
        entry->group = attributeOf(element, QStringLiteral("group"));
        entry->href = urlAttribute(element, QStringLiteral("href"), complete);
        entry->img = urlAttribute(element, QStringLiteral("img"), complete);
        info->persons.append(Records::wrap<PodcastPerson>(entry));
    }
    return Records::wrap<EpisodeInfo>(info);
}

QList<MediaContent> readMediaContents(const QList<QDomElement> &item, const UrlCompleter &complete)
{
    QList<MediaContent> list;
    const MediaLevel itemLevel = readMediaLevel(item);
    for (const QDomElement &object : itemLevel.objects) {
        if (object.localName() == QLatin1String("content")) {
            const MediaLevel own = readMediaLevel(object);
            list.append(mediaObject(object, {&own, &itemLevel}, complete));
            continue;
        }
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
        if (!hasContent && group.describesAnything())
            list.append(mediaObject(QDomElement(), {&group, &itemLevel}, complete));
    }
    if (list.isEmpty() && itemLevel.describesAnything())
        list.append(mediaObject(QDomElement(), {&itemLevel}, complete));
    return list;
}

} // namespace Rivora

#ifndef RIVORA_PODCASTMEDIA_P_H
#define RIVORA_PODCASTMEDIA_P_H

#include "episodeinfo.h"
#include "mediacontent.h"
#include "mediathumbnail.h"
#include "podcastcategory.h"
#include "podcastchapters.h"
#include "podcastfunding.h"
#include "podcastinfo.h"
#include "podcastperson.h"
#include "podcastsoundbite.h"
#include "podcasttranscript.h"

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The records behind the podcast and media value objects, and the readers
// that fill them from the iTunes, podcast-namespace and Media RSS elements
// of a channel, item or entry. The formats call the readers; each passes
// its own way of completing relative URLs.

namespace Rivora {

// The one record all null values of a kind share, so that making one costs no
// allocation (items without episode or media make several).
template<class Private>
const QSharedPointer<const Private> &nullRecord()
{
    static const QSharedPointer<const Private> record(new Private);
    return record;
}

// Makes records and the handles over them; the handles' constructors that take
// a record are private, and this is their one friend.
struct Records {
    template<class T>
    static QSharedPointer<typename T::Private> create()
    {
        return QSharedPointer<typename T::Private>::create();
    }
    template<class T>
    static T wrap(const QSharedPointer<const typename T::Private> &record)
    {
        return T(record);
    }
};

class PodcastCategory::Private
{
public:
    QString category;
    QString subcategory;
};

class PodcastFunding::Private
{
public:
    QString url;
    QString text;
};

class PodcastTranscript::Private
{
public:
    QString url;
    QString type;
    QString language;
    QString rel;
};

class PodcastChapters::Private
{
public:
    bool null = true;
    QString url;
    QString type;
};

class PodcastSoundbite::Private
{
public:
    std::optional<double> start;
    std::optional<double> duration;
    QString title;
};

class PodcastPerson::Private
{
public:
    QString name;
    QString role;
    QString group;
    QString href;
    QString img;
};

class MediaThumbnail::Private
{
public:
    QString url;
    std::optional<int> width;
    std::optional<int> height;
};

class MediaContent::Private
{
public:
    QString url;
    QString type;
    QString medium;
    std::optional<qint64> fileSize;
    std::optional<qint64> duration;
    std::optional<int> width;
    std::optional<int> height;
    QString lang;
    bool isDefault = false;
    QString title;
    QString description;
    QList<MediaThumbnail> thumbnails;
    QString player;
};

class EpisodeInfo::Private
{
public:
    bool null = true;
    QString title;
    QString subtitle;
    QString summary;
    std::optional<bool> explicitContent;
    std::optional<int> episode;
    std::optional<int> season;
    std::optional<qint64> duration;
    QString episodeType;
    QString image;
    bool block = false;
    QList<PodcastTranscript> transcripts;
    PodcastChapters chapters;
    QList<PodcastSoundbite> soundbites;
    QList<PodcastPerson> persons;
};

class PodcastInfo::Private
{
public:
    bool null = true;
    QString author;
    PersonPtr owner;
    std::optional<bool> explicitContent;
    QString type;
    QList<PodcastCategory> categories;
    QString image;
    QString summary;
    QString subtitle;
    QStringList keywords;
    QString newFeedUrl;
    bool block = false;
    bool complete = false;
    QString guid;
    std::optional<bool> locked;
    QList<PodcastFunding> funding;
    QString medium;
};

// A non-empty URL as written in element, made absolute the way the format
// makes its own links absolute.
using UrlCompleter = std::function<QString(const QDomElement &element, const QString &url)>;

// Seconds of an iTunes duration, "h:mm:ss", "mm:ss" or "ss", the last part
// with an optional fraction (dropped); white space around it is ignored.
// Parts need not stay under 60. Empty when unreadable.
std::optional<qint64> durationSeconds(const QString &text);

// Whether uri names Media RSS: its own URI or one of the others feeds use.
bool isMediaRssNamespace(const QString &uri);

// Whether uri names the iTunes vocabulary: feeds write its URI with any
// capitalisation.
bool isItunesNamespace(const QString &uri);

// The child elements of parent in the iTunes, podcast or Media RSS
// vocabulary, in document order: what the readers below look at. A format
// may keep the list for the several readers of one element.
QList<QDomElement> vocabularyChildren(const QDomElement &parent);

PodcastInfo readPodcastInfo(const QList<QDomElement> &channelChildren, const UrlCompleter &complete);
EpisodeInfo readEpisodeInfo(const QList<QDomElement> &itemChildren, const UrlCompleter &complete);

// The Media RSS objects of an item or entry, in document order.
QList<MediaContent> readMediaContents(const QList<QDomElement> &itemChildren, const UrlCompleter &complete);

} // namespace Rivora

#endif

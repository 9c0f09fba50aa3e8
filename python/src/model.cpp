/*
 * Parses a feed's bytes and lays the result out as nested maps and lists of QVariant, ready to be
 * handed on to Python. parseFeed() builds the source, runs the parser collection over it and
 * passes the feed to a Builder, which walks the feed, its items and their parts. Each absent value
 * becomes an invalid QVariant by way of a few small helpers, so absent and empty stay apart. With
 * the compat option the Builder adds a second map, _compat, to the feed and to each item, drawn
 * from the format's own classes and the DOM. For RDF feeds those DOM details are collected before
 * the items are built, since the items look them up by URI.
 */
#include "model.h"

#include <rivora/atom/entry.h>
#include <rivora/atom/feeddocument.h>
#include <rivora/atom/generator.h>
#include <rivora/atom/link.h>
#include <rivora/atom/person.h>
#include <rivora/category.h>
#include <rivora/constants.h>
#include <rivora/documentvisitor.h>
#include <rivora/elementwrapper.h>
#include <rivora/enclosure.h>
#include <rivora/episodeinfo.h>
#include <rivora/feed.h>
#include <rivora/image.h>
#include <rivora/item.h>
#include <rivora/jsonfeed/document.h>
#include <rivora/mediacontent.h>
#include <rivora/mediathumbnail.h>
#include <rivora/parsercollection.h>
#include <rivora/person.h>
#include <rivora/podcastcategory.h>
#include <rivora/podcastchapters.h>
#include <rivora/podcastfunding.h>
#include <rivora/podcastinfo.h>
#include <rivora/podcastperson.h>
#include <rivora/podcastsoundbite.h>
#include <rivora/podcasttranscript.h>
#include <rivora/rdf/dublincore.h>
#include <rivora/rdf/item.h>
#include <rivora/rdf/resource.h>
#include <rivora/rss2/document.h>
#include <rivora/rss2/item.h>
#include <rivora/rss2/source.h>
#include <rivora/sanitizer.h>
#include <rivora/specificdocument.h>
#include <rivora/specificitem.h>
#include <rivora/tools.h>

#include <QDateTime>
#include <QDomDocument>
#include <QDomDocumentType>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <optional>

namespace {

using Map = QVariantMap;
using List = QVariantList;

// A null string means the feed lacks the value and becomes an invalid QVariant. An empty string
// that is not null stays a string, so callers can tell the two apart.
QVariant string(const QString &value)
{
    return value.isNull() ? QVariant() : QVariant(value);
}

// Zero stands for no date, so a feed that really says 1970-01-01 00:00:00 UTC reads as undated.
// Other values count seconds since then: 86400 gives 1970-01-02 00:00 UTC. The value is widened to
// 64 bits first, so large unsigned values do not turn negative.
QVariant date(uint value)
{
    return value == 0 ? QVariant() : QVariant(QDateTime::fromSecsSinceEpoch(qint64(value), Qt::UTC));
}

// Only an empty optional becomes none. A false or a 0 that the feed states is kept as a value,
// which is what makes explicit or season three-way: absent, false or zero, and set.
template<class T>
QVariant optional(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

// The list as a const value, so that iterating it does not detach it.
template<class T>
const QList<T> constList(const QList<T> &list)
{
    // The copy shares its data with the original, and a range-for keeps the returned temporary
    // alive until the loop ends.
    return list;
}

// Tells which format a document has through double dispatch, and keeps a typed pointer for the
// formats whose own fields are read later. The pointers are borrowed: the document must be held
// elsewhere for as long as the visitor is used.
class FormatVisitor : public Rivora::DocumentVisitor
{
public:
    bool visitRSS2Document(Rivora::RSS2::Document *document) override
    {
        rss2 = document;
        return found(QStringLiteral("rss2"));
    }
    // No pointer is kept for RDF, so the code below recognises it by the format string and reads
    // its extra values from the DOM.
    bool visitRDFDocument(Rivora::RDF::Document *) override { return found(QStringLiteral("rdf")); }
    bool visitAtomFeedDocument(Rivora::Atom::FeedDocument *document) override
    {
        atom = document;
        return found(QStringLiteral("atom"));
    }
    // A lone entry reports atom but leaves the atom pointer null. Code that needs the feed's own
    // fields must therefore test the pointer and not the format.
    bool visitAtomEntryDocument(Rivora::Atom::EntryDocument *) override { return found(QStringLiteral("atom")); }
    bool visitJsonFeedDocument(Rivora::JsonFeed::Document *document) override
    {
        json = document;
        return found(QStringLiteral("jsonfeed"));
    }

    // Stays a null string when the feed has no specific document to visit.
    QString format;
    Rivora::RSS2::Document *rss2 = nullptr;
    Rivora::Atom::FeedDocument *atom = nullptr;
    Rivora::JsonFeed::Document *json = nullptr;

private:
    bool found(const QString &name)
    {
        format = name;
        return true;
    }
};

// The feed as Python sees it; the keys are the tool's --json keys.
class Builder
{
public:
    explicit Builder(const ModelOptions &options)
        : m_options(options)
    {
    }

    // Settles the format first, as both the RDF lookup and the _compat map depend on it, then
    // builds the items, then the feed's own map around them.
    Map feed(const Rivora::FeedPtr &feed, const Rivora::DocumentSource &source)
    {
        FormatVisitor visitor;
        if (const Rivora::SpecificDocumentPtr document = feed->specificDocument())
            document->accept(&visitor);
        // Must run before the items are built: compatItem() only looks up what this has stored,
        // and with an empty table the RDF items would lose their dates and extensions.
        if (m_options.compat && visitor.format == QLatin1String("rdf"))
            findRdfItems(source);
        List items;
        // Null entries are left out, so the list can be shorter than the one the feed gives.
        for (const Rivora::ItemPtr &entry : feed->items()) {
            if (entry)
                items.append(item(*entry));
        }
        Map map{{QStringLiteral("format"), visitor.format}, {QStringLiteral("title"), html(feed->title())},
            {QStringLiteral("link"), string(feed->link())}, {QStringLiteral("description"), html(feed->description())},
            {QStringLiteral("language"), string(feed->language())},
            {QStringLiteral("copyright"), html(feed->copyright())},
            {QStringLiteral("authors"), persons(feed->authors())},
            {QStringLiteral("categories"), categories(feed->categories())},
            {QStringLiteral("image"), image(feed->image())}, {QStringLiteral("icon"), image(feed->icon())},
            {QStringLiteral("items"), items}, {QStringLiteral("podcast"), podcast(feed->podcast())}};
        if (m_options.compat)
            map.insert(QStringLiteral("_compat"), compatFeed(visitor, source));
        return map;
    }

private:
    // An HTML text field as asked for.
    QVariant html(const QString &value) const
    {
        // Tested before anything else, so that an absent field stays none and does not come out of
        // the conversions as an empty text.
        if (value.isNull())
            return QVariant();
        // Sanitizing comes before the conversion to plain text, which needs the markup still in
        // place. With both options on, the plain text is made from what the sanitizer left.
        QString text = m_options.sanitize ? Rivora::sanitizeHtml(value, m_options.baseUrl) : value;
        if (m_options.plain)
            text = Rivora::htmlToPlainText(text);
        return text;
    }

    // Null pointers are skipped, but a person whose fields are all absent still gives an entry
    // with three none values.
    static List persons(const QList<Rivora::PersonPtr> &list)
    {
        List array;
        for (const Rivora::PersonPtr &person : list) {
            if (!person)
                continue;
            array.append(Map{{QStringLiteral("name"), string(person->name())},
                {QStringLiteral("uri"), string(person->uri())}, {QStringLiteral("email"), string(person->email())}});
        }
        return array;
    }

    // As with persons, null pointers are dropped while the order of the others is kept. Term,
    // scheme and label are none one by one when absent.
    static List categories(const QList<Rivora::CategoryPtr> &list)
    {
        List array;
        for (const Rivora::CategoryPtr &category : list) {
            if (!category)
                continue;
            array.append(Map{{QStringLiteral("term"), string(category->term())},
                {QStringLiteral("scheme"), string(category->scheme())},
                {QStringLiteral("label"), string(category->label())}});
        }
        return array;
    }

    // A null pointer and an image object without content both count as no image, so callers test a
    // single value. Width and height are passed on as the model gives them, which means a size the
    // feed left out is not turned into none here.
    QVariant image(const Rivora::ImagePtr &image) const
    {
        if (!image || image->isNull())
            return QVariant();
        return Map{{QStringLiteral("url"), string(image->url())}, {QStringLiteral("title"), html(image->title())},
            {QStringLiteral("link"), string(image->link())},
            {QStringLiteral("description"), html(image->description())}, {QStringLiteral("width"), image->width()},
            {QStringLiteral("height"), image->height()}};
    }

    // The cast makes the duration a 64-bit integer whatever integer type the enclosure uses for
    // it. Length and duration are plain numbers here, with no none for an absent one.
    static List enclosures(const QList<Rivora::EnclosurePtr> &list)
    {
        List array;
        for (const Rivora::EnclosurePtr &enclosure : list) {
            if (!enclosure)
                continue;
            array.append(Map{{QStringLiteral("url"), string(enclosure->url())},
                {QStringLiteral("title"), string(enclosure->title())},
                {QStringLiteral("type"), string(enclosure->type())}, {QStringLiteral("length"), enclosure->length()},
                {QStringLiteral("duration"), qint64(enclosure->duration())}});
        }
        return array;
    }

    QVariant podcast(const Rivora::PodcastInfo &info) const
    {
        // A feed without podcast data gives none for the whole key, not a map full of none values.
        if (info.isNull())
            return QVariant();
        // Relies on owner() giving an object even when the feed names no owner. Its isNull() is
        // what tells, and the owner key is then none.
        const Rivora::PersonPtr owner = info.owner();
        List categories;
        for (const Rivora::PodcastCategory &category : constList(info.categories())) {
            categories.append(Map{{QStringLiteral("category"), string(category.category())},
                {QStringLiteral("subcategory"), string(category.subcategory())}});
        }
        List funding;
        for (const Rivora::PodcastFunding &entry : constList(info.funding()))
            funding.append(
                Map{{QStringLiteral("url"), string(entry.url())}, {QStringLiteral("text"), string(entry.text())}});
        List keywords;
        for (const QString &keyword : info.keywords())
            keywords.append(keyword);
        // explicit and locked are optionals and can be none, whereas block and complete are plain
        // booleans and read false when the feed is silent or says no. The image is given as its
        // URL alone, unlike the feed's image, which is a map.
        return Map{{QStringLiteral("author"), string(info.author())},
            {QStringLiteral("owner"),
                owner->isNull() ? QVariant()
                                : Map{{QStringLiteral("name"), string(owner->name())},
                                    {QStringLiteral("email"), string(owner->email())}}},
            {QStringLiteral("explicit"), optional(info.explicitContent())},
            {QStringLiteral("type"), string(info.type())}, {QStringLiteral("categories"), categories},
            {QStringLiteral("image"), string(info.image()->url())}, {QStringLiteral("summary"), html(info.summary())},
            {QStringLiteral("subtitle"), string(info.subtitle())}, {QStringLiteral("keywords"), keywords},
            {QStringLiteral("newFeedUrl"), string(info.newFeedUrl())}, {QStringLiteral("block"), info.block()},
            {QStringLiteral("complete"), info.complete()}, {QStringLiteral("guid"), string(info.guid())},
            {QStringLiteral("locked"), optional(info.locked())}, {QStringLiteral("funding"), funding},
            {QStringLiteral("medium"), string(info.medium())}};
    }

    // Follows podcast() for a single item: none when the item has no episode data, otherwise a map
    // whose lists may be empty.
    QVariant episode(const Rivora::EpisodeInfo &info) const
    {
        if (info.isNull())
            return QVariant();
        List transcripts;
        for (const Rivora::PodcastTranscript &transcript : constList(info.transcripts())) {
            transcripts.append(Map{{QStringLiteral("url"), string(transcript.url())},
                {QStringLiteral("type"), string(transcript.type())},
                {QStringLiteral("language"), string(transcript.language())},
                {QStringLiteral("rel"), string(transcript.rel())}});
        }
        // Fetched once because both the null test and the two fields below use it. An item without
        // chapters gives none for the key.
        const Rivora::PodcastChapters chapters = info.chapters();
        List soundbites;
        for (const Rivora::PodcastSoundbite &soundbite : constList(info.soundbites())) {
            soundbites.append(Map{{QStringLiteral("start"), optional(soundbite.start())},
                {QStringLiteral("duration"), optional(soundbite.duration())},
                {QStringLiteral("title"), string(soundbite.title())}});
        }
        List persons;
        for (const Rivora::PodcastPerson &person : constList(info.persons())) {
            persons.append(
                Map{{QStringLiteral("name"), string(person.name())}, {QStringLiteral("role"), string(person.role())},
                    {QStringLiteral("group"), string(person.group())}, {QStringLiteral("href"), string(person.href())},
                    {QStringLiteral("img"), string(person.image()->url())}});
        }
        // Duration, episode and season come as optionals, so an episode numbered 0 stays 0 and is
        // not taken for a missing number.
        return Map{{QStringLiteral("title"), string(info.title())},
            {QStringLiteral("subtitle"), string(info.subtitle())}, {QStringLiteral("summary"), html(info.summary())},
            {QStringLiteral("explicit"), optional(info.explicitContent())},
            {QStringLiteral("duration"), optional(info.duration())},
            {QStringLiteral("episode"), optional(info.episode())}, {QStringLiteral("season"), optional(info.season())},
            {QStringLiteral("episodeType"), string(info.episodeType())},
            {QStringLiteral("image"), string(info.image()->url())}, {QStringLiteral("block"), info.block()},
            {QStringLiteral("transcripts"), transcripts},
            {QStringLiteral("chapters"),
                chapters.isNull() ? QVariant()
                                  : Map{{QStringLiteral("url"), string(chapters.url())},
                                      {QStringLiteral("type"), string(chapters.type())}}},
            {QStringLiteral("soundbites"), soundbites}, {QStringLiteral("persons"), persons}};
    }

    // The objects are held by value, so there is no null test as for enclosures. Each one carries
    // its own list of thumbnails, empty when it has none, and its sizes are none unless the feed
    // states them.
    static List media(const QList<Rivora::MediaContent> &list)
    {
        List array;
        for (const Rivora::MediaContent &object : list) {
            List thumbnails;
            for (const Rivora::MediaThumbnail &thumbnail : constList(object.thumbnails())) {
                thumbnails.append(Map{{QStringLiteral("url"), string(thumbnail.url())},
                    {QStringLiteral("width"), optional(thumbnail.width())},
                    {QStringLiteral("height"), optional(thumbnail.height())}});
            }
            array.append(Map{{QStringLiteral("url"), string(object.url())},
                {QStringLiteral("type"), string(object.type())}, {QStringLiteral("medium"), string(object.medium())},
                {QStringLiteral("fileSize"), optional(object.fileSize())},
                {QStringLiteral("duration"), optional(object.duration())},
                {QStringLiteral("width"), optional(object.width())},
                {QStringLiteral("height"), optional(object.height())},
                {QStringLiteral("lang"), string(object.language())}, {QStringLiteral("isDefault"), object.isDefault()},
                {QStringLiteral("title"), string(object.title())},
                {QStringLiteral("description"), string(object.description())},
                {QStringLiteral("thumbnails"), thumbnails}, {QStringLiteral("player"), string(object.player())}});
        }
        return array;
    }

    // Builds the neutral map of one item. It is const and keeps nothing between items, so their
    // order does not matter; only the table from findRdfItems() must be ready.
    Map item(const Rivora::Item &item) const
    {
        Map map{{QStringLiteral("id"), string(item.id())}, {QStringLiteral("title"), html(item.title())},
            {QStringLiteral("link"), string(item.link())}, {QStringLiteral("description"), html(item.description())},
            {QStringLiteral("content"), html(item.content())},
            {QStringLiteral("datePublished"), date(item.datePublished())},
            {QStringLiteral("dateUpdated"), date(item.dateUpdated())},
            {QStringLiteral("authors"), persons(item.authors())}, {QStringLiteral("language"), string(item.language())},
            {QStringLiteral("categories"), categories(item.categories())},
            {QStringLiteral("enclosures"), enclosures(item.enclosures())},
            {QStringLiteral("commentsCount"), item.commentsCount()},
            {QStringLiteral("commentsLink"), string(item.commentsLink())},
            {QStringLiteral("commentsFeed"), string(item.commentsFeed())},
            {QStringLiteral("commentPostUri"), string(item.commentPostUri())},
            {QStringLiteral("episode"), episode(item.episode())}, {QStringLiteral("media"), media(item.media())},
            {QStringLiteral("image"), image(item.image())}};
        // Kept under one key of its own because names repeat with other meanings: authors in
        // _compat, for example, holds only an Atom entry's own authors, while authors above is
        // what the neutral model gives.
        if (m_options.compat)
            map.insert(QStringLiteral("_compat"), compatItem(item));
        return map;
    }

    // What feedparser tells apart and the neutral model does not.

    static QString feedparserVersion(const FormatVisitor &visitor, const Rivora::DocumentSource &source)
    {
        // JSON comes first because it has no XML root element for the tests below to look at.
        if (visitor.json) {
            const QString version = visitor.json->version();
            // The version is a URL and only its end is compared: one ending in /1.1 gives json11,
            // and whatever else it holds, such as an ending of /1, gives json1.
            return version.endsWith(QLatin1String("/1.1")) ? QStringLiteral("json11") : QStringLiteral("json1");
        }
        const QDomElement root = source.asDomDocument().documentElement();
        const QString name = root.localName().isEmpty() ? root.tagName() : root.localName();
        if (visitor.rss2) {
            // The DOCTYPE of Netscape's 0.91 tells it from UserLand's.
            const QDomDocumentType doctype = source.asDomDocument().doctype();
            // The two identifiers are joined so that one search covers both; without a DOCTYPE
            // both are empty and nothing matches. This has to come before the version attribute,
            // which is 0.91 for both variants and would give rss091u.
            if ((doctype.publicId() + doctype.systemId()).contains(QLatin1String("netscape"), Qt::CaseInsensitive))
                return QStringLiteral("rss091n");
            const QString version = root.attribute(QStringLiteral("version"));
            // Built once, at the first call that gets here. Only exact versions match: 0.92 gives
            // rss092, while 0.92.1 falls through to the line below.
            static const QHash<QString, QString> versions{{QStringLiteral("0.91"), QStringLiteral("rss091u")},
                {QStringLiteral("0.92"), QStringLiteral("rss092")}, {QStringLiteral("0.93"), QStringLiteral("rss093")},
                {QStringLiteral("0.94"), QStringLiteral("rss094")}};
            if (versions.contains(version))
                return versions.value(version);
            // Takes in 2.0 as well as longer forms such as 2.0.1. A missing or unknown version
            // gives the bare rss.
            return version.startsWith(QLatin1String("2.")) ? QStringLiteral("rss20") : QStringLiteral("rss");
        }
        if (visitor.format == QLatin1String("rdf")) {
            // The vocabulary of the channel tells 0.90 from 1.0.
            const QDomElement channel = root.firstChildElement();
            // Looks at each child of the root in turn, not just the first. One element in the 0.90
            // vocabulary is enough to decide, and a document without one counts as 1.0.
            for (QDomElement child = channel; !child.isNull(); child = child.nextSiblingElement()) {
                if (child.namespaceURI() == QLatin1String("http://my.netscape.com/rdf/simple/0.9/"))
                    return QStringLiteral("rss090");
            }
            return QStringLiteral("rss10");
        }
        if (visitor.format == QLatin1String("atom")) {
            // The namespace settles 1.0. Otherwise the version attribute of the root decides, and
            // a root with neither sign gives atom without a number.
            if (root.namespaceURI() == Rivora::Atom::atom1Namespace())
                return QStringLiteral("atom10");
            return root.attribute(QStringLiteral("version")) == QLatin1String("0.3") ? QStringLiteral("atom03")
                                                                                     : QStringLiteral("atom");
        }
        Q_UNUSED(name);
        return QString();
    }

    // The text of the first child element called name in namespace and
    // the date it reads as; nothing when there is no such element.
    static void insertDate(Map &map, const QString &key, const Rivora::ElementWrapper &element,
        const QString &namespaceURI, const QString &name, Rivora::DateFormat hint)
    {
        // The first element found for a key wins, so the order of the calls in insertDates() is an
        // order of preference.
        if (map.contains(key))
            return;
        const QString text = element.extractElementTextNS(namespaceURI, name);
        // An empty element leaves the key unset, which lets a later and less preferred element
        // still supply the date.
        if (text.isEmpty())
            return;
        // The text is kept even when it cannot be read as a date. If the parsed value is 0, the
        // entry holds the feed's text beside a date of none.
        map.insert(
            key, Map{{QStringLiteral("text"), text}, {QStringLiteral("date"), date(Rivora::parseDate(text, hint))}});
    }

    // feedparser's dates: published, updated, created and expired, each
    // with the text the feed gave.
    static void insertDates(Map &map, const Rivora::ElementWrapper &element, bool atom)
    {
        // Maps the date elements of several vocabularies to four keys, the format's own elements
        // first and Dublin Core after them. An Atom entry with both updated and dc:date keeps the
        // first, while an RSS item with only dc:date gets its updated from that.
        const QString atom1 = Rivora::Atom::atom1Namespace();
        const QString atom03 = Rivora::Atom::atom0_3Namespace();
        const QString dc = Rivora::dublinCoreNamespace();
        const auto published = QStringLiteral("published");
        const auto updated = QStringLiteral("updated");
        if (atom) {
            insertDate(map, published, element, atom1, published, Rivora::ISODate);
            // Atom 0.3 has other names for the same dates: issued stands for published and
            // modified for updated.
            insertDate(map, published, element, atom03, QStringLiteral("issued"), Rivora::ISODate);
            insertDate(map, updated, element, atom1, updated, Rivora::ISODate);
            insertDate(map, updated, element, atom03, QStringLiteral("modified"), Rivora::ISODate);
            insertDate(map, QStringLiteral("created"), element, atom03, QStringLiteral("created"), Rivora::ISODate);
        } else {
            // A null namespace asks for elements outside any namespace, which is where RSS keeps
            // its own. These use the RFC date form, the elements of the other vocabularies the ISO
            // one.
            insertDate(map, published, element, QString(), QStringLiteral("pubDate"), Rivora::RFCDate);
            insertDate(map, updated, element, QString(), QStringLiteral("lastBuildDate"), Rivora::RFCDate);
            insertDate(map, updated, element, atom1, updated, Rivora::ISODate);
            insertDate(
                map, QStringLiteral("expired"), element, QString(), QStringLiteral("expirationDate"), Rivora::RFCDate);
        }
        const QString terms = QStringLiteral("http://purl.org/dc/terms/");
        // A plain dc:date counts as updated, not published. It is tried before dcterms:modified,
        // so it wins when a feed has both.
        insertDate(map, updated, element, dc, QStringLiteral("date"), Rivora::ISODate);
        insertDate(map, updated, element, terms, QStringLiteral("modified"), Rivora::ISODate);
        insertDate(map, published, element, terms, QStringLiteral("issued"), Rivora::ISODate);
        insertDate(map, QStringLiteral("created"), element, terms, QStringLiteral("created"), Rivora::ISODate);
    }

    // The texts of the children called name in namespaceURI, empty ones left out.
    static List texts(const Rivora::ElementWrapper &element, const QString &namespaceURI, const QString &name)
    {
        List list;
        for (const QDomElement &child : element.elementsByTagNameNS(namespaceURI, name)) {
            // The text of nested elements is joined in and their tags are dropped. Trimming first
            // means that an element with only white space counts as empty.
            const QString text = child.text().trimmed();
            if (!text.isEmpty())
                list.append(text);
        }
        return list;
    }

    static List dcSubjects(const Rivora::ElementWrapper &element)
    {
        return texts(element, Rivora::dublinCoreNamespace(), QStringLiteral("subject"));
    }

    // Trims each text and drops the blank ones: the parts "news", " tech" and " " give "news" and
    // "tech".
    static List stringList(const QStringList &strings)
    {
        List list;
        for (const QString &text : strings) {
            if (!text.trimmed().isEmpty())
                list.append(text.trimmed());
        }
        return list;
    }

    // The childless children of parent in other vocabularies than the ones
    // the model reads, as [namespace, prefix, name, text]: feedparser gives
    // them as prefix_name.
    static List extensions(const QDomElement &parent)
    {
        // Adding a namespace here takes its elements out of the extensions key. Dublin Core is not
        // in the set, so dc:creator, for example, is listed although dc:subject also has a key of
        // its own.
        static const QSet<QString> read{Rivora::Atom::atom1Namespace(), Rivora::Atom::atom0_3Namespace(),
            Rivora::itunesNamespace(), Rivora::mediaRssNamespace(), Rivora::contentNameSpace(),
            Rivora::xhtmlNamespace(), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"),
            QStringLiteral("http://purl.org/rss/1.0/")};
        List list;
        for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString namespaceURI = child.namespaceURI();
            // Elements without a namespace belong to RSS itself. Those with child elements are
            // left out because an entry has room for one text only.
            if (namespaceURI.isEmpty() || read.contains(namespaceURI) || !child.firstChildElement().isNull())
                continue;
            // The explicit QVariant keeps the four values together as one entry. Appending the
            // bare list would add its four values to the outer list one by one. A dc:creator of
            // Ann becomes the namespace, "dc", "creator" and "Ann".
            list.append(QVariant(List{namespaceURI, child.prefix(), child.localName(), child.text().trimmed()}));
        }
        return list;
    }

    // The description, itunes:summary and content:encoded children of an
    // RSS item in their order, as [kind, whether it holds text]: feedparser's
    // summary and content depend on it.
    static List summaryOrder(const QDomElement &item)
    {
        // Repeated elements are listed each time they occur. An item with a filled description
        // followed by an empty content:encoded gives [["description", true], ["content", false]].
        List order;
        for (QDomElement child = item.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString namespaceURI = child.namespaceURI();
            const QString name = child.localName();
            QString kind;
            if (namespaceURI.isEmpty() && name == QLatin1String("description"))
                kind = QStringLiteral("description");
            else if (namespaceURI == Rivora::itunesNamespace() && name == QLatin1String("summary"))
                kind = QStringLiteral("itunes_summary");
            else if (namespaceURI == Rivora::contentNameSpace() && name == QLatin1String("encoded"))
                kind = QStringLiteral("content");
            else
                continue;
            // Wrapped in a QVariant for the same reason as in extensions(): the pair must stay one
            // entry.
            order.append(QVariant(List{kind, !child.text().trimmed().isEmpty()}));
        }
        return order;
    }

    // A length of 0 is taken as not given and becomes none, so a link that states 0 looks the same
    // as one without a length.
    static List atomLinks(const QList<Rivora::Atom::Link> &links)
    {
        List array;
        for (const Rivora::Atom::Link &link : links) {
            array.append(Map{{QStringLiteral("href"), string(link.href())}, {QStringLiteral("rel"), string(link.rel())},
                {QStringLiteral("type"), string(link.type())}, {QStringLiteral("title"), string(link.title())},
                {QStringLiteral("hreflang"), string(link.hrefLanguage())},
                {QStringLiteral("length"), link.length() ? QVariant(link.length()) : QVariant()}});
        }
        return array;
    }

    // The counterpart of persons() for Atom's own class, with the same three keys. The persons are
    // held by value, so there is no null test.
    static List atomPersons(const QList<Rivora::Atom::Person> &list)
    {
        List array;
        for (const Rivora::Atom::Person &person : list) {
            array.append(Map{{QStringLiteral("name"), string(person.name())},
                {QStringLiteral("uri"), string(person.uri())}, {QStringLiteral("email"), string(person.email())}});
        }
        return array;
    }

    // The type attribute of the first child of element in the Atom
    // namespace called name: "text", "html", "xhtml" or what it says.
    static QVariant atomTextType(const QDomElement &element, const QString &name)
    {
        // The first matching child decides, even if a later one of the same name has another type.
        // Both Atom namespaces are accepted, so the method serves 0.3 and 1.0 alike.
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.localName() == name
                && (child.namespaceURI() == Rivora::Atom::atom1Namespace()
                    || child.namespaceURI() == Rivora::Atom::atom0_3Namespace())) {
                const QString type = child.attribute(QStringLiteral("type"));
                // A missing or empty attribute means text, Atom's default. Other values go out
                // unchanged, including media types such as text/html.
                return type.isEmpty() ? QStringLiteral("text") : type;
            }
        }
        // No such element: the invalid value makes atomTypes() leave the name out.
        return QVariant();
    }

    // Holds only the elements that are there: an entry with an HTML title and no summary gives
    // title as "html" and no summary key.
    static Map atomTypes(const QDomElement &element)
    {
        Map types;
        for (const QString &name : {QStringLiteral("title"), QStringLiteral("subtitle"), QStringLiteral("summary"),
                 QStringLiteral("rights"), QStringLiteral("content")}) {
            const QVariant type = atomTextType(element, name);
            if (type.isValid())
                types.insert(name, type);
        }
        return types;
    }

    // The declarations on the root element, which Qt's DOM does not keep.
    static Map namespaces(const Rivora::DocumentSource &source)
    {
        Map map;
        // Reads the bytes a second time with a stream reader, but only as far as the root element,
        // so the cost does not grow with the number of items.
        QXmlStreamReader reader(source.asByteArray());
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {}
        // The loop above also ends at the end of the input or at an error. No root was reached
        // then, and the map stays empty.
        if (reader.tokenType() != QXmlStreamReader::StartElement)
            return map;
        // A default namespace has no prefix and so is stored under an empty key. Declarations on
        // elements further down are not collected.
        for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations())
            map.insert(declaration.prefix().toString(), declaration.namespaceUri().toString());
        return map;
    }

    // Starts with what the formats share, then adds the fields of one format. A lone Atom entry
    // matches none of the branches and JSON neither, so their maps stop at the version, plus the
    // namespaces for the entry.
    Map compatFeed(const FormatVisitor &visitor, const Rivora::DocumentSource &source) const
    {
        Map map{{QStringLiteral("version"), feedparserVersion(visitor, source)}};
        if (!visitor.json)
            map.insert(QStringLiteral("namespaces"), namespaces(source));
        if (visitor.atom) {
            const Rivora::Atom::FeedDocument &atom = *visitor.atom;
            const Rivora::Atom::Generator generator = atom.generator();
            map.insert(QStringLiteral("links"), atomLinks(atom.links()));
            map.insert(QStringLiteral("id"), string(atom.id()));
            map.insert(QStringLiteral("subtitle"), html(atom.subtitle()));
            insertDates(map, atom, true);
            map.insert(QStringLiteral("logo"), string(atom.logo()));
            map.insert(QStringLiteral("icon"), string(atom.icon()));
            map.insert(QStringLiteral("contributors"), atomPersons(atom.contributors()));
            map.insert(QStringLiteral("types"), atomTypes(atom.element()));
            map.insert(QStringLiteral("subjects"), dcSubjects(atom));
            map.insert(QStringLiteral("extensions"), extensions(atom.element()));
            // Left out altogether when absent, whereas id, logo and icon are present as none.
            if (!generator.isNull()) {
                map.insert(QStringLiteral("generator"),
                    Map{{QStringLiteral("name"), string(generator.name())},
                        {QStringLiteral("href"), string(generator.uri())},
                        {QStringLiteral("version"), string(generator.version())}});
            }
        } else if (visitor.format == QLatin1String("rdf")) {
            // The channel's dates are in the DOM only.
            const QDomElement root = source.asDomDocument().documentElement();
            // Only the first channel is read. Wrapping the DOM element lets the helpers written
            // for the model's classes work on it too.
            for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                if (child.localName() == QLatin1String("channel")) {
                    insertDates(map, Rivora::ElementWrapper(child), false);
                    map.insert(QStringLiteral("subjects"), dcSubjects(Rivora::ElementWrapper(child)));
                    map.insert(QStringLiteral("extensions"), extensions(child));
                    break;
                }
            }
        } else if (visitor.rss2) {
            const Rivora::RSS2::Document &rss = *visitor.rss2;
            if (!rss.generator().isNull())
                map.insert(QStringLiteral("generator"), Map{{QStringLiteral("name"), rss.generator()}});
            insertDates(map, rss, false);
            map.insert(QStringLiteral("docs"), string(rss.docs()));
            // Given as text, so 60 becomes "60". Zero and negative values count as not given.
            map.insert(QStringLiteral("ttl"), rss.ttl() > 0 ? QVariant(QString::number(rss.ttl())) : QVariant());
            map.insert(QStringLiteral("publisher"), string(rss.webMaster()));
            map.insert(QStringLiteral("author"), string(rss.managingEditor()));
            map.insert(QStringLiteral("title_raw"), string(rss.title()));
            map.insert(QStringLiteral("subjects"), dcSubjects(rss));
            // feedparser gives an image's size only when the feed does.
            const QDomElement image = rss.firstElementByTagNameNS(QString(), QStringLiteral("image"));
            // Read from the DOM, as the model's image has plain numbers that cannot show whether
            // the feed gave them. Without an image the element is null, its children are null as
            // well, and no key is added. A width of 88 is stored as image_width with the text
            // "88".
            for (const QString &name : {QStringLiteral("width"), QStringLiteral("height")}) {
                const QDomElement size = image.firstChildElement(name);
                if (!size.isNull())
                    map.insert(QStringLiteral("image_") + name, size.text().trimmed());
            }
            map.insert(QStringLiteral("extensions"), extensions(rss.element()));
        }
        return map;
    }

    // The class of the specific item decides which fields are added. An item of another kind, or
    // one without a specific item, fails all three casts and gives an empty map.
    Map compatItem(const Rivora::Item &item) const
    {
        Map map;
        // Holds the item while the raw pointers from the casts below are in use, so it must stay
        // in scope to the end of the method.
        const Rivora::SpecificItemPtr specific = item.specificItem();
        if (const auto *entry = dynamic_cast<const Rivora::Atom::Entry *>(specific.data())) {
            map.insert(QStringLiteral("links"), atomLinks(entry->links()));
            map.insert(QStringLiteral("summary"), html(entry->summary()));
            map.insert(QStringLiteral("rights"), html(entry->rights()));
            insertDates(map, *entry, true);
            // Its own authors: feedparser does not hand down the feed's.
            QList<Rivora::Atom::Person> authors;
            for (const QDomElement &element :
                entry->elementsByTagNameNS(Rivora::Atom::atom1Namespace(), QStringLiteral("author")))
                authors.append(Rivora::Atom::Person(element));
            map.insert(QStringLiteral("authors"), atomPersons(authors));
            map.insert(QStringLiteral("contributors"), atomPersons(entry->contributors()));
            map.insert(QStringLiteral("types"), atomTypes(entry->element()));
            map.insert(QStringLiteral("subjects"), dcSubjects(*entry));
            map.insert(QStringLiteral("extensions"), extensions(entry->element()));
        } else if (const auto *rdf = dynamic_cast<const Rivora::RDF::Item *>(specific.data())) {
            map.insert(QStringLiteral("title_raw"), string(rdf->originalTitle()));
            map.insert(QStringLiteral("subjects"), stringList(rdf->dc().subjects()));
            if (const Rivora::RDF::ResourcePtr resource = rdf->resource()) {
                // A URI that is not in the table gives an empty map, and the loop then adds
                // nothing. Otherwise the stored dates and extensions are copied in beside the
                // title and subjects.
                const Map element = m_rdfItems.value(resource->uri());
                for (auto it = element.cbegin(); it != element.cend(); ++it)
                    map.insert(it.key(), it.value());
            }
        } else if (const auto *rss = dynamic_cast<const Rivora::RSS2::Item *>(specific.data())) {
            map.insert(QStringLiteral("guid"), string(rss->guid()));
            // An item without a guid gives false here, whatever guidIsPermaLink() says.
            map.insert(QStringLiteral("guidislink"), rss->guidIsPermaLink() && !rss->guid().isEmpty());
            insertDates(map, *rss, false);
            map.insert(QStringLiteral("comments"), string(rss->comments()));
            // An author of elements, as some feeds write it, is its name.
            const QDomElement authorElement = rss->firstElementByTagNameNS(QString(), QStringLiteral("author"));
            const QDomElement name = authorElement.firstChildElement(QStringLiteral("name"));
            // If the item has no author element, or a plain one, the lookup gives a null element
            // and the model's author is used. An author element that contains a name of Ann gives
            // "Ann".
            map.insert(QStringLiteral("author"), name.isNull() ? string(rss->author()) : string(name.text().trimmed()));
            const QString itunes = Rivora::itunesNamespace();
            map.insert(
                QStringLiteral("itunes_author"), string(rss->extractElementTextNS(itunes, QStringLiteral("author"))));
            map.insert(QStringLiteral("itunes_duration"),
                string(rss->extractElementTextNS(itunes, QStringLiteral("duration")).trimmed()));
            List keywords;
            // Several keywords elements are merged into one list. Here the += is meant to join the
            // parts one by one: "a, b" and "c" give a, b and c.
            for (const QVariant &list : texts(*rss, itunes, QStringLiteral("keywords")))
                keywords += stringList(list.toString().split(QLatin1Char(',')));
            map.insert(QStringLiteral("itunes_keywords"), keywords);
            map.insert(QStringLiteral("subjects"), dcSubjects(*rss));
            map.insert(QStringLiteral("summary_order"), summaryOrder(rss->element()));
            map.insert(QStringLiteral("extensions"), extensions(rss->element()));
            map.insert(QStringLiteral("title_raw"), string(rss->originalTitle()));
            // Asks the RSS item itself and not the neutral item whose link is given in the outer
            // map.
            map.insert(QStringLiteral("has_link"), !rss->link().isEmpty());
            const Rivora::RSS2::Source source = rss->source();
            if (!source.isNull()) {
                map.insert(QStringLiteral("source"),
                    Map{{QStringLiteral("title"), string(source.source())},
                        {QStringLiteral("href"), string(source.url())}});
            }
        }
        return map;
    }

    // The model of an RSS 1.0 item is a graph: what its element gives
    // beyond it is found by the item's URI.
    void findRdfItems(const Rivora::DocumentSource &source)
    {
        const QString rdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
        const QDomElement root = source.asDomDocument().documentElement();
        // RSS 1.0 puts the items beside the channel, directly under the root, so one pass over the
        // root's children finds them.
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString about = child.attributeNS(rdf, QStringLiteral("about"));
            // An item without rdf:about has no key to be found by and is skipped. When a URI
            // occurs twice, the first element wins and the later one is ignored.
            if (child.localName() != QLatin1String("item") || about.isEmpty() || m_rdfItems.contains(about))
                continue;
            // Holds the parts that compatItem() cannot get from the RDF item: the extensions and
            // the dates with their text.
            Map map{{QStringLiteral("extensions"), extensions(child)}};
            insertDates(map, Rivora::ElementWrapper(child), false);
            m_rdfItems.insert(about, map);
        }
    }

    // Only a reference, so the options must outlive the Builder. parseFeed() uses it as a
    // temporary while its own argument is alive.
    const ModelOptions &m_options;
    // Keyed by the item's URI. Filled once per feed, and empty unless the feed is RDF and compat
    // is on.
    QHash<QString, Map> m_rdfItems;
};

// Gives both the number of the kind and its description, with the place in the source. A source
// that needed no repair gives an empty list, not none.
List repairs(const Rivora::DocumentSource &source)
{
    List list;
    for (const Rivora::DocumentSource::Repair &repair : source.repairs()) {
        list.append(Map{{QStringLiteral("kind"), int(repair.kind)},
            {QStringLiteral("description"), Rivora::DocumentSource::repairDescription(repair.kind)},
            {QStringLiteral("line"), repair.line}, {QStringLiteral("column"), repair.column}});
    }
    return list;
}

// None when the source has no parse error, so that Python can test the value itself. Line and
// column go out exactly as the source reports them.
QVariant parseErrorValue(const Rivora::DocumentSource::ParseError &error)
{
    if (error.isNull())
        return QVariant();
    return Map{{QStringLiteral("reason"), error.reason}, {QStringLiteral("line"), error.line},
        {QStringLiteral("column"), error.column}};
}

} // namespace

ParseOutcome parseFeed(
    const QByteArray &bytes, const QString &url, bool recover, const QByteArray &charset, const ModelOptions &options)
{
    Rivora::DocumentSource source(bytes, url);
    // Recovery and the charset hint have to be set before the parse, which is where the source's
    // bytes are interpreted.
    source.setRecovery(recover);
    // An empty charset sets no hint, and the source then works out the encoding without one.
    if (!charset.isEmpty())
        source.setCharsetHint(charset);
    ParseOutcome outcome;
    const Rivora::FeedPtr feed = Rivora::parserCollection()->parse(source);
    // Read straight after the parse, before another one through the collection can replace it.
    outcome.error = Rivora::parserCollection()->lastError();
    // Copied before the feed is tested, so that a failed parse carries its reason, line and column
    // too.
    outcome.parseError = source.parseError();
    if (!feed) {
        // No feed must not look like a success to a caller that tests only the code, so Success is
        // replaced here. Any other code is passed on as it is, and the feed map stays empty.
        if (outcome.error == Rivora::Success)
            outcome.error = Rivora::InvalidDocument;
        return outcome;
    }
    // The Builder lives only for this statement, so nothing of its RDF table carries over to the
    // next feed.
    outcome.feed = Builder(options).feed(feed, source);
    outcome.feed.insert(QStringLiteral("repairs"), repairs(source));
    // Set for a parsed feed too: when the source was read with an error on record, the caller gets
    // both the feed and the error.
    outcome.feed.insert(QStringLiteral("parse_error"), parseErrorValue(outcome.parseError));
    return outcome;
}

// Spells each code like its enumerator. There is no default case, so a compiler that checks
// switches over enums can point out a code that was added but not named here.
QString outcomeName(Rivora::ErrorCode error)
{
    switch (error) {
    case Rivora::Success:
        return QStringLiteral("Success");
    case Rivora::Aborted:
        return QStringLiteral("Aborted");
    case Rivora::RetrieverError:
        return QStringLiteral("RetrieverError");
    case Rivora::MalformedXml:
        return QStringLiteral("MalformedXml");
    case Rivora::NoParserAccepted:
        return QStringLiteral("NoParserAccepted");
    case Rivora::InvalidDocument:
        return QStringLiteral("InvalidDocument");
    }
    // A value outside the named codes is given as its number, so 42 would give "42" and not an
    // empty string.
    return QString::number(int(error));
}

/*
 * Turns a parsed feed into output: a readable summary built by feedSummary, or the whole model as
 * JSON built by writeFeedJson. For JSON, ModelWriter walks the feed, puts texts and links through
 * htmlText, writtenText or url as OutputSettings asks, and hands the results to JsonWriter.
 * JsonWriter holds no tree: it keeps a byte buffer, one flag per open array or object, and a flag
 * for a name still waiting for its value. Its calls must therefore come in document order, with
 * each begin matched by its end and each key followed by one value. Bytes reach the sink when the
 * buffer lacks room, at flush() and at destruction.
 */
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

#include <QIODevice>
#include <QLocale>
#include <QTextStream>

#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Enough to keep the writes to the sink few; a feed's output goes out in
// pieces of this size, never whole.
constexpr int bufferSize = 64 * 1024;

// Below this magnitude an integer is exact as a double, which is what
// QJsonDocument writes, and its digits are the integer's own.
constexpr qint64 exactIntegers = qint64(1) << 53;

// Takes a value below 16 and gives a lower-case digit: 11 becomes 'a' + 11 - 10, which is 'b'.
// Callers shift or mask down to four bits first.
char hexDigit(uint value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// Finds the kind of a document by double dispatch: accept() calls the visit method for the actual
// type, and that method leaves its name in format. Both Atom documents give the same name, as
// callers only tell families apart.
class FormatVisitor : public Rivora::DocumentVisitor
{
public:
    bool visitRSS2Document(Rivora::RSS2::Document *) override { return found(QStringLiteral("rss2")); }
    bool visitRDFDocument(Rivora::RDF::Document *) override { return found(QStringLiteral("rdf")); }
    bool visitAtomFeedDocument(Rivora::Atom::FeedDocument *) override { return found(QStringLiteral("atom")); }
    bool visitAtomEntryDocument(Rivora::Atom::EntryDocument *) override { return found(QStringLiteral("atom")); }
    bool visitJsonFeedDocument(Rivora::JsonFeed::Document *) override { return found(QStringLiteral("jsonfeed")); }

    // Null until a visit method has run, so a feed without a specific document has a null format,
    // which JSON shows as null.
    QString format;

private:
    bool found(const QString &name)
    {
        format = name;
        return true;
    }
};

// Units of a string escaped at a time.
constexpr int sliceSize = 4096;

// The value must be below 100, or the first character is no longer a digit; 7 gives "07". No
// terminator is written.
void twoDigits(uint value, char *out)
{
    out[0] = char('0' + value / 10);
    out[1] = char('0' + value % 10);
}

// A date in UTC as QDateTime writes Qt::ISODate ("2026-12-22T09:30:00Z"),
// never dependent on the local zone or locale; 20 bytes. Seconds in a uint
// stay within the years 1970 to 2106.
void writeIsoDate(uint date, char *out)
{
    // Days to a civil date, counting eras of 400 years from 0000-03-01.
    const uint z = date / 86400 + 719468;
    // Worked through for 2026-12-22: 20809 days since 1970 make z 740277, so era is 5 and dayOfEra
    // 9792. That gives yearOfEra 26, dayOfYear 296 and monthFromMarch 9, and from these day 22,
    // month 12 and year 26 + 2000.
    const uint era = z / 146097;
    const uint dayOfEra = z - era * 146097;
    // The leap days passed so far are taken off before dividing by 365. The last term matters on
    // the final day of an era alone: 146096 would otherwise give year 400 instead of 399.
    const uint yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const uint dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Years start in March here, so a leap day comes last and shifts no other month. Month lengths
    // from March repeat every five months, 31, 30, 31, 30 and 31 days, which add up to the 153 in
    // this and the next line.
    const uint monthFromMarch = (5 * dayOfYear + 2) / 153;
    const uint day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
    // Months 0 to 9 are March to December; 10 and 11 are January and February.
    const uint month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    // January and February still belong to the year that began the March before, so their calendar
    // year is one higher.
    const uint year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // The time of day needs no calendar: 34200 seconds give hour 9, then 570 % 60 = 30 minutes and
    // 0 seconds.
    const uint seconds = date % 86400;
    twoDigits(year / 100, out);
    twoDigits(year % 100, out + 2);
    out[4] = '-';
    twoDigits(month, out + 5);
    out[7] = '-';
    twoDigits(day, out + 8);
    out[10] = 'T';
    twoDigits(seconds / 3600, out + 11);
    out[13] = ':';
    twoDigits(seconds / 60 % 60, out + 14);
    out[16] = ':';
    twoDigits(seconds % 60, out + 17);
    out[19] = 'Z';
}

QString isoDate(uint date)
{
    // Exactly as long as the date. writeIsoDate adds no terminator, so the length has to be passed
    // along with the text.
    char text[20];
    writeIsoDate(date, text);
    return QString::fromLatin1(text, int(sizeof text));
}

// An HTML-ready text (titles, descriptions, content, copyright, summaries).
QString htmlText(const QString &value, const OutputSettings &settings)
{
    // Returned as it came, so that a null text stays null and an empty one stays empty; JsonWriter
    // writes the first as null and the second as "".
    if (value.isEmpty())
        return value;
    // Sanitised first, so that no script's text stays in the plain text.
    const QString html = settings.sanitize ? Rivora::sanitizeHtml(value, settings.baseUrl) : value;
    // Both settings can apply together here: the plain text is then made from the sanitised HTML,
    // not from the feed's own.
    return settings.plain ? Rivora::htmlToPlainText(html) : html;
}

// A text the feed gives as written (names, terms, subtitles): sanitised, it
// becomes HTML a page can show as it is; with plain texts it stays so.
QString writtenText(const QString &value, const OutputSettings &settings)
{
    // Unlike in htmlText, plain wins over sanitize: the text is then neither sanitised nor
    // converted.
    if (value.isEmpty() || !settings.sanitize || settings.plain)
        return value;
    return Rivora::sanitizeHtml(value, settings.baseUrl);
}

// A URL a page could link to or load; sanitised, null unless its scheme is
// one a page may use.
QString url(const QString &value, const OutputSettings &settings, Rivora::UrlUse use = Rivora::LinkUrl)
{
    // Without sanitize the URL goes out as the feed gave it; a relative one is not resolved, since
    // baseUrl is used in the call below alone.
    if (value.isEmpty() || !settings.sanitize)
        return value;
    // The use tells the sanitiser whether the URL is to be followed or loaded as an image;
    // ModelWriter::picture passes ImageUrl, the other callers keep the default.
    return Rivora::sanitizeUrl(value, settings.baseUrl, use);
}

// The list as a const value: it shares its data with the value it came
// from, and iterating a shared list that is not const would copy it.
template<class T>
const QList<T> constList(const QList<T> &list)
{
    // Returned by value on purpose. In a range-for over constList(info.funding()) the argument may
    // be a temporary that is gone before the first pass, while the returned list lives as long as
    // the loop; a reference would dangle.
    return list;
}

// The model, key by key in alphabetical order, as QJsonObject kept them.
class ModelWriter
{
public:
    // Keeps references to both arguments, so the writer and the settings must outlive this object.
    // writeFeedJson meets that by using it within a single expression.
    ModelWriter(JsonWriter &out, const OutputSettings &settings)
        : out(out)
        , settings(settings)
    {
    }

    // The alphabetical order is kept by hand: JsonWriter neither sorts names nor notices a
    // repeated one, so a new member has to be put in its place here. The same holds for the
    // objects written by the methods below.
    void feed(const Rivora::FeedPtr &feed)
    {
        out.beginObject();
        out.key("authors");
        persons(feed->authors());
        out.key("categories");
        categories(feed->categories());
        out.key("copyright");
        out.value(html(feed->copyright()));
        out.key("description");
        out.value(html(feed->description()));
        out.key("format");
        out.value(formatName(feed));
        out.key("icon");
        image(feed->icon());
        out.key("image");
        image(feed->image());
        out.key("items");
        out.beginArray();
        // Counts the items written, not the entries seen, because itemStates is matched by this
        // number. If the second of three entries is null, the third is written with index 1.
        int index = 0;
        for (const Rivora::ItemPtr &entry : feed->items()) {
            if (entry)
                item(*entry, index++);
        }
        out.endArray();
        out.key("language");
        out.value(feed->language());
        out.key("link");
        out.value(link(feed->link()));
        out.key("podcast");
        podcast(feed->podcast());
        out.key("title");
        out.value(html(feed->title()));
        out.endObject();
    }

private:
    // Which of these four a value goes through decides its treatment: html for texts that are
    // already HTML, text for those given as written, link for URLs to follow and picture for
    // images to load.
    QString html(const QString &value) const { return htmlText(value, settings); }
    QString text(const QString &value) const { return writtenText(value, settings); }
    QString link(const QString &value) const { return url(value, settings); }
    QString picture(const QString &value) const { return url(value, settings, Rivora::ImageUrl); }

    // A date of 0 stands for no date and becomes null, not the first second of 1970.
    void date(uint value)
    {
        if (value == 0) {
            out.null();
            return;
        }
        char text[20];
        writeIsoDate(value, text);
        // A date holds nothing but digits, '-', ':', 'T' and 'Z', so it can skip the conversion to
        // QString and the escaping.
        out.asciiValue(text, int(sizeof text));
    }

    // Null entries are left out without a trace, and an empty list gives an empty array, never
    // null, so a reader can loop over it unchecked. The categories and enclosures below follow the
    // same rule.
    void persons(const QList<Rivora::PersonPtr> &list)
    {
        out.beginArray();
        for (const Rivora::PersonPtr &person : list) {
            if (!person)
                continue;
            out.beginObject();
            out.key("email");
            out.value(text(person->email()));
            out.key("name");
            out.value(text(person->name()));
            out.key("uri");
            out.value(link(person->uri()));
            out.endObject();
        }
        out.endArray();
    }

    void categories(const QList<Rivora::CategoryPtr> &list)
    {
        out.beginArray();
        for (const Rivora::CategoryPtr &category : list) {
            if (!category)
                continue;
            out.beginObject();
            out.key("label");
            out.value(text(category->label()));
            out.key("scheme");
            out.value(category->scheme());
            out.key("term");
            out.value(text(category->term()));
            out.endObject();
        }
        out.endArray();
    }

    void image(const Rivora::ImagePtr &image)
    {
        // A missing pointer and an image without data look the same in the output: null, not an
        // object full of nulls.
        if (!image || image->isNull()) {
            out.null();
            return;
        }
        out.beginObject();
        out.key("description");
        out.value(html(image->description()));
        out.key("height");
        out.value(image->height());
        out.key("link");
        out.value(link(image->link()));
        out.key("title");
        out.value(html(image->title()));
        out.key("url");
        out.value(picture(image->url()));
        out.key("width");
        out.value(image->width());
        out.endObject();
    }

    void enclosures(const QList<Rivora::EnclosurePtr> &list)
    {
        out.beginArray();
        for (const Rivora::EnclosurePtr &enclosure : list) {
            if (!enclosure)
                continue;
            out.beginObject();
            out.key("duration");
            out.value(enclosure->duration());
            out.key("length");
            out.value(enclosure->length());
            out.key("title");
            out.value(text(enclosure->title()));
            out.key("type");
            out.value(enclosure->type());
            out.key("url");
            out.value(link(enclosure->url()));
            out.endObject();
        }
        out.endArray();
    }

    // Feeds without podcast data get null for the whole block; otherwise every member is written,
    // whether it has a value or not.
    void podcast(const Rivora::PodcastInfo &info)
    {
        if (info.isNull()) {
            out.null();
            return;
        }
        out.beginObject();
        out.key("author");
        out.value(text(info.author()));
        out.key("block");
        out.value(info.block());
        out.key("categories");
        out.beginArray();
        for (const Rivora::PodcastCategory &category : constList(info.categories())) {
            out.beginObject();
            out.key("category");
            out.value(text(category.category()));
            out.key("subcategory");
            out.value(text(category.subcategory()));
            out.endObject();
        }
        out.endArray();
        out.key("complete");
        out.value(info.complete());
        out.key("explicit");
        out.value(info.explicitContent());
        out.key("funding");
        out.beginArray();
        for (const Rivora::PodcastFunding &entry : constList(info.funding())) {
            out.beginObject();
            out.key("text");
            out.value(text(entry.text()));
            out.key("url");
            out.value(link(entry.url()));
            out.endObject();
        }
        out.endArray();
        out.key("guid");
        out.value(info.guid());
        out.key("image");
        out.value(picture(info.image()->url()));
        out.key("keywords");
        out.beginArray();
        // Keywords are bare strings in the array; beforeValue supplies the commas between them as
        // it does between objects.
        for (const QString &keyword : constList(info.keywords()))
            out.value(text(keyword));
        out.endArray();
        out.key("locked");
        out.value(info.locked());
        out.key("medium");
        out.value(info.medium());
        out.key("newFeedUrl");
        out.value(link(info.newFeedUrl()));
        out.key("owner");
        const Rivora::PersonPtr owner = info.owner();
        // An owner without data becomes null, so a reader need not tell it from an object whose
        // members are both null.
        if (owner->isNull()) {
            out.null();
        } else {
            out.beginObject();
            out.key("email");
            out.value(text(owner->email()));
            out.key("name");
            out.value(text(owner->name()));
            out.endObject();
        }
        out.key("subtitle");
        out.value(text(info.subtitle()));
        out.key("summary");
        out.value(html(info.summary()));
        out.key("type");
        out.value(info.type());
        out.endObject();
    }

    // The counterpart of podcast() for a single item, with the same rule: null when there is no
    // episode data, else all members.
    void episode(const Rivora::EpisodeInfo &info)
    {
        if (info.isNull()) {
            out.null();
            return;
        }
        out.beginObject();
        out.key("block");
        out.value(info.block());
        out.key("chapters");
        const Rivora::PodcastChapters chapters = info.chapters();
        // The key is already out at this point, so one value has to follow on either branch;
        // leaving it out would make the next name appear as the value of this one.
        if (chapters.isNull()) {
            out.null();
        } else {
            out.beginObject();
            out.key("type");
            out.value(chapters.type());
            out.key("url");
            out.value(link(chapters.url()));
            out.endObject();
        }
        out.key("duration");
        out.value(info.duration());
        out.key("episode");
        out.value(info.episode());
        out.key("episodeType");
        out.value(info.episodeType());
        out.key("explicit");
        out.value(info.explicitContent());
        out.key("image");
        out.value(picture(info.image()->url()));
        out.key("persons");
        out.beginArray();
        for (const Rivora::PodcastPerson &person : constList(info.persons())) {
            out.beginObject();
            out.key("group");
            out.value(text(person.group()));
            out.key("href");
            out.value(link(person.href()));
            out.key("img");
            out.value(picture(person.image()->url()));
            out.key("name");
            out.value(text(person.name()));
            out.key("role");
            out.value(text(person.role()));
            out.endObject();
        }
        out.endArray();
        out.key("season");
        out.value(info.season());
        out.key("soundbites");
        out.beginArray();
        for (const Rivora::PodcastSoundbite &soundbite : constList(info.soundbites())) {
            out.beginObject();
            out.key("duration");
            out.value(soundbite.duration());
            out.key("start");
            out.value(soundbite.start());
            out.key("title");
            out.value(text(soundbite.title()));
            out.endObject();
        }
        out.endArray();
        out.key("subtitle");
        out.value(text(info.subtitle()));
        out.key("summary");
        out.value(html(info.summary()));
        out.key("title");
        out.value(text(info.title()));
        out.key("transcripts");
        out.beginArray();
        for (const Rivora::PodcastTranscript &transcript : constList(info.transcripts())) {
            out.beginObject();
            out.key("language");
            out.value(transcript.language());
            out.key("rel");
            out.value(transcript.rel());
            out.key("type");
            out.value(transcript.type());
            out.key("url");
            out.value(link(transcript.url()));
            out.endObject();
        }
        out.endArray();
        out.endObject();
    }

    // The list holds values, not pointers, so there are no null entries to skip. Titles and
    // descriptions count as texts given as written here, unlike those of the item itself.
    void media(const QList<Rivora::MediaContent> &list)
    {
        out.beginArray();
        for (const Rivora::MediaContent &object : list) {
            out.beginObject();
            out.key("description");
            out.value(text(object.description()));
            out.key("duration");
            out.value(object.duration());
            out.key("fileSize");
            out.value(object.fileSize());
            out.key("height");
            out.value(object.height());
            out.key("isDefault");
            out.value(object.isDefault());
            out.key("lang");
            out.value(object.language());
            out.key("medium");
            out.value(object.medium());
            out.key("player");
            out.value(link(object.player()));
            out.key("thumbnails");
            out.beginArray();
            for (const Rivora::MediaThumbnail &thumbnail : constList(object.thumbnails())) {
                out.beginObject();
                out.key("height");
                out.value(thumbnail.height());
                out.key("url");
                out.value(picture(thumbnail.url()));
                out.key("width");
                out.value(thumbnail.width());
                out.endObject();
            }
            out.endArray();
            out.key("title");
            out.value(text(object.title()));
            out.key("type");
            out.value(object.type());
            out.key("url");
            out.value(link(object.url()));
            out.key("width");
            out.value(object.width());
            out.endObject();
        }
        out.endArray();
    }

    // index: of the item among those written, for its state.
    void item(const Rivora::Item &item, int index)
    {
        out.beginObject();
        out.key("authors");
        persons(item.authors());
        out.key("categories");
        categories(item.categories());
        out.key("commentPostUri");
        out.value(link(item.commentPostUri()));
        out.key("commentsCount");
        out.value(item.commentsCount());
        out.key("commentsFeed");
        out.value(link(item.commentsFeed()));
        out.key("commentsLink");
        out.value(link(item.commentsLink()));
        out.key("content");
        out.value(html(item.content()));
        out.key("datePublished");
        date(item.datePublished());
        out.key("dateUpdated");
        date(item.dateUpdated());
        out.key("description");
        out.value(html(item.description()));
        out.key("enclosures");
        enclosures(item.enclosures());
        out.key("episode");
        episode(item.episode());
        out.key("id");
        out.value(item.id());
        out.key("image");
        image(item.image());
        out.key("language");
        out.value(item.language());
        out.key("link");
        out.value(link(item.link()));
        out.key("media");
        media(item.media());
        // Past the end of the list the member is left out, not written as null. With two states
        // and three items, the third item has no "state" at all.
        if (index < settings.itemStates.size()) {
            out.key("state");
            out.value(settings.itemStates.at(index));
        }
        out.key("title");
        out.value(html(item.title()));
        out.endObject();
    }

    // Shared with the caller, who may have written bytes before this object and may write more
    // after it.
    JsonWriter &out;
    const OutputSettings &settings;
};

} // namespace

// The buffer can start uninitialised because only its first m_used bytes are ever sent. The sink
// is not owned and must outlive the writer, whose destructor still writes to it.
JsonWriter::JsonWriter(QIODevice *sink, Style style)
    : m_sink(sink)
    , m_indented(style == Indented)
    , m_buffer(bufferSize, Qt::Uninitialized)
{
}

JsonWriter::~JsonWriter()
{
    flush();
}

// Hands the bytes on and starts the buffer again. The open levels and a waiting name are
// untouched, so this may happen in the middle of a document.
void JsonWriter::flush()
{
    if (m_used > 0)
        m_sink->write(m_buffer.constData(), m_used);
    m_used = 0;
}

// Does not count the bytes asked for: the caller writes them and then moves m_used itself. The
// pointer holds until the next call, which may empty or reallocate the buffer. With 60000 bytes
// used, a request for 24578 would pass 65536, so the buffer is flushed and the place returned is
// its start.
char *JsonWriter::room(int size)
{
    if (m_used + size > m_buffer.size()) {
        flush();
        // Checked after the flush, when the buffer is empty; it grows just for a single request
        // larger than all of it and keeps that size.
        if (size > m_buffer.size())
            m_buffer.resize(size);
    }
    return m_buffer.data() + m_used;
}

void JsonWriter::append(const char *bytes, int size)
{
    std::memcpy(room(size), bytes, size_t(size));
    m_used += size;
}

// Leaves m_levels and m_afterKey alone, so these bytes do not count as a value and cause no comma
// before the next one.
void JsonWriter::raw(const char *bytes, int size)
{
    append(bytes, size);
}

void JsonWriter::indent()
{
    // Four spaces for each open level, so nothing at the top and eight bytes inside two levels.
    const int size = 4 * m_levels.size();
    std::memset(room(size), ' ', size_t(size));
    m_used += size;
}

// What comes before a value or a member: nothing after a member's name,
// else the comma after the one before and, indented, a line of its own.
void JsonWriter::beforeValue()
{
    // The comma and the indentation were written before the name, so the value follows directly;
    // clearing the flag lets the next value be separated again.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // At the top level nothing separates values; a caller that writes several documents puts its
    // own break between them with raw().
    if (m_levels.isEmpty())
        return;
    // The line break is written here only along with a comma. Before the first value of a level it
    // has already come from open().
    if (m_levels.last()) {
        if (m_indented)
            append(",\n", 2);
        else
            append(",", 1);
    }
    // Set before the value itself is written; close() reads it as well, to know whether the last
    // line still has to be ended.
    m_levels.last() = true;
    if (m_indented)
        indent();
}

void JsonWriter::writeKey(const char *name, int size)
{
    // Members only come inside an object: no value before, a level open.
    const int indent = m_indented ? 4 * m_levels.size() : 0;
    // The six extra bytes are the comma, the line break, two quotes, the colon and the space.
    // Asking for everything at once keeps out valid to the end, as no other call to room() comes
    // in between.
    char *out = room(size + indent + 6);
    if (m_levels.last()) {
        *out++ = ',';
        if (m_indented)
            *out++ = '\n';
    }
    m_levels.last() = true;
    std::memset(out, ' ', size_t(indent));
    out += indent;
    *out++ = '"';
    std::memcpy(out, name, size_t(size));
    out += size;
    *out++ = '"';
    *out++ = ':';
    if (m_indented)
        *out++ = ' ';
    // Everything above was written through the pointer, so the count is taken from where it ended.
    m_used = int(out - m_buffer.constData());
    // Makes the next beforeValue() write nothing, which keeps the value on the line of its name.
    m_afterKey = true;
}

void JsonWriter::open(char bracket)
{
    // Has to run before the new level is added, because it puts the comma in, and marks as filled,
    // the level that contains this one.
    beforeValue();
    if (m_indented) {
        const char text[] = {bracket, '\n'};
        append(text, 2);
    } else {
        append(&bracket, 1);
    }
    // The new level starts without a value, so its first one gets no comma.
    m_levels.append(false);
}

void JsonWriter::close(char bracket)
{
    // Read before the level is removed, since last() would afterwards speak of the enclosing one.
    const bool filled = m_levels.last();
    m_levels.removeLast();
    if (m_indented) {
        // A filled level ends in a value without a line break, so one is added. An empty one
        // already has the break from open(): indented, an empty array is '[', a line break, the
        // indentation and ']'.
        if (filled)
            append("\n", 1);
        // With the level already gone, the bracket lines up with the line that opened it.
        indent();
    }
    append(&bracket, 1);
}

void JsonWriter::beginObject()
{
    open('{');
}

void JsonWriter::endObject()
{
    close('}');
}

void JsonWriter::beginArray()
{
    open('[');
}

void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::null()
{
    beforeValue();
    append("null", 4);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    if (flag)
        append("true", 4);
    else
        append("false", 5);
}

void JsonWriter::value(qint64 number)
{
    // From 2^53 on, the number is written as the nearest double: 9007199254740993 comes out as
    // 9007199254740992. This also keeps the lowest qint64, which has no positive counterpart, away
    // from the negation below.
    if (number <= -exactIntegers || number >= exactIntegers) {
        // The double overload calls beforeValue() itself, so this branch has to leave before the
        // call below, or the separator would be written twice.
        value(double(number));
        return;
    }
    beforeValue();
    // Room to spare: below 2^53 there are at most 16 digits and a sign.
    char digits[20];
    char *end = digits + sizeof digits;
    char *start = end;
    quint64 magnitude = quint64(number < 0 ? -number : number);
    // Digits come out last first, so they are laid down from the end of the array backwards: -42
    // writes '2', '4' and then '-'. The loop runs once even for 0, which gives "0".
    do {
        *--start = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (number < 0)
        *--start = '-';
    append(start, int(end - start));
}

void JsonWriter::value(double number)
{
    beforeValue();
    // JSON has no form for infinities and NaN, so they become null.
    if (!std::isfinite(number)) {
        append("null", 4);
        return;
    }
    // Whole numbers that fit 64 bits in full digits, anything else in the
    // shortest form that reads back the same, as QJsonDocument does.
    const double magnitude = std::fabs(number);
    // The bound is 2^64. So 2.0 is written as "2" and 0.5 as "0.5", while 1e20 is whole but too
    // large and takes the short form "1e+20".
    const bool whole = magnitude < 18446744073709551616.0 && std::floor(magnitude) == magnitude;
    const QByteArray text = QByteArray::number(number, whole ? 'f' : 'g', QLocale::FloatingPointShortest);
    append(text.constData(), text.size());
}

void JsonWriter::value(const QString &text)
{
    beforeValue();
    // isNull(), not isEmpty(): an empty string that is not null goes on and is written as two
    // quotes.
    if (text.isNull()) {
        append("null", 4);
        return;
    }
    const ushort *src = reinterpret_cast<const ushort *>(text.constData());
    const ushort *const end = src + text.size();
    // At most six bytes for each UTF-16 unit, a slice at a time, and the
    // quotes.
    char *out = room(int(qMin<qptrdiff>(end - src, sliceSize)) * 6 + 2);
    *out++ = '"';
    for (;;) {
        // A text of 10000 units goes in slices of 4096, 4096 and 1808 when no surrogate pair
        // crosses a bound. A full slice asks room() for 24578 bytes, less than the buffer holds,
        // so long texts never make it grow.
        const ushort *const stop = src + qMin<qptrdiff>(end - src, sliceSize);
        // Moves src forward by reference, possibly one past stop when a pair crosses the bound;
        // the next slice therefore starts from src, not from stop.
        out = escape(src, stop, end, out);
        if (src == end)
            break;
        // Must be stored before room() is called, which may send exactly m_used bytes to the sink
        // and return a new place. The old out is of no use after that.
        m_used = int(out - m_buffer.constData());
        out = room(int(qMin<qptrdiff>(end - src, sliceSize)) * 6 + 2);
    }
    *out++ = '"';
    m_used = int(out - m_buffer.constData());
}

// Copies the bytes unchecked: a quote, backslash or control character in the text would break the
// JSON.
void JsonWriter::asciiValue(const char *text, int size)
{
    beforeValue();
    char *out = room(size + 2);
    *out++ = '"';
    std::memcpy(out, text, size_t(size));
    out += size;
    *out++ = '"';
    m_used = int(out - m_buffer.constData());
}

// UTF-8 with the escapes QJsonDocument writes: the quote, the backslash and
// controls, and \uXXXX for a surrogate without its other half. Writes the
// units from src to stop (a pair may end one past it, before end) and
// returns where the output ends.
char *JsonWriter::escape(const ushort *&src, const ushort *stop, const ushort *end, char *out)
{
    while (src < stop) {
#ifdef __SSE2__
        // Eight units at once while they are ASCII that needs no escape.
        if (stop - src >= 8) {
            // An unaligned load, as src can stand at any unit once single ones have been handled.
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src));
            // A unit is ASCII when none of the bits in 0xff80 is set, so each lane becomes all
            // ones for values below 0x80 and zero for the rest.
            const __m128i ascii =
                _mm_cmpeq_epi16(_mm_and_si128(units, _mm_set1_epi16(short(0xff80))), _mm_setzero_si128());
            // The comparison is signed, so units from 0x8000 count as below 0x20 too. That changes
            // nothing, as they already fail the ASCII test.
            const __m128i special = _mm_or_si128(_mm_cmplt_epi16(units, _mm_set1_epi16(0x20)),
                _mm_or_si128(
                    _mm_cmpeq_epi16(units, _mm_set1_epi16('"')), _mm_cmpeq_epi16(units, _mm_set1_epi16('\\'))));
            // The mask has two bits per unit, so 0xffff means that all eight passed. Otherwise the
            // code below handles one unit, and the next turn tries eight again from the unit after
            // it.
            if (_mm_movemask_epi8(_mm_andnot_si128(special, ascii)) == 0xffff) {
                // Packing narrows each unit to one byte; the low half of the result holds the
                // eight characters wanted.
                _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
                out += 8;
                src += 8;
                continue;
            }
        }
#endif
        const uint u = *src;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                *out++ = char(u);
                ++src;
                continue;
            }
            *out++ = '\\';
            switch (u) {
            case '"':
                *out++ = '"';
                break;
            case '\\':
                *out++ = '\\';
                break;
            case '\b':
                *out++ = 'b';
                break;
            case '\f':
                *out++ = 'f';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\r':
                *out++ = 'r';
                break;
            case '\t':
                *out++ = 't';
                break;
            default:
                *out++ = 'u';
                *out++ = '0';
                *out++ = '0';
                *out++ = hexDigit(u >> 4);
                *out++ = hexDigit(u & 0xf);
            }
            ++src;
        } else if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
            // Two bytes hold up to eleven bits: U+00E9 is written as c3 a9.
            ++src;
        } else if (!QChar::isSurrogate(u)) {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
            // Three bytes for the rest of the basic plane: U+20AC is written as e2 82 ac.
            ++src;
        } else if (QChar::isHighSurrogate(u) && src + 1 < end && QChar::isLowSurrogate(src[1])) {
            // A pair may end past the slice: six bytes a unit cover it.
            const uint ucs4 = QChar::surrogateToUcs4(ushort(u), src[1]);
            *out++ = char(0xf0 | (ucs4 >> 18));
            *out++ = char(0x80 | ((ucs4 >> 12) & 0x3f));
            *out++ = char(0x80 | ((ucs4 >> 6) & 0x3f));
            *out++ = char(0x80 | (ucs4 & 0x3f));
            // Both halves are used up at once: d83d de00 is U+1F600 and is written as f0 9f 98 80.
            src += 2;
        } else {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = hexDigit(u >> 12);
            *out++ = hexDigit((u >> 8) & 0xf);
            *out++ = hexDigit((u >> 4) & 0xf);
            *out++ = hexDigit(u & 0xf);
            ++src;
        }
    }
    return out;
}

QString formatName(const Rivora::FeedPtr &feed)
{
    FormatVisitor visitor;
    // Held in a variable so that the document stays alive while the visitor is in it.
    const Rivora::SpecificDocumentPtr document = feed->specificDocument();
    if (document)
        document->accept(&visitor);
    return visitor.format;
}

QString feedSummary(const Rivora::FeedPtr &feed, const OutputSettings &settings)
{
    // A copy with plain switched on, whatever the caller chose; sanitize and baseUrl carry over,
    // so sanitising still comes first if it was asked for. The URLs below use the caller's
    // settings, as url() does not look at plain.
    OutputSettings plain = settings;
    plain.plain = true;
    // One line of readable text.
    const auto line = [&plain](const QString &text) { return htmlText(text, plain).simplified(); };
    QString text;
    QTextStream out(&text);
    out << "Format: " << formatName(feed) << '\n'
        << "Title: " << line(feed->title()) << '\n'
        << "Link: " << url(feed->link(), settings) << '\n'
        << "Description: " << line(feed->description()) << '\n';
    // Const, so that the loop below does not make a copy of a list that shares its data.
    const QList<Rivora::ItemPtr> items = feed->items();
    out << '\n' << "Items: " << items.size() << '\n';
    for (const Rivora::ItemPtr &item : items) {
        if (!item)
            continue;
        // The date of the update stands in when there is no publication date; 0 in both shows as
        // "-". That is padded to 20 characters, the length of an ISO date, so the titles line up.
        const uint date = item->datePublished() ? item->datePublished() : item->dateUpdated();
        out << (date ? isoDate(date) : QStringLiteral("-")).leftJustified(20) << "  " << line(item->title()) << "  "
            << url(item->link(), settings) << '\n';
    }
    out.flush();
    return text;
}

// Counts as one value for the writer, so it can stand alone or follow a key() inside an object the
// caller has opened. Nothing is flushed here: the last bytes stay in the buffer until the caller
// flushes or destroys the writer.
void writeFeedJson(JsonWriter &out, const Rivora::FeedPtr &feed, const OutputSettings &settings)
{
    ModelWriter(out, settings).feed(feed);
}

/*
 * Presents a parsed JSON Feed document through the neutral feed, item, category and enclosure
 * interfaces. Titles, descriptions, summaries and plain-text content pass through
 * jsonFeedTextToHtml(), because the neutral side gets HTML; content that is HTML already and URLs
 * pass unchanged. items() hands the feed's authors to each item as a fallback. Neutral properties
 * without a source here return empty values, or -1 for the comment count.
 */
#include "jsonfeedmapper_p.h"

#include "../personimpl.h"
#include "../tools_p.h"

#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Rivora {

namespace {

// Index of the first of "&", "<", ">", '"', CR and LF at or after i, or size.
// Every text of every item passes here.
int nextHtmlSpecial(const QChar *chars, int size, int i)
{
#ifdef __SSE2__
    // Eight characters a step.
    const __m128i amp = _mm_set1_epi16('&');
    const __m128i lt = _mm_set1_epi16('<');
    const __m128i gt = _mm_set1_epi16('>');
    const __m128i quot = _mm_set1_epi16('"');
    const __m128i cr = _mm_set1_epi16('\r');
    const __m128i lf = _mm_set1_epi16('\n');
    // Runs only while eight whole characters remain, so the load never reads past size; the scalar
    // loop below takes the rest. With size 19 and i 0, the blocks start at 0 and 8, and characters
    // 16 to 18 are left over. The load is the unaligned one because i can be any index.
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, amp), _mm_cmpeq_epi16(block, lt)),
                             _mm_or_si128(_mm_cmpeq_epi16(block, gt), _mm_cmpeq_epi16(block, quot))),
                _mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)));
        // The mask has one bit per byte, so two per character: a hit on the character at offset 2
        // sets bits 4 and 5, the count of trailing zeros is 4, and half of it is 2. The test for
        // zero must come first, as __builtin_ctz(0) is undefined.
        if (const int mask = _mm_movemask_epi8(hits))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    // A set of characters as bits of one 64-bit word; it works because all six codes are below 64,
    // the highest being '>' with 62.
    constexpr quint64 specials =
        (1ULL << '&') | (1ULL << '<') | (1ULL << '>') | (1ULL << '"') | (1ULL << '\r') | (1ULL << '\n');
    // The test against 64 has to precede the shift, since shifting by 64 or more is undefined.
    while (i < size && !(chars[i].unicode() < 64 && (specials >> chars[i].unicode()) & 1))
        ++i;
    return i;
}

QList<PersonPtr> persons(const QList<JsonFeed::Author> &authors)
{
    QList<PersonPtr> list;
    for (const JsonFeed::Author &author : authors) {
        const QString name = author.name();
        const QString url = author.url();
        // An avatar alone says nothing the neutral person can hold.
        if (!name.isNull() || !url.isNull())
            list.append(QSharedPointer<PersonImpl>::create(name, url, QString()));
    }
    return list;
}

} // namespace

// Trims the text, escapes markup characters and turns line breaks into <br/>: "a < b", CR LF, "c"
// becomes "a &lt; b<br/>c". Trimming comes first, so breaks at either end leave no <br/>. A null
// text stays null. Not to be applied to HTML, whose tags would come out as visible text.
QString jsonFeedTextToHtml(const QString &text)
{
    if (text.isNull())
        return text;
    const QString trimmed = text.trimmed();
    const QChar *chars = trimmed.constData();
    const int size = trimmed.size();
    int i = nextHtmlSpecial(chars, size, 0);
    // Most texts need nothing and come back shared.
    if (i == size)
        return trimmed;
    QString html;
    // Only an estimate to spare reallocations, 98 for 80 characters; the string still grows when
    // the escapes need more.
    html.reserve(size + size / 8 + 8);
    int copied = 0;
    // At the top of each round everything before copied is already in html, and i is at the next
    // character to replace.
    for (; i < size; i = nextHtmlSpecial(chars, size, i + 1)) {
        const QChar c = chars[i];
        html.append(chars + copied, i - copied);
        switch (c.unicode()) {
        case '&':
            html += QLatin1String("&amp;");
            break;
        case '<':
            html += QLatin1String("&lt;");
            break;
        case '>':
            html += QLatin1String("&gt;");
            break;
        case '"':
            html += QLatin1String("&quot;");
            break;
        default:
            // CR LF is one line break.
            if (c == QLatin1Char('\r') && i + 1 < size && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            html += QLatin1String("<br/>");
        }
        // Follows the switch because CR LF moves i on to the LF: both are then skipped, and the LF
        // adds no second break.
        copied = i + 1;
    }
    html.append(chars + copied, size - copied);
    return html;
}

FeedPtr JsonFeedMapper::map(SpecificDocumentPtr document) const
{
    const QSharedPointer<JsonFeed::Document> json = qSharedPointerDynamicCast<JsonFeed::Document>(document);
    if (!json)
        return FeedPtr();
    return QSharedPointer<FeedJsonFeedImpl>::create(json);
}

// document must not be null, as the accessors dereference it untested; JsonFeedMapper::map()
// checks it first.
FeedJsonFeedImpl::FeedJsonFeedImpl(QSharedPointer<JsonFeed::Document> document)
    : m_document(document)
{
}

SpecificDocumentPtr FeedJsonFeedImpl::specificDocument() const
{
    return m_document;
}

QList<ItemPtr> FeedJsonFeedImpl::items() const
{
    QList<ItemPtr> list;
    const QList<JsonFeed::Item> items = m_document->items();
    // Read once for all the items that fall back to them.
    const QList<PersonPtr> feedAuthors = authors();
    list.reserve(items.size());
    for (const JsonFeed::Item &item : items)
        list.append(QSharedPointer<ItemJsonFeedImpl>::create(item, feedAuthors));
    return list;
}

QList<CategoryPtr> FeedJsonFeedImpl::categories() const
{
    return QList<CategoryPtr>();
}

QString FeedJsonFeedImpl::title() const
{
    return jsonFeedTextToHtml(m_document->title());
}

QString FeedJsonFeedImpl::link() const
{
    return m_document->homePageUrl();
}

QString FeedJsonFeedImpl::description() const
{
    return jsonFeedTextToHtml(m_document->description());
}

ImagePtr FeedJsonFeedImpl::image() const
{
    // The format's icon serves as the neutral image, and its favicon as the neutral icon.
    return m_document->icon();
}

ImagePtr FeedJsonFeedImpl::icon() const
{
    return m_document->favicon();
}

QList<PersonPtr> FeedJsonFeedImpl::authors() const
{
    return persons(m_document->authors());
}

QString FeedJsonFeedImpl::language() const
{
    return m_document->language();
}

QString FeedJsonFeedImpl::copyright() const
{
    return QString();
}

QMultiMap<QString, QDomElement> FeedJsonFeedImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

// Keeps its own list of the feed's authors, so authors() needs no way back to the feed wrapper.
// The person objects themselves are shared among the items.
ItemJsonFeedImpl::ItemJsonFeedImpl(const JsonFeed::Item &item, const QList<PersonPtr> &feedAuthors)
    : m_item(item)
    , m_feedAuthors(feedAuthors)
{
}

SpecificItemPtr ItemJsonFeedImpl::specificItem() const
{
    return QSharedPointer<JsonFeed::Item>::create(m_item);
}

QString ItemJsonFeedImpl::title() const
{
    return jsonFeedTextToHtml(m_item.title());
}

QString ItemJsonFeedImpl::link() const
{
    const QString url = m_item.url();
    return url.isEmpty() ? m_item.externalUrl() : url;
}

QString ItemJsonFeedImpl::description() const
{
    return jsonFeedTextToHtml(m_item.summary());
}

QString ItemJsonFeedImpl::content() const
{
    // HTML wins when the item has both forms; an empty string counts as missing, like null.
    const QString html = m_item.contentHtml();
    return html.isEmpty() ? jsonFeedTextToHtml(m_item.contentText()) : html;
}

uint ItemJsonFeedImpl::datePublished() const
{
    // A date of 0 counts as missing, here and in dateUpdated(), and each then falls back to the
    // other.
    const uint published = m_item.datePublished();
    return published ? published : m_item.dateModified();
}

uint ItemJsonFeedImpl::dateUpdated() const
{
    const uint modified = m_item.dateModified();
    return modified ? modified : m_item.datePublished();
}

QString ItemJsonFeedImpl::id() const
{
    const QString id = m_item.id();
    if (!id.isEmpty())
        return id;
    return hashItemId(*this);
}

QList<PersonPtr> ItemJsonFeedImpl::authors() const
{
    // persons() drops authors with neither name nor URL, so an item whose authors have only
    // avatars also falls back to the feed's.
    const QList<PersonPtr> own = persons(m_item.authors());
    return own.isEmpty() ? m_feedAuthors : own;
}

QString ItemJsonFeedImpl::language() const
{
    return m_item.language();
}

QList<EnclosurePtr> ItemJsonFeedImpl::enclosures() const
{
    QList<EnclosurePtr> list;
    const QList<JsonFeed::Attachment> attachments = m_item.attachments();
    list.reserve(attachments.size());
    for (const JsonFeed::Attachment &attachment : attachments)
        list.append(QSharedPointer<EnclosureJsonFeedImpl>::create(attachment));
    return list;
}

QList<CategoryPtr> ItemJsonFeedImpl::categories() const
{
    QList<CategoryPtr> list;
    const QStringList tags = m_item.tags();
    list.reserve(tags.size());
    for (const QString &tag : tags)
        list.append(QSharedPointer<CategoryJsonFeedImpl>::create(tag));
    return list;
}

int ItemJsonFeedImpl::commentsCount() const
{
    // -1 means unknown; 0 would claim that there are no comments.
    return -1;
}

QString ItemJsonFeedImpl::commentsLink() const
{
    return QString();
}

QString ItemJsonFeedImpl::commentsFeed() const
{
    return QString();
}

QString ItemJsonFeedImpl::commentPostUri() const
{
    return QString();
}

ImagePtr ItemJsonFeedImpl::image() const
{
    // The format has no episode image, so the item's own image comes first.
    const ImagePtr own = m_item.image();
    if (!own->isNull())
        return own;
    // The qualified call runs the base class version; an unqualified one would enter this override
    // again.
    return Item::image();
}

QMultiMap<QString, QDomElement> ItemJsonFeedImpl::extensionElements() const
{
    return QMultiMap<QString, QDomElement>();
}

CategoryJsonFeedImpl::CategoryJsonFeedImpl(const QString &term)
    : m_term(term)
{
}

bool CategoryJsonFeedImpl::isNull() const
{
    // Each wrapper stands for a tag that was in the list, so even an empty tag is not null.
    return false;
}

QString CategoryJsonFeedImpl::term() const
{
    return m_term;
}

QString CategoryJsonFeedImpl::scheme() const
{
    return QString();
}

QString CategoryJsonFeedImpl::label() const
{
    return QString();
}

EnclosureJsonFeedImpl::EnclosureJsonFeedImpl(const JsonFeed::Attachment &attachment)
    : m_attachment(attachment)
{
}

bool EnclosureJsonFeedImpl::isNull() const
{
    return m_attachment.isNull();
}

QString EnclosureJsonFeedImpl::url() const
{
    return m_attachment.url();
}

QString EnclosureJsonFeedImpl::title() const
{
    return m_attachment.title();
}

QString EnclosureJsonFeedImpl::type() const
{
    return m_attachment.mimeType();
}

int EnclosureJsonFeedImpl::length() const
{
    // Stays 64-bit until the range is checked: 3221225472 gives 0 instead of a wrapped number, the
    // same as a missing size.
    const qint64 size = m_attachment.sizeInBytes().value_or(0);
    return size <= std::numeric_limits<int>::max() ? int(size) : 0;
}

uint EnclosureJsonFeedImpl::duration() const
{
    const double seconds = m_attachment.durationInSeconds().value_or(0);
    // The bound is 2 to the power of 32, checked while still a double because converting a larger
    // value to uint is undefined. Fractions are cut off, so 89.7 gives 89; NaN fails the
    // comparison and gives 0.
    return seconds < 4294967296.0 ? uint(seconds) : 0;
}

} // namespace Rivora

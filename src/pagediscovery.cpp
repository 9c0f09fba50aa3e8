#include "pagediscovery.h"

#include "documentsource.h"
#include "sanitizer_p.h"
#include "url_p.h"
#include "xml/xmlcharset_p.h"
#include "xml/xmlrepair_p.h"

#include <gumbo.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QXmlStreamReader>

#include <vector>

namespace Rivora {

class PageDiscovery::Private
{
public:
    QUrl baseUrl;
    QList<DiscoveredLink> feeds;
    QList<DiscoveredLink> icons;
};

namespace {

// HTML's default when nothing declares a charset, and what its labels
// "iso-8859-1" and "us-ascii" mean there.
QTextCodec *windows1252()
{
    return QTextCodec::codecForName("windows-1252");
}

bool isValidUtf8(const QByteArray &data)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(data.constData(), data.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Byte-order mark, then the charset served, then <meta> in the first 1024
// bytes; else UTF-8 when the bytes are valid UTF-8, else windows-1252.
QString decodePage(const QByteArray &data, const QByteArray &charsetHint)
{
    QTextCodec *codec = QTextCodec::codecForUtfText(data, nullptr);
    if (!codec && !charsetHint.trimmed().isEmpty())
        codec = QTextCodec::codecForName(charsetHint.trimmed());
    if (!codec)
        codec = QTextCodec::codecForHtml(data, nullptr);
    if (codec && (codec->mibEnum() == 4 || codec->mibEnum() == 3))
        codec = windows1252();
    if (!codec)
        codec = isValidUtf8(data) ? QTextCodec::codecForName("UTF-8") : windows1252();
    return codec->toUnicode(data);
}

QString attribute(const GumboElement &element, const char *name)
{
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    return found ? QString::fromUtf8(found->value) : QString();
}

// A URL attribute as browsers read it: trimmed, with tabs and line breaks
// inside dropped.
QString urlAttribute(const GumboElement &element, const char *name)
{
    QString value = attribute(element, name).trimmed();
    value.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return value;
}

QStringList relTokens(const GumboElement &element)
{
    return attribute(element, "rel")
        .toLower()
        .split(QRegularExpression(QStringLiteral("[\\t\\n\\f\\r ]+")), Qt::SkipEmptyParts);
}

// The MIME type without parameters, lower-cased.
QString mimeType(const GumboElement &element)
{
    const QString type = attribute(element, "type");
    return type.left(type.indexOf(QLatin1Char(';'))).trimmed().toLower();
}

bool isFeedType(const QString &type, bool alternate)
{
    static const QSet<QString> types{QStringLiteral("application/rss+xml"), QStringLiteral("application/atom+xml"),
        QStringLiteral("application/rdf+xml"), QStringLiteral("application/feed+json")};
    // Plain JSON is a feed only where the page calls it another form of
    // itself.
    return types.contains(type) || (alternate && type == QLatin1String("application/json"));
}

// Whether the last step of an anchor's path plainly names a feed.
bool isFeedPath(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded).toLower();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString step = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (step == QLatin1String("feed") || step == QLatin1String("rss"))
        return true;
    for (const char *ending : {".rss", ".atom", "feed.xml", "atom.xml", "rss.xml", "index.xml"}) {
        if (step.endsWith(QLatin1String(ending)))
            return true;
    }
    return false;
}

// The text of an element, white space simplified.
QString textOf(const GumboNode *element)
{
    QString text;
    std::vector<const GumboNode *> pending{element};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            text += QString::fromUtf8(node->v.text.text);
        } else if (node->type == GUMBO_NODE_ELEMENT) {
            const GumboVector &children = node->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode *>(children.data[i - 1]));
        }
    }
    return text.simplified();
}

// A link as written, before resolution.
struct RawLink {
    QString href;
    QString type;
    QString title;
    QString rel;
    QString sizes;
};

struct PageLinks {
    QString baseHref;
    bool hasBase = false;
    std::vector<RawLink> feeds;
    std::vector<RawLink> icons;
    std::vector<RawLink> anchors;
};

void readLink(const GumboElement &element, PageLinks &links)
{
    const QString href = urlAttribute(element, "href");
    if (href.isEmpty())
        return;
    const QStringList rel = relTokens(element);
    const QString type = mimeType(element);
    const QString title = attribute(element, "title").simplified();
    const bool alternate = rel.contains(QLatin1String("alternate"));
    if ((alternate || rel.contains(QLatin1String("feed"))) && isFeedType(type, alternate))
        links.feeds.push_back({href, type, title, rel.join(QLatin1Char(' ')), QString()});
    if (rel.contains(QLatin1String("icon")) || rel.contains(QLatin1String("apple-touch-icon"))
        || rel.contains(QLatin1String("apple-touch-icon-precomposed")))
        links.icons.push_back(
            {href, type, title, rel.join(QLatin1Char(' ')), attribute(element, "sizes").simplified()});
}

// Walks the tree in document order with a stack of its own. Template
// contents are inert, and elements of SVG or MathML are no HTML links.
PageLinks readPage(const GumboNode *root)
{
    PageLinks links;
    std::vector<const GumboNode *> pending{root};
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT)
            continue;
        const GumboElement &element = node->v.element;
        if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
            continue;
        switch (element.tag) {
        case GUMBO_TAG_BASE:
            // The first <base> with an href counts, wherever it is.
            if (!links.hasBase && gumbo_get_attribute(&element.attributes, "href")) {
                links.hasBase = true;
                links.baseHref = urlAttribute(element, "href");
            }
            break;
        case GUMBO_TAG_LINK:
            readLink(element, links);
            break;
        case GUMBO_TAG_A: {
            const QString href = urlAttribute(element, "href");
            if (!href.isEmpty()) {
                QString title = attribute(element, "title").simplified();
                if (title.isEmpty())
                    title = textOf(node);
                links.anchors.push_back({href, mimeType(element), title, QString(), QString()});
            }
            break;
        }
        default:
            break;
        }
        for (unsigned i = element.children.length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode *>(element.children.data[i - 1]));
    }
    return links;
}

} // namespace

PageDiscovery::PageDiscovery() = default;

PageDiscovery::PageDiscovery(const QByteArray &data, const QUrl &pageUrl, const QByteArray &charsetHint)
{
    const QSharedPointer<Private> result(new Private);
    d = result;
    PageLinks links;
    parseBoundedHtml(
        decodePage(data, charsetHint).toUtf8(), false, [&links](const GumboNode *root) { links = readPage(root); });

    const QString page = pageUrl.toString(QUrl::FullyEncoded);
    const QString base = links.baseHref.isEmpty() ? page : resolveUrl(page, links.baseHref);
    const auto resolve = [&base](const QString &href) { return QUrl(resolveUrl(base, href)); };
    result->baseUrl = QUrl(base);
    QSet<QString> seen;
    const auto isNew = [&seen](const QUrl &url) {
        const QString key = url.toString(QUrl::FullyEncoded);
        if (!url.isValid() || seen.contains(key))
            return false;
        seen.insert(key);
        return true;
    };
    for (const RawLink &link : links.feeds) {
        const QUrl url = resolve(link.href);
        if (isNew(url))
            result->feeds.append(DiscoveredLink(url, link.type, link.title, link.rel));
    }
    for (const RawLink &link : links.icons) {
        const QUrl url = resolve(link.href);
        if (url.isValid())
            result->icons.append(DiscoveredLink(url, link.type, link.title, link.rel, link.sizes));
    }
    if (!result->feeds.isEmpty())
        return;
    // Ordinary links only on a page that advertises nothing; those to the
    // page's own host first, since a page links to other sites' feeds too.
    const QString host = pageUrl.host().toLower();
    for (const bool ownHost : {true, false}) {
        for (const RawLink &link : links.anchors) {
            const QUrl url = resolve(link.href);
            if ((url.host().toLower() == host) == ownHost && (isFeedType(link.type, false) || isFeedPath(url))
                && isNew(url))
                result->feeds.append(DiscoveredLink(url, link.type, link.title));
        }
    }
}

PageDiscovery::PageDiscovery(const PageDiscovery &other) = default;
PageDiscovery &PageDiscovery::operator=(const PageDiscovery &other) = default;
PageDiscovery::~PageDiscovery() = default;

bool PageDiscovery::isNull() const
{
    return !d;
}

QUrl PageDiscovery::baseUrl() const
{
    return d ? d->baseUrl : QUrl();
}

QList<DiscoveredLink> PageDiscovery::feeds() const
{
    return d ? d->feeds : QList<DiscoveredLink>();
}

QList<DiscoveredLink> PageDiscovery::icons() const
{
    return d ? d->icons : QList<DiscoveredLink>();
}

namespace {

// Whether text, after a byte-order mark, white space, comments and
// processing instructions, starts with <!DOCTYPE html>.
bool startsWithHtmlDoctype(const QString &text)
{
    int i = 0;
    const int n = text.size();
    if (i < n && text.at(i) == QChar(0xfeff))
        ++i;
    for (;;) {
        while (i < n && text.at(i).isSpace())
            ++i;
        if (text.midRef(i, 4) == QLatin1String("<!--")) {
            const int end = text.indexOf(QLatin1String("-->"), i + 4);
            if (end < 0)
                return false;
            i = end + 3;
        } else if (text.midRef(i, 2) == QLatin1String("<?")) {
            const int end = text.indexOf(QLatin1String("?>"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
        } else {
            break;
        }
    }
    if (text.midRef(i, 9).compare(QLatin1String("<!doctype"), Qt::CaseInsensitive) != 0)
        return false;
    i += 9;
    const int nameStart = i;
    while (i < n && text.at(i).isSpace())
        ++i;
    if (i == nameStart || text.midRef(i, 4).compare(QLatin1String("html"), Qt::CaseInsensitive) != 0)
        return false;
    i += 4;
    return i < n && (text.at(i).isSpace() || text.at(i) == QLatin1Char('>'));
}

} // namespace

bool PageDiscovery::isHtml(const DocumentSource &source)
{
    // A doctype sits at the start; a look at the first few kilobytes finds it.
    const QByteArray head = source.asByteArray().left(4096);
    QTextCodec *codec = QTextCodec::codecForUtfText(head, QTextCodec::codecForName("UTF-8"));
    if (startsWithHtmlDoctype(codec->toUnicode(head)))
        return true;
    // The root stands at the start: its first bytes, repaired as recovery
    // repairs them (the markup only where the light pass is not enough) and
    // read up to the first element, name it, with no tree built of a large
    // document, whose depth could refuse it.
    const XmlText text = decodeXml(source.asByteArray().left(16 * 1024), source.charsetHint(), true);
    QString name;
    for (const bool full : {false, true}) {
        QXmlStreamReader reader(QString::fromUtf8(repairXml(text.utf8, full).text));
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) {}
        if (reader.isStartElement()) {
            name = reader.name().toString().toLower();
            break;
        }
    }
    return name == QLatin1String("html") || name == QLatin1String("head") || name == QLatin1String("body");
}

} // namespace Rivora

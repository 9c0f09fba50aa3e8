#include "documentsource.h"

#include "jsonprescan_p.h"
#include "tools_p.h"
#include "xml/xmlcharset_p.h"
#include "xml/xmlprescan_p.h"
#include "xml/xmlrepair_p.h"

#include <QDebug>
#include <QDomDocument>
#include <QJsonDocument>

#include <algorithm>

namespace Rivora {

namespace {

// Whether the bytes open like JSON: a brace or bracket after an optional
// UTF-8 byte-order mark and white space. No XML document does (in UTF-16
// or UTF-32 its first bytes hold zeros or a mark of their own), so the DOM
// parser refuses them at the first character and the pre-scan of a large
// JSON Feed is not needed.
bool opensLikeJson(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    if (end - p >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF')
        p += 3;
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    return p < end && (*p == '{' || *p == '[');
}

} // namespace

class DocumentSource::Private
{
public:
    QByteArray bytes;
    QString url;
    // Filled by const accessors on first use.
    QDomDocument dom;
    bool parsed = false;
    QJsonDocument json;
    bool jsonParsed = false;
    unsigned int hash = 0;
    bool hashComputed = false;
    ParseError parseError;
    QVector<Repair> repairs;

    // Set before the first parse.
    QByteArray charsetHint;
    bool recovery = false;
    // A default-constructed source never parses.
    bool empty = false;

    void parse();
    // Parses text into dom, or records why it did not parse in *error.
    bool setContent(const QByteArray &text, bool asText, ParseError *error);
    void dropParse();
};

namespace {

// A repair at a byte offset of the text the parser reads.
struct PendingRepair {
    int offset;
    DocumentSource::RepairKind kind;
};

// Lines and columns (in characters) of offsets into UTF-8 text, counted in
// one pass; keeps at most maximumRepairsPerKind of each kind.
QVector<DocumentSource::Repair> locateRepairs(const QByteArray &text, QVector<PendingRepair> pending)
{
    std::stable_sort(pending.begin(), pending.end(),
        [](const PendingRepair &a, const PendingRepair &b) { return a.offset < b.offset; });
    QVector<DocumentSource::Repair> repairs;
    int perKind[repairKindCount] = {};
    int line = 1;
    int column = 1;
    int at = 0;
    for (const PendingRepair &repair : qAsConst(pending)) {
        if (perKind[repair.kind] >= DocumentSource::maximumRepairsPerKind)
            continue;
        ++perKind[repair.kind];
        const int offset = qMin(repair.offset, text.size());
        for (; at < offset; ++at) {
            const char c = text.at(at);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
                ++column;
            }
        }
        repairs.append({repair.kind, line, column});
    }
    return repairs;
}

// Whether bytes are XML to repair: the first character after white space and
// byte-order marks is "<", or an XML declaration follows a few lines of
// something else (the notices of a script that printed the feed).
bool looksLikeXml(const QByteArray &text)
{
    int at = 0;
    for (;;) {
        while (at < text.size()
            && (text.at(at) == ' ' || text.at(at) == '\t' || text.at(at) == '\n' || text.at(at) == '\r'))
            ++at;
        if (!text.mid(at, 3).startsWith("\xEF\xBB\xBF"))
            break;
        at += 3;
    }
    if (at < text.size() && text.at(at) == '<')
        return true;
    const int declarationWithin = 1024;
    return QByteArray::fromRawData(text.constData(), qMin(text.size(), declarationWithin)).contains("<?xml ");
}

} // namespace

void DocumentSource::Private::dropParse()
{
    if (empty)
        return;
    parsed = false;
    dom.clear();
    parseError = ParseError();
    repairs.clear();
}

bool DocumentSource::Private::setContent(const QByteArray &text, bool asText, ParseError *error)
{
    XmlPrescan prescan;
    if (opensLikeJson(text))
        prescan.bytes = text;
    else
        prescan = prescanXml(text, maximumDepth, maximumAttributes, maximumEntityExpansion, asText);
    if (!prescan.refusal.isNull()) {
        *error = {prescan.refusal, prescan.line, prescan.column};
        dom.clear();
        return false;
    }
    QString message;
    int line = 0;
    int column = 0;
    asText = asText || prescan.asText;
    const bool parsedOk = asText ? dom.setContent(QString::fromUtf8(prescan.bytes), true, &message, &line, &column)
                                 : dom.setContent(prescan.bytes, true, &message, &line, &column);
    if (parsedOk)
        return true;
    // Qt gives no reason for some failures; a null reason would read as none.
    *error = {message.isEmpty() ? QStringLiteral("not well-formed") : message, line, column};
    dom.clear();
    return false;
}

void DocumentSource::Private::parse()
{
    const XmlText text = decodeXml(bytes, charsetHint, recovery);
    if (!recovery) {
        if (!setContent(text.utf8.isNull() ? bytes : text.utf8, text.asText, &parseError))
            qWarning("%s", qPrintable(QStringLiteral("%1 on line %2").arg(parseError.reason).arg(parseError.line)));
        return;
    }

    // What recovery mends in every document, then the markup of one that
    // still does not parse. With repair asked for, decodeXml() always
    // hands back the text.
    QVector<PendingRepair> pending;
    for (const int offset : text.mislabelled)
        pending.append({offset, MislabelledBytes});
    for (const int offset : text.disallowed)
        pending.append({offset, DisallowedCharacter});
    for (const int offset : text.misdeclared)
        pending.append({offset, MisdeclaredUtf8});
    for (const int offset : text.detected)
        pending.append({offset, DetectedEncoding});
    XmlRepair repair = repairXml(text.utf8, false);
    if (!setContent(repair.text, text.asText, &parseError)) {
        ParseError repairedError;
        // JSON and plain text are no XML to repair.
        const bool xml = looksLikeXml(text.utf8);
        if (xml)
            repair = repairXml(text.utf8, true);
        if (!xml || repair.refused || !setContent(repair.text, text.asText, &repairedError)) {
            qWarning("%s", qPrintable(QStringLiteral("%1 on line %2").arg(parseError.reason).arg(parseError.line)));
            return;
        }
    }
    for (const XmlRepair::Mark &mark : qAsConst(repair.repairs))
        pending.append({mark.offset, mark.kind});
    repairs = locateRepairs(text.utf8, pending);
}

DocumentSource::DocumentSource()
    : d(new Private)
{
    d->parsed = true;
    d->jsonParsed = true;
    d->hashComputed = true;
    d->empty = true;
}

DocumentSource::DocumentSource(const QByteArray &source, const QString &url)
    : d(new Private)
{
    d->bytes = source;
    d->url = url;
}

DocumentSource::DocumentSource(const DocumentSource &other) = default;

DocumentSource &DocumentSource::operator=(const DocumentSource &other) = default;

DocumentSource::~DocumentSource() = default;

QByteArray DocumentSource::asByteArray() const
{
    return d->bytes;
}

QDomDocument DocumentSource::asDomDocument() const
{
    if (!d->parsed) {
        d->parsed = true;
        d->parse();
    }
    return d->dom;
}

QJsonDocument DocumentSource::asJsonDocument() const
{
    if (!d->jsonParsed) {
        d->jsonParsed = true;
        d->json = readJson(d->bytes);
    }
    return d->json;
}

int DocumentSource::size() const
{
    return d->bytes.size();
}

unsigned int DocumentSource::hash() const
{
    if (!d->hashComputed) {
        d->hash = djbHash(d->bytes);
        d->hashComputed = true;
    }
    return d->hash;
}

QString DocumentSource::url() const
{
    return d->url;
}

void DocumentSource::setCharsetHint(const QByteArray &charset)
{
    if (charset == d->charsetHint)
        return;
    d->charsetHint = charset;
    d->dropParse();
}

QByteArray DocumentSource::charsetHint() const
{
    return d->charsetHint;
}

void DocumentSource::setRecovery(bool recovery)
{
    if (recovery == d->recovery)
        return;
    d->recovery = recovery;
    d->dropParse();
}

bool DocumentSource::recovery() const
{
    return d->recovery;
}

DocumentSource::ParseError DocumentSource::parseError() const
{
    asDomDocument();
    return d->parseError;
}

QVector<DocumentSource::Repair> DocumentSource::repairs() const
{
    asDomDocument();
    return d->repairs;
}

QString DocumentSource::repairDescription(RepairKind kind)
{
    switch (kind) {
    case LeadingContent:
        return QStringLiteral("dropped content before the XML declaration or the root element");
    case BareAmpersand:
        return QStringLiteral("escaped a '&' that starts no reference");
    case UppercaseHexReference:
        return QStringLiteral("read a '&#X' character reference as '&#x'");
    case DisallowedCharacter:
        return QStringLiteral("dropped a character XML does not allow");
    case MislabelledBytes:
        return QStringLiteral("read bytes that are not UTF-8 as windows-1252");
    case TruncatedDocument:
        return QStringLiteral("closed a document cut short");
    case TruncatedEndTag:
        return QStringLiteral("completed an end tag cut short");
    case MismatchedEndTag:
        return QStringLiteral("closed elements left open or dropped an end tag that matches none");
    case TrailingContent:
        return QStringLiteral("dropped content after the root element");
    case UnquotedAttribute:
        return QStringLiteral("quoted an attribute value or added a missing one");
    case DuplicateAttribute:
        return QStringLiteral("dropped a duplicate attribute");
    case UndeclaredPrefix:
        return QStringLiteral("bound a namespace prefix used without a declaration");
    case BareLessThan:
        return QStringLiteral("escaped a '<' that starts no markup");
    case InvalidMarkup:
        return QStringLiteral("mended markup the XML parser refuses");
    case MisdeclaredUtf8:
        return QStringLiteral("read a document declared ISO-8859-1 or windows-1252 as the UTF-8 it is");
    case DetectedEncoding:
        return QStringLiteral("read a document naming no encoding in the legacy encoding detected in its bytes");
    }
    return QString();
}

} // namespace Rivora

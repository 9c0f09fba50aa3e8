#include "feeddiscovery_p.h"

#include "url_p.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace Rivora {

namespace FeedDiscovery {

QString typedFeedLinkPattern()
{
    return QStringLiteral(
        R"((?:REL)[^=]*=[^sAa]*(?:service.feed|ALTERNATE)[^sAa]*[\s]*type[^=]*="application/rss\+xml"[^s][^s](?:[^>]*)[\s]*[\s]*[^s]*(?:HREF)[^=]*=[^A-Z0-9-_~,./$]*([^'">\s]*))");
}

QString untypedFeedLinkPattern()
{
    return QStringLiteral(
        R"((?:REL)[^=]*=[^sAa]*(?:service.feed|ALTERNATE)[\s]*[^s][^s](?:[^>]*)(?:HREF)[^=]*=[^A-Z0-9-_~,./$]*([^'">\s]*))");
}

QString anchorPattern()
{
    return QStringLiteral(R"((?:<A )[^H]*(?:HREF)[^=]*=[^A-Z0-9-_~,./]*([^'">\s]*))");
}

QString pageText(const QByteArray &data)
{
    // The page counts as a zero-terminated string.
    const int end = data.indexOf('\0');
    const QByteArray text = end < 0 ? data : data.left(end);
    return QString::fromLatin1(text).simplified();
}

} // namespace FeedDiscovery

// Started at every position of a page, the patterns rescan the same text
// again and again, and some backtrack within one start too: a page of
// repeated "rel=alternate" keeps the engine busy for hours. So a linear
// pre-scan first marks where a match can start at all, and the engine runs
// only at those positions, anchored. Its matches are the ones an unanchored
// search finds, because an unanchored search returns the match at the first
// start that has one. Failed engine runs (match limit) count as no match.
//
// The pre-scan reads the pattern subset these patterns use: literals, ".",
// "\s", escaped punctuation, bracket classes with ranges, "*" on a single
// atom, and groups (capturing or not) with alternatives and no quantifier.
// Case-insensitivity is ASCII folding, which is exact for Latin-1 text.

namespace FeedDiscovery {

typedef std::array<std::uint8_t, 256> CharClass;

struct Piece {
    enum Kind { Chars, Star, Alternation };
    Kind kind = Chars;
    std::vector<CharClass> classes; // Chars: one per character; Star: one
    std::vector<std::vector<Piece>> alternatives;
};

} // namespace FeedDiscovery

using FeedDiscovery::CharClass;
using FeedDiscovery::Piece;

namespace {

void addCaseless(CharClass &cls, uint c)
{
    cls[c] = 1;
    if (c >= 'a' && c <= 'z')
        cls[c - 'a' + 'A'] = 1;
    else if (c >= 'A' && c <= 'Z')
        cls[c - 'A' + 'a'] = 1;
}

void addWhitespace(CharClass &cls)
{
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        cls[uchar(c)] = 1;
}

class PatternReader
{
public:
    explicit PatternReader(const QString &pattern)
        : m_pattern(pattern)
    {
    }

    bool read(std::vector<Piece> &pieces) { return readSequence(pieces, 0) && m_pos == m_pattern.size(); }

private:
    static constexpr int maximumNesting = 8;

    bool atEnd() const { return m_pos >= m_pattern.size(); }
    QChar peek(int ahead = 0) const { return m_pos + ahead < m_pattern.size() ? m_pattern.at(m_pos + ahead) : QChar(); }

    static void append(std::vector<Piece> &pieces, const CharClass &cls, bool star)
    {
        if (star) {
            Piece piece;
            piece.kind = Piece::Star;
            piece.classes.push_back(cls);
            pieces.push_back(piece);
        } else if (!pieces.empty() && pieces.back().kind == Piece::Chars) {
            pieces.back().classes.push_back(cls);
        } else {
            Piece piece;
            piece.classes.push_back(cls);
            pieces.push_back(piece);
        }
    }

    bool readSequence(std::vector<Piece> &pieces, int nesting)
    {
        if (nesting > maximumNesting)
            return false;
        while (!atEnd() && peek() != QLatin1Char(')') && peek() != QLatin1Char('|')) {
            const QChar c = peek();
            if (c == QLatin1Char('(')) {
                if (!readGroup(pieces, nesting))
                    return false;
                continue;
            }
            CharClass cls{};
            if (c == QLatin1Char('[')) {
                if (!readClass(cls))
                    return false;
            } else if (c == QLatin1Char('\\')) {
                if (!readEscape(cls))
                    return false;
            } else if (c == QLatin1Char('.')) {
                ++m_pos;
                cls.fill(1);
                cls['\n'] = 0;
                cls['\r'] = 0;
            } else if (QStringLiteral("^$+?{}*").contains(c) || c.unicode() > 0x7f) {
                return false;
            } else {
                ++m_pos;
                addCaseless(cls, c.unicode());
            }
            bool star = false;
            if (peek() == QLatin1Char('*')) {
                star = true;
                ++m_pos;
            }
            if (QStringLiteral("*+?{").contains(peek()) && !atEnd())
                return false;
            append(pieces, cls, star);
        }
        return true;
    }

    bool readGroup(std::vector<Piece> &pieces, int nesting)
    {
        ++m_pos;
        if (peek() == QLatin1Char('?')) {
            if (peek(1) != QLatin1Char(':'))
                return false;
            m_pos += 2;
        }
        std::vector<std::vector<Piece>> alternatives(1);
        for (;;) {
            if (!readSequence(alternatives.back(), nesting + 1))
                return false;
            if (peek() == QLatin1Char('|')) {
                ++m_pos;
                alternatives.emplace_back();
                continue;
            }
            if (peek() != QLatin1Char(')'))
                return false;
            ++m_pos;
            break;
        }
        if (!atEnd() && QStringLiteral("*+?{").contains(peek()))
            return false;
        if (alternatives.size() == 1) {
            for (const Piece &piece : alternatives.front()) {
                if (piece.kind == Piece::Chars) {
                    for (const CharClass &cls : piece.classes)
                        append(pieces, cls, false);
                } else {
                    pieces.push_back(piece);
                }
            }
        } else {
            Piece piece;
            piece.kind = Piece::Alternation;
            piece.alternatives = std::move(alternatives);
            pieces.push_back(piece);
        }
        return true;
    }

    bool readEscape(CharClass &cls)
    {
        const QChar c = peek(1);
        if (c.isNull())
            return false;
        m_pos += 2;
        if (c == QLatin1Char('s')) {
            addWhitespace(cls);
            return true;
        }
        // Only escaped punctuation stands for itself.
        if (c.unicode() > 0x7f || c.isLetterOrNumber())
            return false;
        cls[c.unicode()] = 1;
        return true;
    }

    // One literal of a bracket class; false for class escapes such as \s.
    bool readClassLiteral(uint &c)
    {
        if (peek() == QLatin1Char('\\')) {
            const QChar escaped = peek(1);
            if (escaped.isNull() || escaped.unicode() > 0x7f || escaped.isLetterOrNumber())
                return false;
            c = escaped.unicode();
            m_pos += 2;
            return true;
        }
        if (peek().unicode() > 0x7f)
            return false;
        c = peek().unicode();
        ++m_pos;
        return true;
    }

    bool readClass(CharClass &cls)
    {
        ++m_pos;
        bool negated = false;
        if (peek() == QLatin1Char('^')) {
            negated = true;
            ++m_pos;
        }
        CharClass members{};
        bool first = true;
        for (;;) {
            if (atEnd())
                return false;
            if (peek() == QLatin1Char(']') && !first) {
                ++m_pos;
                break;
            }
            first = false;
            if (peek() == QLatin1Char('\\') && peek(1) == QLatin1Char('s')) {
                m_pos += 2;
                addWhitespace(members);
                if (peek() == QLatin1Char('-') && peek(1) != QLatin1Char(']'))
                    return false;
                continue;
            }
            if (peek() == QLatin1Char('[') && peek(1) == QLatin1Char(':'))
                return false;
            uint low = 0;
            if (!readClassLiteral(low))
                return false;
            // "a-z" is a range unless the hyphen ends the class; a hyphen
            // right after a range is a literal, as in "0-9-_".
            if (peek() == QLatin1Char('-') && peek(1) != QLatin1Char(']') && !peek(1).isNull()) {
                ++m_pos;
                uint high = 0;
                if (peek() == QLatin1Char('\\') && peek(1) == QLatin1Char('s'))
                    return false;
                if (!readClassLiteral(high) || high < low)
                    return false;
                for (uint c = low; c <= high; ++c)
                    addCaseless(members, c);
            } else {
                addCaseless(members, low);
            }
        }
        for (int c = 0; c < 256; ++c)
            cls[c] = negated ? !members[c] : members[c];
        return true;
    }

    const QString m_pattern;
    int m_pos = 0;
};

typedef std::vector<std::uint8_t> Flags;

// What is known of a flag array without reading it, so that the scan can
// skip work whose outcome it knows: whether all positions are set, and the
// highest one that may be set (-1: none).
struct Fill {
    bool allSet;
    int highest;
};

// Turns reach, the positions from which the rest of the pattern matches,
// into the positions from which pieces followed by that rest match.
// Positions run from 0 to text.size() inclusive.
Fill scanBackwards(const std::vector<Piece> &pieces, const QByteArray &text, Flags &reach, Fill fill)
{
    const uchar *chars = reinterpret_cast<const uchar *>(text.constData());
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && fill.highest >= 0; ++piece) {
        switch (piece->kind) {
        case Piece::Chars: {
            const int length = int(piece->classes.size());
            const int last = fill.highest - length;
            int highest = -1;
            // Ascending, so each reach[i + length] is read before it is
            // overwritten; nothing above fill.highest is set.
            for (int i = 0; i <= last; ++i) {
                std::uint8_t ok = reach[i + length];
                for (int k = 0; ok && k < length; ++k)
                    ok = piece->classes[k][chars[i + k]];
                reach[i] = ok;
                if (ok)
                    highest = i;
            }
            for (int i = std::max(0, last + 1); i <= fill.highest; ++i)
                reach[i] = 0;
            fill = Fill{false, highest};
            break;
        }
        case Piece::Star: {
            // A repeat can match nothing: it keeps every position, adds none
            // when all are set, and none above the highest.
            if (fill.allSet)
                break;
            const CharClass &cls = piece->classes.front();
            for (int i = fill.highest - 1; i >= 0; --i)
                reach[i] = reach[i] | (cls[chars[i]] & reach[i + 1]);
            break;
        }
        case Piece::Alternation: {
            Flags combined(reach.size(), 0);
            int highest = -1;
            for (const std::vector<Piece> &alternative : piece->alternatives) {
                Flags branch = reach;
                const Fill branchFill = scanBackwards(alternative, text, branch, fill);
                for (int i = 0; i <= branchFill.highest; ++i)
                    combined[i] |= branch[i];
                highest = std::max(highest, branchFill.highest);
            }
            reach.swap(combined);
            fill = Fill{false, highest};
            break;
        }
        }
    }
    return fill;
}

using FeedDiscovery::LinkPattern;

const LinkPattern &typedFeedLink()
{
    static const LinkPattern pattern(FeedDiscovery::typedFeedLinkPattern());
    return pattern;
}

const LinkPattern &untypedFeedLink()
{
    static const LinkPattern pattern(FeedDiscovery::untypedFeedLinkPattern());
    return pattern;
}

const LinkPattern &anchor()
{
    static const LinkPattern pattern(FeedDiscovery::anchorPattern());
    return pattern;
}

bool isFeedFile(const QString &link)
{
    return link.endsWith(QLatin1String(".rdf")) || link.endsWith(QLatin1String(".rss"))
        || link.endsWith(QLatin1String(".xml"));
}

// The page is read as Latin-1, so a link written in UTF-8 arrives as one
// character a byte; such a link is read again as UTF-8, which is what its
// bytes most likely are (a valid multi-byte sequence is rare in Latin-1).
QString linkText(const QString &link)
{
    const QByteArray bytes = link.toLatin1();
    QTextCodec::ConverterState state;
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 ? decoded : link;
}

// Completed on the text, so the link's escapes reach the result unchanged.
QUrl makeAbsolute(const QString &candidate, const QUrl &pageUrl)
{
    UrlParts reference = UrlParts::split(candidate);
    if (reference.hasScheme)
        return QUrl(candidate);
    UrlParts page = UrlParts::split(pageUrl.toString(QUrl::FullyEncoded));
    if (reference.hasAuthority)
        return QUrl(page.scheme + QLatin1Char(':') + candidate);
    // The reference's path replaces the page's path, or is appended to the
    // whole of it; a query or fragment of its own replaces the page's.
    page.path = candidate.startsWith(QLatin1Char('/')) ? reference.path : page.path + QLatin1Char('/') + reference.path;
    if (reference.hasQuery) {
        page.hasQuery = true;
        page.query = reference.query;
    }
    if (reference.hasFragment) {
        page.hasFragment = true;
        page.fragment = reference.fragment;
    }
    return QUrl(page.toString());
}

bool isTagEnd(QChar c)
{
    return c == QLatin1Char('>');
}

// The href of the first <link> element whose type is application/feed+json,
// with its attributes in any order; a null string when there is none. One
// pass: every search starts where the last tag ended.
QString jsonFeedLink(const QString &text)
{
    const int n = text.size();
    int at = 0;
    while ((at = text.indexOf(QLatin1String("<link"), at, Qt::CaseInsensitive)) >= 0) {
        int i = at + 5;
        at = i;
        if (i < n && !text.at(i).isSpace())
            continue; // <linkage>, <link/>
        QString type;
        QString href;
        while (i < n && !isTagEnd(text.at(i))) {
            if (text.at(i).isSpace() || text.at(i) == QLatin1Char('/')) {
                ++i;
                continue;
            }
            const int nameStart = i;
            while (i < n && !text.at(i).isSpace() && text.at(i) != QLatin1Char('=') && !isTagEnd(text.at(i))
                && text.at(i) != QLatin1Char('/'))
                ++i;
            const QStringRef name = text.midRef(nameStart, i - nameStart);
            while (i < n && text.at(i).isSpace())
                ++i;
            QString value;
            if (i < n && text.at(i) == QLatin1Char('=')) {
                ++i;
                while (i < n && text.at(i).isSpace())
                    ++i;
                if (i < n && (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\''))) {
                    const int end = text.indexOf(text.at(i), i + 1);
                    if (end < 0)
                        return QString(); // the rest of the page is one value
                    value = text.mid(i + 1, end - i - 1);
                    i = end + 1;
                } else {
                    const int valueStart = i;
                    while (i < n && !text.at(i).isSpace() && !isTagEnd(text.at(i)))
                        ++i;
                    value = text.mid(valueStart, i - valueStart);
                }
            }
            if (name.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0)
                type = value.trimmed();
            else if (name.compare(QLatin1String("href"), Qt::CaseInsensitive) == 0)
                href = value.trimmed();
        }
        if (type.compare(QLatin1String("application/feed+json"), Qt::CaseInsensitive) == 0 && !href.isEmpty())
            return href;
        at = i;
    }
    return QString();
}

} // namespace

namespace FeedDiscovery {

LinkPattern::LinkPattern(const QString &pattern)
    : m_regex(pattern, QRegularExpression::CaseInsensitiveOption)
{
    m_scanned = PatternReader(pattern).read(m_pieces);
}

LinkPattern::~LinkPattern() = default;

bool LinkPattern::isScanned() const
{
    return m_scanned;
}

QStringList LinkPattern::links(const QString &text, bool all) const
{
    QStringList result;
    bool latin1 = true;
    for (const QChar c : text)
        latin1 = latin1 && c.unicode() < 256;
    if (!m_scanned || !latin1) {
        QRegularExpressionMatchIterator it = m_regex.globalMatch(text);
        while (it.hasNext()) {
            result.append(it.next().captured(1));
            if (!all)
                break;
        }
        return result;
    }

    Flags starts(size_t(text.size()) + 1, 1);
    if (scanBackwards(m_pieces, text.toLatin1(), starts, Fill{true, text.size()}).highest < 0)
        return result;
    const int n = text.size();
    int position = 0;
    while (position < n) {
        while (position < n && !starts[position])
            ++position;
        if (position >= n)
            break;
        const QRegularExpressionMatch match = m_regex.match(text, position, QRegularExpression::NormalMatch,
            QRegularExpression::AnchoredMatchOption | QRegularExpression::DontCheckSubjectStringMatchOption);
        // A match exists here; none means the engine gave up (match limit),
        // which ends the search as it would end an unanchored one.
        if (!match.hasMatch())
            break;
        result.append(match.captured(1));
        if (!all)
            break;
        position = std::max(match.capturedEnd(0), position + 1);
    }
    return result;
}

} // namespace FeedDiscovery

QUrl discoverFeedURL(const QByteArray &data, const QUrl &pageUrl)
{
    const QString text = FeedDiscovery::pageText(data);

    // A link element whose href is empty names no feed; the search goes on
    // as if it had not matched.
    for (const FeedDiscovery::LinkPattern *pattern : {&typedFeedLink(), &untypedFeedLink()}) {
        const QStringList found = pattern->links(text, false);
        if (!found.isEmpty() && !found.front().isEmpty())
            return makeAbsolute(linkText(found.front()), pageUrl);
    }

    const QString pageHost = pageUrl.host(QUrl::FullyDecoded);
    const QStringList anchors = anchor().links(text, true);
    for (const QString &anchorLink : anchors) {
        const QString link = linkText(anchorLink);
        if (isFeedFile(link) && QUrl(link, QUrl::TolerantMode).host(QUrl::FullyDecoded) == pageHost)
            return makeAbsolute(link, pageUrl);
    }

    // Only now a JSON Feed by its type, so pages found before keep their
    // results.
    const QString json = jsonFeedLink(text);
    return json.isEmpty() ? QUrl() : makeAbsolute(json, pageUrl);
}

} // namespace Rivora

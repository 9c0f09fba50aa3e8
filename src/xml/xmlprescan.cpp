#include "xmlprescan_p.h"

#include "entities_p.h"
#include "xmlscan_p.h"

#include <QHash>
#include <QString>
#include <QTextCodec>
#include <QtAlgorithms>

#include <cstring>
#include <limits>

namespace Rivora {

namespace {

using XmlScan::isNameStart;
using XmlScan::nameChars;
using XmlScan::wideWithoutMark;

bool isPredefinedEntity(const char *name, int length)
{
    switch (length) {
    case 2:
        return (name[0] == 'l' || name[0] == 'g') && name[1] == 't';
    case 3:
        return std::memcmp(name, "amp", 3) == 0;
    case 4:
        return std::memcmp(name, "quot", 4) == 0 || std::memcmp(name, "apos", 4) == 0;
    default:
        return false;
    }
}

// Entity values nested deeper than this count as too long.
constexpr int maximumEntityNesting = 32;

// Bytes of a declaration without its closing "?>" searched for the name of
// a wide encoding.
constexpr int unclosedDeclarationBytes = 200;

// A codec name when the document is in an encoding whose ASCII characters
// are not single bytes, otherwise null.
const char *wideEncoding(const QByteArray &data)
{
    const XmlScan::ByteOrderMark mark = XmlScan::byteOrderMark(data);
    if (mark.codec && mark.wide)
        return mark.codec;
    if (const char *wide = wideWithoutMark(data))
        return wide;
    // An ASCII-readable declaration naming a wide encoding cannot be parsed
    // by anyone as written; leave such bytes alone.
    if (data.startsWith("<?xml")) {
        const int end = data.indexOf("?>");
        const QByteArray decl = data.left(end < 0 ? unclosedDeclarationBytes : end).toLower();
        if (decl.contains("utf-16") || decl.contains("utf-32") || decl.contains("ucs-2") || decl.contains("ucs-4"))
            return "";
    }
    return nullptr;
}

// What the scan rewrites: everything Qt would misread, only the references
// above U+FFFF (in a UTF-8 copy of a wide document, whose other references
// Qt has always read as they are), or nothing.
enum class Rewrite { All, Supplementary, Nothing };

class Scanner
{
public:
    Scanner(const QByteArray &data, int maxDepth, int maxAttributes, int maxExpansion, Rewrite rewrite)
        : m_data(data)
        , m_p(data.constData())
        , m_n(data.size())
        , m_maxDepth(maxDepth)
        , m_maxAttributes(maxAttributes)
        , m_maxExpansion(maxExpansion)
        , m_rewrite(rewrite)
    {
    }

    XmlPrescan run()
    {
        XmlPrescan result;
        for (;;) {
            // Only markup and references matter; text is skipped in blocks.
            m_i = findAny<'<', '&'>(m_i);
            if (m_i >= m_n)
                break;
            if (m_p[m_i] == '<') {
                if (!markup(result))
                    break;
            } else {
                reference();
            }
            if (!m_refusal.isNull()) {
                result.refusal = m_refusal;
                result.line = m_refusalLine;
                result.column = m_refusalColumn;
                break;
            }
        }
        if (!result.refusal.isNull()) {
            result.bytes.clear();
        } else if (m_copied) {
            m_out.append(m_p + m_flushed, m_n - m_flushed);
            result.bytes = m_out;
        } else {
            result.bytes = m_data;
        }
        return result;
    }

private:
    // A general entity of the internal subset.
    struct Entity {
        // The literal value; empty for external entities.
        int from = 0;
        int to = 0;
        // Filled on first reference.
        qint64 length = -1;
        bool resolving = false;
    };

    bool startsWith(int at, const char *token, int length) const
    {
        return XmlScan::startsWith(m_p, m_n, at, token, length);
    }

    int find(char c, int from) const { return XmlScan::find(m_p, m_n, c, from); }

    template<char... Cs>
    int findAny(int from) const
    {
        return XmlScan::findAny<Cs...>(m_p, m_n, from);
    }

    // Lines are only needed for a refusal, so they are counted then.
    void locate(int position, int *line, int *column) const
    {
        *line = 1;
        int lineStart = 0;
        for (int at = find('\n', 0); at < position; at = find('\n', at + 1)) {
            ++*line;
            lineStart = at + 1;
        }
        *column = 1;
        for (int at = lineStart; at < position; ++at)
            *column += (static_cast<unsigned char>(m_p[at]) & 0xC0) != 0x80;
    }

    // Handles the markup starting at m_i; false once a limit is hit.
    bool markup(XmlPrescan &result)
    {
        const char next = m_i + 1 < m_n ? m_p[m_i + 1] : '\0';
        switch (next) {
        case '/':
            m_i = qMin(findAny<'>'>(m_i + 2) + 1, m_n);
            if (m_depth > 0)
                --m_depth;
            return true;
        case '!':
            if (startsWith(m_i, "<!--", 4))
                m_i = XmlScan::skipComment(m_p, m_n, m_i).end;
            else if (startsWith(m_i, "<![CDATA[", 9))
                m_i = XmlScan::skipCdata(m_p, m_n, m_i).end;
            else if (startsWith(m_i, "<!DOCTYPE", 9))
                doctype();
            else
                ++m_i;
            return true;
        case '?':
            m_i = XmlScan::skipProcessingInstruction(m_p, m_n, m_i).end;
            return true;
        default:
            break;
        }
        if (!isNameStart(static_cast<unsigned char>(next))) {
            ++m_i;
            return true;
        }
        const int start = m_i;
        int attributes = 0;
        const bool open = startTag(&attributes);
        if (attributes > m_maxAttributes)
            return refuseTag(result, QStringLiteral("element with more than %1 attributes"), m_maxAttributes, start);
        if (open && ++m_depth > m_maxDepth)
            return refuseTag(result, QStringLiteral("elements nested deeper than %1 levels"), m_maxDepth, start);
        return true;
    }

    // Out of line, so that building the message costs the scan nothing.
    Q_NEVER_INLINE bool refuseTag(XmlPrescan &result, const QString &message, int limit, int start) const
    {
        result.refusal = message.arg(limit);
        locate(start, &result.line, &result.column);
        return false;
    }

    // Scans a start tag, rewriting references in attribute values and
    // counting the values; true when the element stays open (not an
    // empty-element tag).
    bool startTag(int *attributes)
    {
        ++m_i;
        for (;;) {
            m_i = findAny<'"', '\'', '>', '<'>(m_i);
            if (m_i >= m_n)
                return true;
            const char c = m_p[m_i];
            if (c == '>') {
                ++m_i;
                return m_p[m_i - 2] != '/';
            }
            if (c == '<')
                return true;
            ++*attributes;
            ++m_i;
            if (!attributeValue(c))
                return true;
        }
    }

    // Moves past the value opened by quote; false when the input or the
    // tag ends first (markup inside a value is not well-formed anyway; the
    // parser says so).
    bool attributeValue(char quote)
    {
        for (;;) {
            m_i = quote == '"' ? findAny<'"', '&', '<'>(m_i) : findAny<'\'', '&', '<'>(m_i);
            if (m_i >= m_n || m_p[m_i] == '<')
                return false;
            if (m_p[m_i] == quote) {
                ++m_i;
                return true;
            }
            reference();
        }
    }

    // Reads the DOCTYPE, collecting the general entities its internal subset
    // declares; nothing in it is rewritten.
    void doctype()
    {
        m_i = XmlScan::skipDoctype(m_p, m_n, m_i, [this](const QByteArray &name, int from, int to) {
            // External entities are never loaded, so they expand to nothing;
            // the first declaration of a name is the binding one.
            if (!m_declared.contains(name)) {
                Entity entity;
                entity.from = from;
                entity.to = to;
                m_declared.insert(QByteArray(name.constData(), name.size()), entity);
            }
        }).end;
    }

    // Upper bound of the characters a declared entity expands to. Values may
    // name entities declared after them, so this is worked out on first use;
    // cycles and chains deeper than maximumEntityNesting count as too long.
    qint64 expandedLength(Entity &entity, int depth)
    {
        // Far past any limit, yet twice it still fits.
        const qint64 cap = std::numeric_limits<qint64>::max() / 4;
        if (entity.length >= 0)
            return entity.length;
        if (entity.resolving || depth > maximumEntityNesting)
            return cap;
        entity.resolving = true;
        qint64 length = 0;
        for (int k = entity.from; k < entity.to && length < cap; ++k) {
            if (m_p[k] != '&') {
                ++length;
                continue;
            }
            int end = k + 1;
            while (end < entity.to && m_p[end] != ';')
                ++end;
            const auto found = m_declared.find(QByteArray::fromRawData(m_p + k + 1, end - k - 1));
            length += found != m_declared.end() ? expandedLength(found.value(), depth + 1) : end - k + 1;
            k = end;
        }
        entity.resolving = false;
        entity.length = qMin(length, cap);
        return entity.length;
    }

    // At an ampersand: accounts for what a declared entity adds to the
    // document and rewrites a reference to an undeclared one.
    void reference()
    {
        const int amp = m_i++;
        // Escaped markup makes the predefined names the common case.
        if (amp <= m_n - 4 && (std::memcmp(m_p + amp, "&lt;", 4) == 0 || std::memcmp(m_p + amp, "&gt;", 4) == 0)) {
            m_i += 3;
            return;
        }
        if (amp <= m_n - 5 && std::memcmp(m_p + amp, "&amp;", 5) == 0) {
            m_i += 4;
            return;
        }
        if (amp <= m_n - 6 && std::memcmp(m_p + amp, "&quot;", 6) == 0) {
            m_i += 5;
            return;
        }
        if (m_i < m_n && m_p[m_i] == '#') {
            // Only five digits or more reach past U+FFFF; the references
            // feeds use most (&#39;, &#8217;) stop sooner.
            const bool hex = amp + 2 < m_n && (m_p[amp + 2] == 'x' || m_p[amp + 2] == 'X');
            const int fifthDigit = amp + (hex ? 7 : 6);
            if (fifthDigit < m_n && XmlScan::digitValue(m_p[fifthDigit], hex) >= 0)
                numericReference(amp);
            return;
        }
        // Lone ampersands stop here.
        const int start = m_i;
        while (m_i < m_n && nameChars.contains[static_cast<unsigned char>(m_p[m_i])])
            ++m_i;
        if (m_i == start || m_i >= m_n || m_p[m_i] != ';')
            return;
        const int length = m_i - start;
        ++m_i;
        if (!isPredefinedEntity(m_p + start, length))
            namedReference(amp, start, length);
    }

    // A character reference at amp ("&#"). Qt keeps only the low sixteen
    // bits of a code point above U+FFFF, but reads the two halves of its
    // surrogate pair; references to surrogates or past U+10FFFF are left to
    // it as they are.
    Q_NEVER_INLINE void numericReference(int amp)
    {
        const XmlScan::CharacterReference reference = XmlScan::characterReference(m_p, m_n, amp);
        if (reference.end < 0)
            return;
        m_i = reference.end;
        const uint value = reference.value;
        if (value > 0xFFFF && value <= 0x10FFFF && !reference.upperX && m_rewrite != Rewrite::Nothing)
            replace(amp, characterReferences(QString::fromUcs4(&value, 1)));
    }

    // The rare part of reference(), kept apart so that the common one stays
    // small: a reference to a name other than the predefined ones, ending
    // at m_i.
    Q_NEVER_INLINE void namedReference(int amp, int start, int length)
    {
        // After a refusal only the rest of the start tag is read.
        if (!m_refusal.isNull())
            return;
        const QByteArray name = QByteArray::fromRawData(m_p + start, length);
        const auto declared = m_declared.find(name);
        if (declared != m_declared.end()) {
            // Qt caps each expansion but not their sum: a few hundred
            // kilobytes of references to one long entity would otherwise
            // grow into gigabytes of text.
            m_expansion += qMax<qint64>(0, expandedLength(declared.value(), 0) - (m_i - amp));
            if (m_expansion > m_maxExpansion) {
                m_refusal =
                    QStringLiteral("entity references expanding by more than %1 characters").arg(m_maxExpansion);
                locate(amp, &m_refusalLine, &m_refusalColumn);
            }
            return;
        }
        if (m_rewrite != Rewrite::All)
            return;

        const QString characters = htmlEntityCharacters(QString::fromLatin1(name));
        replace(amp, characters.isNull() ? "&amp;" + name + ';' : characterReferences(characters));
    }

    // Numeric references to characters, the ones above U+FFFF as the two
    // halves of their surrogate pair.
    static QByteArray characterReferences(const QString &characters)
    {
        QByteArray references;
        for (const QChar unit : characters)
            references += "&#" + QByteArray::number(unit.unicode()) + ';';
        return references;
    }

    // Hands on replacement in place of the input from amp to m_i.
    void replace(int amp, const QByteArray &replacement)
    {
        m_out.append(m_p + m_flushed, amp - m_flushed);
        m_out.append(replacement);
        m_flushed = m_i;
        m_copied = true;
    }

    const QByteArray &m_data;
    const char *m_p;
    const int m_n;
    const int m_maxDepth;
    const int m_maxAttributes;
    const int m_maxExpansion;
    const Rewrite m_rewrite;
    int m_i = 0;
    int m_depth = 0;
    QHash<QByteArray, Entity> m_declared;
    qint64 m_expansion = 0;
    QString m_refusal;
    int m_refusalLine = 0;
    int m_refusalColumn = 0;
    QByteArray m_out;
    int m_flushed = 0;
    bool m_copied = false;
};

} // namespace

XmlPrescan prescanXml(const QByteArray &data, int maxDepth, int maxAttributes, int maxExpansion, bool text)
{
    const char *wide = text ? nullptr : wideEncoding(data);
    if (!wide)
        return Scanner(data, maxDepth, maxAttributes, maxExpansion, Rewrite::All).run();
    if (!*wide)
        return Scanner(data, maxDepth, maxAttributes, maxExpansion, Rewrite::Nothing).run();

    // Measure a UTF-8 copy (a numeric reference is ASCII, which these
    // encodings are not). The parser gets the original unless a reference
    // above U+FFFF had to be rewritten; then it reads the copy as text.
    QTextCodec *codec = QTextCodec::codecForName(wide);
    const QByteArray utf8 = codec ? codec->toUnicode(data).toUtf8() : QByteArray();
    XmlPrescan result = Scanner(utf8, maxDepth, maxAttributes, maxExpansion, Rewrite::Supplementary).run();
    result.asText = result.refusal.isNull() && result.bytes.constData() != utf8.constData();
    if (result.refusal.isNull() && !result.asText)
        result.bytes = data;
    return result;
}

} // namespace Rivora

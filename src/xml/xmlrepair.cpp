#include "xmlrepair_p.h"

#include "xmlscan_p.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

namespace Rivora {

namespace {

using XmlScan::isNameStart;
using XmlScan::isSpace;
using XmlScan::nameChars;

// The usual namespaces of the prefixes feeds use without declaring them.
const struct {
    const char *prefix;
    const char *uri;
} wellKnownPrefixes[] = {
    {"itunes", "http://www.itunes.com/dtds/podcast-1.0.dtd"},
    {"media", "http://search.yahoo.com/mrss/"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"content", "http://purl.org/rss/1.0/modules/content/"},
    {"atom", "http://www.w3.org/2005/Atom"},
    {"slash", "http://purl.org/rss/1.0/modules/slash/"},
    {"wfw", "http://wellformedweb.org/CommentAPI/"},
    {"sy", "http://purl.org/rss/1.0/modules/syndication/"},
    {"georss", "http://www.georss.org/georss"},
    {"podcast", "https://podcastindex.org/namespace/1.0"},
    {"googleplay", "http://www.google.com/schemas/play-podcasts/1.0"},
    {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
};

// Other undeclared prefixes get a namespace of their own, so that their
// elements keep their local names.
const char undeclaredNamespace[] = "urn:x-rivora:undeclared:";

QByteArray namespaceOf(const QByteArray &prefix)
{
    for (const auto &known : wellKnownPrefixes) {
        if (prefix == known.prefix)
            return known.uri;
    }
    return undeclaredNamespace + prefix;
}

bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

class Repairer
{
public:
    Repairer(const QByteArray &data, bool full)
        : m_data(data)
        , m_p(data.constData())
        , m_n(data.size())
        , m_full(full)
    {
    }

    XmlRepair run()
    {
        if (m_full)
            leadingContent();
        while (m_i < m_n) {
            if (m_open.isEmpty()) {
                outsideRoot();
                continue;
            }
            m_i = m_full ? XmlScan::findAny<'<', '&', '>'>(m_p, m_n, m_i) : XmlScan::findAny<'<', '&'>(m_p, m_n, m_i);
            if (m_i >= m_n)
                break;
            if (m_p[m_i] == '&')
                reference();
            else if (m_p[m_i] == '>')
                greaterThan();
            else
                markup();
        }
        if (m_full && !m_open.isEmpty() && !m_refused) {
            QByteArray closing;
            for (int k = m_open.size() - 1; k >= 0; --k)
                closing += "</" + name(m_open.at(k)) + '>';
            edit(m_n, m_n, closing, DocumentSource::TruncatedDocument);
        }
        return result();
    }

private:
    struct Open {
        int nameStart;
        int nameLength;
        // m_declared's size before this element's declarations.
        int declaredBefore;
    };

    QByteArray name(const Open &open) const { return QByteArray::fromRawData(m_p + open.nameStart, open.nameLength); }

    bool startsWith(int at, const char *token, int length) const
    {
        return XmlScan::startsWith(m_p, m_n, at, token, length);
    }

    int nameEnd(int from) const
    {
        while (from < m_n && nameChars.contains[static_cast<unsigned char>(m_p[from])])
            ++from;
        return from;
    }

    int skipSpace(int from) const
    {
        while (from < m_n && isSpace(static_cast<unsigned char>(m_p[from])))
            ++from;
        return from;
    }

    // Replaces the input from..to (at or after everything edited so far)
    // with text.
    void replace(int from, int to, const QByteArray &text)
    {
        m_out.append(m_p + m_flushed, from - m_flushed);
        m_out.append(text);
        m_flushed = to;
        m_copied = true;
    }

    // replace(), noting the repair at from.
    void edit(int from, int to, const QByteArray &text, DocumentSource::RepairKind kind)
    {
        replace(from, to, text);
        note(from, kind);
    }

    // Only the first of each kind are kept, as DocumentSource lists them.
    void note(int at, DocumentSource::RepairKind kind)
    {
        if (m_notes[kind]++ < DocumentSource::maximumRepairsPerKind)
            m_repairs.append({at, kind});
    }

    // Where input offset at lands in the output, for an offset at or after
    // everything edited so far.
    int outputOffset(int at) const { return (m_copied ? m_out.size() : 0) + at - m_flushed; }

    XmlRepair result()
    {
        XmlRepair repair;
        if (m_refused) {
            repair.refused = true;
            return repair;
        }
        if (!m_copied && m_unbound.isEmpty()) {
            repair.text = m_data;
        } else {
            m_out.append(m_p + m_flushed, m_n - m_flushed);
            if (!m_unbound.isEmpty()) {
                QByteArray declarations;
                for (const QByteArray &prefix : qAsConst(m_unbound))
                    declarations += " xmlns:" + prefix + "=\"" + namespaceOf(prefix) + '"';
                // A root tag dropped as cut short leaves nowhere to declare.
                if (m_rootInsert <= m_out.size())
                    m_out.insert(m_rootInsert, declarations);
            }
            repair.text = m_out;
        }
        repair.repairs = m_repairs;
        return repair;
    }

    // White space, comments and byte-order marks before an XML declaration.
    void leadingContent()
    {
        int at = 0;
        for (;;) {
            at = skipSpace(at);
            if (startsWith(at, "\xEF\xBB\xBF", 3)) {
                at += 3;
            } else if (startsWith(at, "<!--", 4)) {
                const XmlScan::Span comment = XmlScan::skipComment(m_p, m_n, at);
                if (!comment.closed)
                    return;
                at = comment.end;
            } else {
                break;
            }
        }
        if (at > 0 && XmlScan::isXmlDeclaration(m_p, m_n, at)) {
            edit(0, at, QByteArray(), DocumentSource::LeadingContent);
            m_i = at;
        }
    }

    // Before and after the root element only white space, comments and
    // processing instructions may stand (and a DOCTYPE before it).
    void outsideRoot()
    {
        const int text = m_i;
        m_i = XmlScan::find(m_p, m_n, '<', m_i);
        if (m_full) {
            int at = text;
            while (at < m_i && isSpace(static_cast<unsigned char>(m_p[at])))
                ++at;
            if (at < m_i) {
                if (m_rootClosed) {
                    trailingContent(at);
                    return;
                }
                // With its white space, so that a declaration after it
                // comes first.
                replace(text, m_i, QByteArray());
                note(at, DocumentSource::LeadingContent);
            }
        }
        if (m_i >= m_n)
            return;
        const char next = m_i + 1 < m_n ? m_p[m_i + 1] : '\0';
        if (m_full && m_rootClosed && next != '?' && !startsWith(m_i, "<!--", 4)) {
            trailingContent(m_i);
            return;
        }
        if (m_full && !isNameStart(static_cast<unsigned char>(next)) && next != '?' && next != '!') {
            // A stray "<" or an end tag before the root: nothing to keep.
            const int end = qMin(XmlScan::find(m_p, m_n, '>', m_i) + 1, m_n);
            edit(m_i, end, QByteArray(),
                next == '/' ? DocumentSource::MismatchedEndTag : DocumentSource::LeadingContent);
            m_i = end;
            return;
        }
        markup();
    }

    void trailingContent(int from)
    {
        edit(from, m_n, QByteArray(), DocumentSource::TrailingContent);
        m_i = m_n;
    }

    void markup()
    {
        const char next = m_i + 1 < m_n ? m_p[m_i + 1] : '\0';
        if (next == '/') {
            endTag();
        } else if (next == '!') {
            if (startsWith(m_i, "<!--", 4))
                comment();
            else if (startsWith(m_i, "<![CDATA[", 9))
                cdata();
            else if (startsWith(m_i, "<!DOCTYPE", 9))
                doctype();
            else
                invalidMarkup();
        } else if (next == '?') {
            processingInstruction();
        } else if (isNameStart(static_cast<unsigned char>(next))) {
            startTag();
        } else if (m_full) {
            edit(m_i, m_i + 1, "&lt;", DocumentSource::BareLessThan);
            ++m_i;
        } else {
            ++m_i;
        }
    }

    // Markup starting "<!" that is nothing XML knows: dropped up to its ">".
    void invalidMarkup()
    {
        const int end = XmlScan::find(m_p, m_n, '>', m_i);
        if (!m_full) {
            m_i = qMin(end + 1, m_n);
            return;
        }
        if (end >= m_n) {
            edit(m_i, m_n, QByteArray(), DocumentSource::TruncatedDocument);
            m_i = m_n;
            return;
        }
        edit(m_i, end + 1, QByteArray(), DocumentSource::InvalidMarkup);
        m_i = end + 1;
    }

    void comment()
    {
        const int start = m_i;
        const XmlScan::Span span = XmlScan::skipComment(m_p, m_n, start);
        const int bodyEnd = span.closed ? span.end - 3 : m_n;
        if (m_full) {
            // "--" may not stand inside a comment, nor "-" at its end.
            bool mended = false;
            for (int at = XmlScan::find(m_p, m_n, '-', start + 4); at < bodyEnd;
                 at = XmlScan::find(m_p, m_n, '-', at + 1)) {
                if (at + 1 == bodyEnd || m_p[at + 1] == '-') {
                    replace(at + 1, at + 1, " ");
                    mended = true;
                }
            }
            if (mended)
                note(start, DocumentSource::InvalidMarkup);
            if (!span.closed)
                edit(m_n, m_n, "-->", DocumentSource::TruncatedDocument);
        }
        m_i = span.end;
    }

    void cdata()
    {
        const XmlScan::Span span = XmlScan::skipCdata(m_p, m_n, m_i);
        if (!span.closed && m_full)
            edit(m_n, m_n, "]]>", DocumentSource::TruncatedDocument);
        m_i = span.end;
    }

    void processingInstruction()
    {
        const int start = m_i;
        const XmlScan::Span span = XmlScan::skipProcessingInstruction(m_p, m_n, start);
        const int end = span.end;
        if (!m_full) {
            m_i = end;
            return;
        }
        if (!span.closed) {
            edit(start, m_n, QByteArray(), DocumentSource::TruncatedDocument);
            m_i = m_n;
            return;
        }
        // A declaration anywhere but at the very start, or no target.
        const int targetEnd = nameEnd(start + 2);
        const bool declaration = targetEnd - start - 2 == 3 && QByteArray(m_p + start + 2, 3).toLower() == "xml";
        if (targetEnd == start + 2 || !isNameStart(static_cast<unsigned char>(m_p[start + 2]))
            || (declaration && outputOffset(start) != 0))
            edit(start, end, QByteArray(), DocumentSource::InvalidMarkup);
        m_i = end;
    }

    void doctype()
    {
        const int start = m_i;
        const XmlScan::Span span = XmlScan::skipDoctype(m_p, m_n, start);
        if (m_full && (!span.closed || m_rootSeen)) {
            edit(start, span.end, QByteArray(),
                span.closed ? DocumentSource::InvalidMarkup : DocumentSource::TruncatedDocument);
        }
        m_i = span.end;
    }

    // At an ampersand in text or an attribute value.
    void reference()
    {
        const int amp = m_i;
        if (amp + 1 < m_n && m_p[amp + 1] == '#') {
            const XmlScan::CharacterReference reference = XmlScan::characterReference(m_p, m_n, amp);
            if (reference.end >= 0) {
                m_i = reference.end;
                if (!isXmlCharacter(reference.value))
                    edit(amp, m_i, QByteArray(), DocumentSource::DisallowedCharacter);
                else if (m_full && reference.upperX)
                    edit(amp + 2, amp + 3, "x", DocumentSource::UppercaseHexReference);
                return;
            }
        } else if (amp + 1 < m_n && isNameStart(static_cast<unsigned char>(m_p[amp + 1]))) {
            const int end = nameEnd(amp + 1);
            if (end < m_n && m_p[end] == ';') {
                m_i = end + 1;
                return;
            }
        }
        m_i = amp + 1;
        if (m_full)
            edit(amp, amp + 1, "&amp;", DocumentSource::BareAmpersand);
    }

    // A ">" in text: only the one that ends "]]>" must be escaped.
    void greaterThan()
    {
        if (m_i >= 2 && m_p[m_i - 1] == ']' && m_p[m_i - 2] == ']' && m_i - 2 >= m_flushed)
            edit(m_i, m_i + 1, "&gt;", DocumentSource::InvalidMarkup);
        ++m_i;
    }

    // Checks a prefix used at `at` against the declarations in scope.
    void usePrefix(const char *name, int length, int at)
    {
        const char *colon = static_cast<const char *>(std::memchr(name, ':', size_t(length)));
        if (!colon || colon == name)
            return;
        const QByteArray prefix = QByteArray::fromRawData(name, int(colon - name));
        if (prefix == "xml" || prefix == "xmlns" || m_inScope.value(prefix) > 0 || m_unboundSet.contains(prefix))
            return;
        const QByteArray copy(prefix.constData(), prefix.size());
        m_unbound.append(copy);
        m_unboundSet.insert(copy);
        note(at, DocumentSource::UndeclaredPrefix);
    }

    // A start tag or empty-element tag at m_i.
    void startTag()
    {
        const int start = m_i;
        const int nameStart = start + 1;
        const int nameStop = nameEnd(nameStart);
        m_tagOutputStart = outputOffset(start);
        m_tagRepairs = m_repairs.size();
        if (!m_rootSeen) {
            m_rootSeen = true;
            m_rootInsert = outputOffset(nameStop);
        }
        // Attribute names of this tag, for duplicates; declarations made.
        m_attributeNames.clear();
        const int declaredBefore = m_declared.size();
        struct Use {
            int nameStart;
            int nameLength;
        };
        QVarLengthArray<Use, 8> uses;
        uses.append({nameStart, nameStop - nameStart});

        int at = nameStop;
        int end = -1;
        bool empty = false;
        bool afterValue = false;
        while (end < 0) {
            const int spaceStart = at;
            at = skipSpace(at);
            if (at >= m_n) {
                truncatedTag(start);
                return;
            }
            const char c = m_p[at];
            if (c == '>') {
                end = at + 1;
            } else if (c == '/' && at + 1 < m_n && m_p[at + 1] == '>') {
                end = at + 2;
                empty = true;
            } else if (c == '<') {
                // A tag cut short by the next one.
                if (m_full)
                    edit(at, at, ">", DocumentSource::InvalidMarkup);
                end = at;
            } else if (isNameStart(static_cast<unsigned char>(c))) {
                // Attributes run together: the second gets a space.
                if (at == spaceStart && afterValue && m_full)
                    edit(at, at, " ", DocumentSource::InvalidMarkup);
                if (!attribute(spaceStart, at, &uses)) {
                    truncatedTag(start);
                    return;
                }
                at = m_i;
                afterValue = true;
            } else {
                // A stray character.
                if (m_full)
                    edit(at, at + 1, QByteArray(), DocumentSource::InvalidMarkup);
                ++at;
                afterValue = false;
            }
        }
        for (const Use &use : uses)
            usePrefix(m_p + use.nameStart, use.nameLength, use.nameStart);
        m_i = end;
        if (empty) {
            closeDeclarations(declaredBefore);
            if (m_open.isEmpty())
                m_rootClosed = true;
            return;
        }
        // Nothing deeper than the pre-scan lets through is kept: the stack
        // stays bounded, and a repair could only be refused.
        if (m_open.size() >= DocumentSource::maximumDepth) {
            closeDeclarations(declaredBefore);
            if (m_full) {
                m_refused = true;
                m_i = m_n;
            } else {
                ++m_overflow;
            }
            return;
        }
        m_open.append({nameStart, nameStop - nameStart, declaredBefore});
        if (m_full)
            ++m_openNames[name(m_open.last())];
    }

    // A tag the input ends in: dropped, with the edits made inside it.
    void truncatedTag(int start)
    {
        if (m_full) {
            m_repairs.resize(m_tagRepairs);
            if (m_flushed > start)
                m_out.truncate(m_tagOutputStart);
            else
                m_out.append(m_p + m_flushed, start - m_flushed);
            m_flushed = m_n;
            m_copied = true;
            note(start, DocumentSource::TruncatedDocument);
        }
        m_i = m_n;
    }

    // An attribute whose name starts at `at` (spaceStart: where the white
    // space before it starts). Leaves m_i after it; false when the input
    // ends inside it.
    template<typename Uses>
    bool attribute(int spaceStart, int at, Uses *uses)
    {
        const int nameStart = at;
        const int nameStop = nameEnd(at);
        const QByteArray attributeName = QByteArray::fromRawData(m_p + nameStart, nameStop - nameStart);
        bool duplicate = false;
        if (m_full) {
            duplicate = m_attributeNames.contains(attributeName);
            if (!duplicate)
                m_attributeNames.insert(attributeName);
        }
        if (attributeName.startsWith("xmlns:") && attributeName.size() > 6 && !duplicate) {
            const QByteArray prefix(m_p + nameStart + 6, attributeName.size() - 6);
            m_declared.append(prefix);
            ++m_inScope[prefix];
        } else if (!attributeName.startsWith("xmlns")) {
            uses->append({nameStart, nameStop - nameStart});
        }
        // Edits of a duplicate are not made: it goes whole.
        const bool edits = m_full && !duplicate;
        at = skipSpace(nameStop);
        if (at >= m_n)
            return false;
        if (m_p[at] != '=') {
            // No value: HTML's boolean attributes.
            if (edits)
                edit(nameStop, nameStop, "=\"\"", DocumentSource::UnquotedAttribute);
            m_i = nameStop;
        } else {
            at = skipSpace(at + 1);
            if (at >= m_n)
                return false;
            const char quote = m_p[at];
            if (quote == '"' || quote == '\'') {
                m_i = at + 1;
                for (;;) {
                    m_i = quote == '"' ? XmlScan::findAny<'"', '&', '<'>(m_p, m_n, m_i)
                                       : XmlScan::findAny<'\'', '&', '<'>(m_p, m_n, m_i);
                    if (m_i >= m_n)
                        return false;
                    const char c = m_p[m_i];
                    if (c == quote) {
                        ++m_i;
                        break;
                    }
                    if (c == '&' && (edits || !m_full)) {
                        reference();
                    } else if (c == '<' && edits) {
                        edit(m_i, m_i + 1, "&lt;", DocumentSource::BareLessThan);
                        ++m_i;
                    } else {
                        ++m_i;
                    }
                }
            } else {
                // Unquoted: up to white space or the end of the tag.
                const int valueStart = at;
                while (at < m_n && !isSpace(static_cast<unsigned char>(m_p[at])) && m_p[at] != '>' && m_p[at] != '<'
                    && !(m_p[at] == '/' && at + 1 < m_n && m_p[at + 1] == '>'))
                    ++at;
                if (at >= m_n)
                    return false;
                if (edits) {
                    QByteArray value = "\"";
                    for (int k = valueStart; k < at; ++k) {
                        const char c = m_p[k];
                        if (c == '"')
                            value += "&quot;";
                        else if (c == '&' && !startsReference(k))
                            value += "&amp;";
                        else
                            value += c;
                    }
                    value += '"';
                    edit(valueStart, at, value, DocumentSource::UnquotedAttribute);
                }
                m_i = at;
            }
        }
        if (duplicate)
            edit(spaceStart, m_i, QByteArray(), DocumentSource::DuplicateAttribute);
        return true;
    }

    // Whether the ampersand at `at` starts a well-formed reference.
    bool startsReference(int at) const
    {
        int k = at + 1;
        if (k < m_n && m_p[k] == '#') {
            const XmlScan::CharacterReference reference = XmlScan::characterReference(m_p, m_n, at);
            return reference.end >= 0 && !reference.upperX;
        }
        if (k >= m_n || !isNameStart(static_cast<unsigned char>(m_p[k])))
            return false;
        k = nameEnd(k);
        return k < m_n && m_p[k] == ';';
    }

    void closeDeclarations(int declaredBefore)
    {
        while (m_declared.size() > declaredBefore) {
            const QByteArray prefix = m_declared.takeLast();
            if (--m_inScope[prefix] == 0)
                m_inScope.remove(prefix);
        }
    }

    void pop()
    {
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        const Open open = m_open.takeLast();
        closeDeclarations(open.declaredBefore);
        if (m_full) {
            const auto count = m_openNames.find(name(open));
            if (--count.value() == 0)
                m_openNames.erase(count);
        }
        if (m_open.isEmpty())
            m_rootClosed = true;
    }

    void endTag()
    {
        const int start = m_i;
        const int nameStart = start + 2;
        const int nameStop = nameEnd(nameStart);
        if (nameStop == nameStart) {
            if (m_full)
                edit(start, start + 1, "&lt;", DocumentSource::BareLessThan);
            m_i = start + 1;
            return;
        }
        // Where the tag ends, and what it lacks.
        int at = skipSpace(nameStop);
        int end;
        bool completed = false;
        int junk = -1;
        if (at < m_n && m_p[at] == '>') {
            end = at + 1;
        } else if (at >= m_n || m_p[at] == '<') {
            completed = true;
            end = at;
        } else {
            const int close = XmlScan::findAny<'>', '<'>(m_p, m_n, at);
            if (close < m_n && m_p[close] == '>') {
                junk = at;
                end = close + 1;
            } else {
                completed = true;
                end = close;
                junk = at;
            }
        }
        m_i = end;
        const QByteArray tagName = QByteArray::fromRawData(m_p + nameStart, nameStop - nameStart);
        if (!m_full) {
            if (!m_open.isEmpty())
                pop();
            return;
        }
        if (!m_openNames.contains(tagName)) {
            edit(start, end, QByteArray(), DocumentSource::MismatchedEndTag);
            return;
        }
        if (name(m_open.last()) != tagName) {
            QByteArray closing;
            while (name(m_open.last()) != tagName) {
                closing += "</" + name(m_open.last()) + '>';
                pop();
            }
            edit(start, start, closing, DocumentSource::MismatchedEndTag);
        }
        pop();
        if (junk >= 0 && completed)
            edit(nameStop, end, ">", DocumentSource::TruncatedEndTag);
        else if (junk >= 0)
            edit(nameStop, end - 1, QByteArray(), DocumentSource::InvalidMarkup);
        else if (completed)
            edit(end, end, ">", DocumentSource::TruncatedEndTag);
    }

    const QByteArray &m_data;
    const char *m_p;
    const int m_n;
    const bool m_full;
    int m_i = 0;

    QByteArray m_out;
    int m_flushed = 0;
    bool m_copied = false;
    // Where the tag being read starts in the output, and the repairs
    // before it.
    int m_tagOutputStart = 0;
    int m_tagRepairs = 0;
    QVector<XmlRepair::Mark> m_repairs;

    QVector<Open> m_open;
    // How many open elements have each name, to match end tags in one step.
    QHash<QByteArray, int> m_openNames;
    QSet<QByteArray> m_attributeNames;

    // Prefixes declared by the open elements, innermost last, and how many
    // declarations of each are in scope.
    QVector<QByteArray> m_declared;
    QHash<QByteArray, int> m_inScope;
    QVector<QByteArray> m_unbound;
    QSet<QByteArray> m_unboundSet;

    // Open elements not kept, beyond the depth limit (light pass only).
    int m_overflow = 0;
    bool m_refused = false;
    int m_notes[repairKindCount] = {};

    bool m_rootSeen = false;
    bool m_rootClosed = false;
    int m_rootInsert = 0;
};

} // namespace

XmlRepair repairXml(const QByteArray &utf8, bool full)
{
    return Repairer(utf8, full).run();
}

} // namespace Rivora

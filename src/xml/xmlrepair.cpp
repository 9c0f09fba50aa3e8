#include "xmlrepair_p.h"

#include "xmlscan_p.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

// What is repaired where. The light pass (LightPass) makes the repairs
// marked "light" in every document; the markup repair (MarkupRepair) makes
// them all, in a document that did not parse. Fixtures are in
// tests/recovery/fixtures/; the bytes themselves (MislabelledBytes,
// MisdeclaredUtf8, DetectedEncoding, DisallowedCharacter as bytes) are
// mended in xmlcharset.cpp.
//
//   construct                                 repair kind            fixture
//   text, comments, marks before the          LeadingContent         leading_white_space.xml
//     declaration or the root
//   "&" that starts no reference              BareAmpersand          bare_ampersands.xml
//   "&#X41;"                                  UppercaseHexReference  uppercase_hex_reference.xml
//   reference to a character XML does not     DisallowedCharacter    disallowed_characters.xml
//     allow (light)
//   input ending in an element, comment,      TruncatedDocument      truncated_document.xml,
//     CDATA, instruction, DOCTYPE or tag                               truncated_in_a_tag.xml
//   end tag without its ">"                   TruncatedEndTag        truncated_end_tag.xml
//   end tag closing elements left open, or    MismatchedEndTag       mismatched_end_tags.xml
//     matching none
//   anything after the root element           TrailingContent        trailing_content.xml
//   attribute value without quotes, or none   UnquotedAttribute      unquoted_and_duplicate_attributes.xml
//   second attribute of one name              DuplicateAttribute     unquoted_and_duplicate_attributes.xml
//   prefix used without a declaration (light) UndeclaredPrefix       undeclared_prefixes.xml
//   "<" that starts no markup                 BareLessThan           bare_less_than.xml
//   stray character in a tag, tag cut by the  InvalidMarkup          invalid_markup.xml
//     next, attributes run together, "--" in
//     a comment, "]]>" in text, misplaced
//     declaration or DOCTYPE, unknown "<!"
//
// Both passes read the input once, front to back, through helpers that
// return where reading goes on. An edit replaces input at or after
// everything edited so far, so the output is built by appending (Edits
// checks it); the edits inside a start tag wait until the tag is complete.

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

int nameEnd(const char *p, int n, int from)
{
    while (from < n && nameChars.contains[static_cast<unsigned char>(p[from])])
        ++from;
    return from;
}

int skipSpace(const char *p, int n, int from)
{
    while (from < n && isSpace(static_cast<unsigned char>(p[from])))
        ++from;
    return from;
}

// What the "&" at amp starts.
struct Reference {
    enum Kind { Bare, Named, Character } kind;
    // Just past it; amp + 1 for a bare ampersand.
    int end;
    // Of a character reference.
    char32_t value;
    bool upperX;
};

Reference readReference(const char *p, int n, int amp)
{
    if (amp + 1 < n && p[amp + 1] == '#') {
        const XmlScan::CharacterReference reference = XmlScan::characterReference(p, n, amp);
        if (reference.end >= 0)
            return {Reference::Character, reference.end, reference.value, reference.upperX};
    } else if (amp + 1 < n && isNameStart(static_cast<unsigned char>(p[amp + 1]))) {
        const int end = nameEnd(p, n, amp + 1);
        if (end < n && p[end] == ';')
            return {Reference::Named, end + 1, 0, false};
    }
    return {Reference::Bare, amp + 1, 0, false};
}

// The end tag at `at` ("</"): where its name stops (at + 2 for none), where
// it ends, whether its ">" is missing (completed) and where anything between
// the name and the end starts (junk, or -1).
struct EndTag {
    int nameStop;
    int end;
    bool completed;
    int junk;
};

EndTag readEndTag(const char *p, int n, int at)
{
    const int nameStop = nameEnd(p, n, at + 2);
    const int close = skipSpace(p, n, nameStop);
    if (close < n && p[close] == '>')
        return {nameStop, close + 1, false, -1};
    if (close >= n || p[close] == '<')
        return {nameStop, close, true, -1};
    const int end = XmlScan::findAny<'>', '<'>(p, n, close);
    if (end < n && p[end] == '>')
        return {nameStop, end + 1, false, close};
    return {nameStop, end, true, close};
}

// Input from..to replaced with text, noted as kind at from.
struct Edit {
    int from;
    int to;
    QByteArray text;
    DocumentSource::RepairKind kind;
};

// The output: the input with the edits made so far, and the repairs noted.
class Edits
{
public:
    explicit Edits(const QByteArray &input)
        : m_input(input)
        , m_p(input.constData())
        , m_n(input.size())
    {
    }

    // Replaces input from..to with text. An edit must start at or after
    // everything edited so far; one that does not is a fault of the pass,
    // which then gives no output rather than a wrong one.
    void replace(int from, int to, const QByteArray &text)
    {
        Q_ASSERT_X(from >= m_flushed && from <= to && to <= m_n, "repairXml", "an edit before one already made");
        if (from < m_flushed || to < from || to > m_n) {
            m_outOfOrder = true;
            return;
        }
        m_out.append(m_p + m_flushed, from - m_flushed);
        m_out.append(text);
        m_flushed = to;
        m_copied = true;
    }

    void apply(const Edit &edit)
    {
        replace(edit.from, edit.to, edit.text);
        note(edit.from, edit.kind);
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

    // Whether no edit reached the input at `at` or after it.
    bool untouched(int at) const { return at >= m_flushed; }

    // The repaired text, with declarations inserted at output offset
    // insertAt (unless the output ends before it).
    XmlRepair result(const QByteArray &declarations, int insertAt)
    {
        XmlRepair repair;
        if (m_outOfOrder) {
            repair.refused = true;
            return repair;
        }
        if (!m_copied && declarations.isEmpty()) {
            repair.text = m_input;
        } else {
            m_out.append(m_p + m_flushed, m_n - m_flushed);
            if (!declarations.isEmpty() && insertAt <= m_out.size())
                m_out.insert(insertAt, declarations);
            repair.text = m_out;
        }
        repair.repairs = m_repairs;
        return repair;
    }

private:
    const QByteArray &m_input;
    const char *m_p;
    const int m_n;
    QByteArray m_out;
    int m_flushed = 0;
    bool m_copied = false;
    bool m_outOfOrder = false;
    QVector<XmlRepair::Mark> m_repairs;
    int m_notes[repairKindCount] = {};
};

// The prefixes declared by the open elements and those used without a
// declaration, to bind on the root element.
class Prefixes
{
public:
    int declaredCount() const { return m_declared.size(); }

    void declare(const QByteArray &prefix)
    {
        m_declared.append(prefix);
        ++m_inScope[prefix];
    }

    // Drops the declarations made since declaredCount() was before.
    void close(int before)
    {
        while (m_declared.size() > before) {
            const QByteArray prefix = m_declared.takeLast();
            if (--m_inScope[prefix] == 0)
                m_inScope.remove(prefix);
        }
    }

    // Checks the prefix of a name used at `at` against the declarations in
    // scope.
    void use(const char *name, int length, int at, Edits &edits)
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
        edits.note(at, DocumentSource::UndeclaredPrefix);
    }

    // The declarations of the prefixes used unbound, for the root element.
    QByteArray declarations() const
    {
        QByteArray declarations;
        for (const QByteArray &prefix : m_unbound)
            declarations += " xmlns:" + prefix + "=\"" + namespaceOf(prefix) + '"';
        return declarations;
    }

private:
    // Innermost last, and how many declarations of each are in scope.
    QVector<QByteArray> m_declared;
    QHash<QByteArray, int> m_inScope;
    QVector<QByteArray> m_unbound;
    QSet<QByteArray> m_unboundSet;
};

struct Open {
    int nameStart;
    int nameLength;
    // Prefixes::declaredCount() before this element's declarations.
    int declaredBefore;
};

// What both passes read alike: markup by its first bytes, references, start
// tags with their attributes and namespace declarations, and the open
// elements. Pass says what each finding is mended into.
template<typename Pass>
class Reader
{
protected:
    explicit Reader(const QByteArray &data)
        : m_p(data.constData())
        , m_n(data.size())
        , m_edits(data)
    {
    }

    Pass &pass() { return static_cast<Pass &>(*this); }

    QByteArray name(const Open &open) const { return QByteArray::fromRawData(m_p + open.nameStart, open.nameLength); }

    bool startsWith(int at, const char *token, int length) const
    {
        return XmlScan::startsWith(m_p, m_n, at, token, length);
    }

    // The markup at `at` ("<"); returns where reading goes on.
    int markup(int at)
    {
        const char next = at + 1 < m_n ? m_p[at + 1] : '\0';
        if (next == '/')
            return pass().endTag(at);
        if (next == '!') {
            if (startsWith(at, "<!--", 4))
                return pass().comment(at);
            if (startsWith(at, "<![CDATA[", 9))
                return pass().cdata(at);
            if (startsWith(at, "<!DOCTYPE", 9))
                return pass().doctype(at);
            return pass().invalidMarkup(at);
        }
        if (next == '?')
            return pass().processingInstruction(at);
        if (isNameStart(static_cast<unsigned char>(next)))
            return startTag(at);
        return pass().bareLessThan(at);
    }

    // The reference at amp in text.
    int textReference(int amp)
    {
        const Reference reference = readReference(m_p, m_n, amp);
        if (const std::optional<Edit> edit = pass().mendReference(amp, reference))
            m_edits.apply(*edit);
        return reference.end;
    }

    // The start tag or empty-element tag at `start`.
    int startTag(int start)
    {
        const int nameStart = start + 1;
        const int nameStop = nameEnd(m_p, m_n, nameStart);
        if (!m_rootSeen) {
            m_rootSeen = true;
            m_rootInsert = m_edits.outputOffset(nameStop);
        }
        pass().beginTag();
        m_tagEdits.clear();
        const int declaredBefore = m_prefixes.declaredCount();
        // Names whose prefixes are checked once the tag's declarations are
        // known.
        QVarLengthArray<Open, 8> uses;
        uses.append({nameStart, nameStop - nameStart, 0});

        int at = nameStop;
        int end = -1;
        bool empty = false;
        bool afterValue = false;
        while (end < 0) {
            const int spaceStart = at;
            at = skipSpace(m_p, m_n, at);
            if (at >= m_n)
                return pass().truncatedTag(start, m_tagEdits);
            const char c = m_p[at];
            if (c == '>') {
                end = at + 1;
            } else if (c == '/' && at + 1 < m_n && m_p[at + 1] == '>') {
                end = at + 2;
                empty = true;
            } else if (c == '<') {
                // A tag cut short by the next one.
                pass().mendTag(at, at, ">", &m_tagEdits);
                end = at;
            } else if (isNameStart(static_cast<unsigned char>(c))) {
                // Attributes run together: the second gets a space.
                if (at == spaceStart && afterValue)
                    pass().mendTag(at, at, " ", &m_tagEdits);
                at = attribute(spaceStart, at, &uses);
                if (at < 0)
                    return pass().truncatedTag(start, m_tagEdits);
                afterValue = true;
            } else {
                // A stray character.
                pass().mendTag(at, at + 1, QByteArray(), &m_tagEdits);
                ++at;
                afterValue = false;
            }
        }
        for (const Edit &edit : m_tagEdits)
            m_edits.apply(edit);
        for (const Open &use : uses)
            m_prefixes.use(m_p + use.nameStart, use.nameLength, use.nameStart, m_edits);
        if (empty) {
            m_prefixes.close(declaredBefore);
            if (m_open.isEmpty())
                m_rootClosed = true;
            return end;
        }
        // Nothing deeper than the pre-scan lets through is kept: the stack
        // stays bounded, and a repair could only be refused.
        if (m_open.size() >= DocumentSource::maximumDepth) {
            m_prefixes.close(declaredBefore);
            return pass().tooDeep(end);
        }
        m_open.append({nameStart, nameStop - nameStart, declaredBefore});
        pass().opened(m_open.last());
        return end;
    }

    // The attribute whose name starts at `at` (spaceStart: where the white
    // space before it starts); returns where it ends, or -1 when the input
    // ends inside it.
    template<typename Uses>
    int attribute(int spaceStart, int at, Uses *uses)
    {
        const int nameStart = at;
        const int nameStop = nameEnd(m_p, m_n, at);
        const QByteArray attributeName = QByteArray::fromRawData(m_p + nameStart, nameStop - nameStart);
        // Edits of a duplicate are not made: it goes whole.
        const bool duplicate = pass().duplicate(attributeName);
        if (attributeName.startsWith("xmlns:") && attributeName.size() > 6 && !duplicate)
            m_prefixes.declare(QByteArray(m_p + nameStart + 6, attributeName.size() - 6));
        else if (!attributeName.startsWith("xmlns"))
            uses->append({nameStart, nameStop - nameStart, 0});
        at = skipSpace(m_p, m_n, nameStop);
        if (at >= m_n)
            return -1;
        int end;
        if (m_p[at] != '=') {
            // No value: HTML's boolean attributes.
            if (!duplicate)
                pass().mendTag(nameStop, nameStop, "=\"\"", &m_tagEdits, DocumentSource::UnquotedAttribute);
            end = nameStop;
        } else {
            at = skipSpace(m_p, m_n, at + 1);
            if (at >= m_n)
                return -1;
            const char quote = m_p[at];
            end = quote == '"' || quote == '\'' ? quotedValue(at + 1, quote, duplicate) : unquotedValue(at, duplicate);
            if (end < 0)
                return -1;
        }
        if (duplicate)
            m_tagEdits.push_back({spaceStart, end, QByteArray(), DocumentSource::DuplicateAttribute});
        return end;
    }

    // A value from `at` (after its opening quote); returns where it ends.
    int quotedValue(int at, char quote, bool duplicate)
    {
        for (;;) {
            at = quote == '"' ? XmlScan::findAny<'"', '&', '<'>(m_p, m_n, at)
                              : XmlScan::findAny<'\'', '&', '<'>(m_p, m_n, at);
            if (at >= m_n)
                return -1;
            const char c = m_p[at];
            if (c == quote)
                return at + 1;
            if (c == '&' && !duplicate) {
                const Reference reference = readReference(m_p, m_n, at);
                if (std::optional<Edit> edit = pass().mendReference(at, reference))
                    m_tagEdits.push_back(std::move(*edit));
                at = reference.end;
            } else {
                if (c == '<' && !duplicate)
                    pass().mendTag(at, at + 1, "&lt;", &m_tagEdits, DocumentSource::BareLessThan);
                ++at;
            }
        }
    }

    // A value without quotes from `at`: up to white space or the end of the
    // tag.
    int unquotedValue(int at, bool duplicate)
    {
        const int valueStart = at;
        while (at < m_n && !isSpace(static_cast<unsigned char>(m_p[at])) && m_p[at] != '>' && m_p[at] != '<'
            && !(m_p[at] == '/' && at + 1 < m_n && m_p[at + 1] == '>'))
            ++at;
        if (at >= m_n)
            return -1;
        if (!duplicate)
            pass().unquoted(valueStart, at, &m_tagEdits);
        return at;
    }

    void pop()
    {
        const Open open = m_open.takeLast();
        m_prefixes.close(open.declaredBefore);
        pass().closed(open);
        if (m_open.isEmpty())
            m_rootClosed = true;
    }

    XmlRepair result() { return m_edits.result(m_prefixes.declarations(), m_rootInsert); }

    const char *m_p;
    const int m_n;
    Edits m_edits;
    Prefixes m_prefixes;
    QVector<Open> m_open;
    // The edits of the start tag being read.
    std::vector<Edit> m_tagEdits;
    bool m_rootSeen = false;
    bool m_rootClosed = false;
    // Where the root element's name ends in the output.
    int m_rootInsert = 0;
};

// What recovery mends in every document: references to characters XML does
// not allow, and prefixes used without a declaration. Everything else is
// read past as it stands.
class LightPass : public Reader<LightPass>
{
public:
    explicit LightPass(const QByteArray &data)
        : Reader(data)
    {
    }

    XmlRepair run()
    {
        int at = 0;
        while (at < m_n) {
            if (m_open.isEmpty()) {
                // Before and after the root only markup matters.
                at = XmlScan::find(m_p, m_n, '<', at);
                if (at < m_n)
                    at = markup(at);
                continue;
            }
            at = XmlScan::findAny<'<', '&'>(m_p, m_n, at);
            if (at >= m_n)
                break;
            at = m_p[at] == '&' ? textReference(at) : markup(at);
        }
        return result();
    }

private:
    friend class Reader<LightPass>;

    std::optional<Edit> mendReference(int amp, const Reference &reference) const
    {
        if (reference.kind != Reference::Character || isXmlCharacter(reference.value))
            return std::nullopt;
        return Edit{amp, reference.end, QByteArray(), DocumentSource::DisallowedCharacter};
    }

    void beginTag() {}
    bool duplicate(const QByteArray &) const { return false; }
    void mendTag(int, int, const QByteArray &, std::vector<Edit> *,
        DocumentSource::RepairKind = DocumentSource::InvalidMarkup) const
    {
    }
    void unquoted(int, int, std::vector<Edit> *) const {}

    // The edits made in it stand; the document does not parse anyway.
    int truncatedTag(int, const std::vector<Edit> &edits)
    {
        for (const Edit &edit : edits)
            m_edits.apply(edit);
        return m_n;
    }

    // Elements past the depth limit are counted, not kept.
    int tooDeep(int end)
    {
        ++m_overflow;
        return end;
    }

    void opened(const Open &) {}
    void closed(const Open &) {}

    int endTag(int at)
    {
        const EndTag tag = readEndTag(m_p, m_n, at);
        if (tag.nameStop == at + 2)
            return at + 1;
        if (m_overflow > 0)
            --m_overflow;
        else if (!m_open.isEmpty())
            pop();
        return tag.end;
    }

    int comment(int at) const { return XmlScan::skipComment(m_p, m_n, at).end; }
    int cdata(int at) const { return XmlScan::skipCdata(m_p, m_n, at).end; }
    int doctype(int at) const { return XmlScan::skipDoctype(m_p, m_n, at).end; }
    int processingInstruction(int at) const { return XmlScan::skipProcessingInstruction(m_p, m_n, at).end; }
    int invalidMarkup(int at) const { return qMin(XmlScan::find(m_p, m_n, '>', at) + 1, m_n); }
    int bareLessThan(int at) const { return at + 1; }

    // Open elements not kept, beyond the depth limit.
    int m_overflow = 0;
};

// Every repair, for a document that does not parse as it stands.
class MarkupRepair : public Reader<MarkupRepair>
{
public:
    explicit MarkupRepair(const QByteArray &data)
        : Reader(data)
    {
    }

    XmlRepair run()
    {
        int at = leadingContent();
        while (at < m_n) {
            if (m_open.isEmpty()) {
                at = outsideRoot(at);
                continue;
            }
            at = XmlScan::findAny<'<', '&', '>'>(m_p, m_n, at);
            if (at >= m_n)
                break;
            if (m_p[at] == '&')
                at = textReference(at);
            else if (m_p[at] == '>')
                at = greaterThan(at);
            else
                at = markup(at);
        }
        if (m_refused) {
            XmlRepair refused;
            refused.refused = true;
            return refused;
        }
        if (!m_open.isEmpty()) {
            QByteArray closing;
            for (int k = m_open.size() - 1; k >= 0; --k)
                closing += "</" + name(m_open.at(k)) + '>';
            m_edits.apply({m_n, m_n, closing, DocumentSource::TruncatedDocument});
        }
        return result();
    }

private:
    friend class Reader<MarkupRepair>;

    void edit(int from, int to, const QByteArray &text, DocumentSource::RepairKind kind)
    {
        m_edits.apply({from, to, text, kind});
    }

    // White space, comments and byte-order marks before an XML declaration;
    // returns where reading starts.
    int leadingContent()
    {
        int at = 0;
        for (;;) {
            at = skipSpace(m_p, m_n, at);
            if (startsWith(at, "\xEF\xBB\xBF", 3)) {
                at += 3;
            } else if (startsWith(at, "<!--", 4)) {
                const XmlScan::Span comment = XmlScan::skipComment(m_p, m_n, at);
                if (!comment.closed)
                    return 0;
                at = comment.end;
            } else {
                break;
            }
        }
        if (at == 0 || !XmlScan::isXmlDeclaration(m_p, m_n, at))
            return 0;
        edit(0, at, QByteArray(), DocumentSource::LeadingContent);
        return at;
    }

    // Before and after the root element only white space, comments and
    // processing instructions may stand (and a DOCTYPE before it).
    int outsideRoot(int text)
    {
        const int markupStart = XmlScan::find(m_p, m_n, '<', text);
        const int content = skipSpace(m_p, m_n, text);
        if (content < markupStart) {
            if (m_rootClosed)
                return trailingContent(content);
            // With its white space, so that a declaration after it comes
            // first.
            m_edits.replace(text, markupStart, QByteArray());
            m_edits.note(content, DocumentSource::LeadingContent);
        }
        if (markupStart >= m_n)
            return m_n;
        const char next = markupStart + 1 < m_n ? m_p[markupStart + 1] : '\0';
        if (m_rootClosed && next != '?' && !startsWith(markupStart, "<!--", 4))
            return trailingContent(markupStart);
        if (!isNameStart(static_cast<unsigned char>(next)) && next != '?' && next != '!') {
            // A stray "<" or an end tag before the root: nothing to keep.
            const int end = qMin(XmlScan::find(m_p, m_n, '>', markupStart) + 1, m_n);
            edit(markupStart, end, QByteArray(),
                next == '/' ? DocumentSource::MismatchedEndTag : DocumentSource::LeadingContent);
            return end;
        }
        return markup(markupStart);
    }

    int trailingContent(int from)
    {
        edit(from, m_n, QByteArray(), DocumentSource::TrailingContent);
        return m_n;
    }

    std::optional<Edit> mendReference(int amp, const Reference &reference) const
    {
        if (reference.kind == Reference::Bare)
            return Edit{amp, amp + 1, "&amp;", DocumentSource::BareAmpersand};
        if (reference.kind == Reference::Character && !isXmlCharacter(reference.value))
            return Edit{amp, reference.end, QByteArray(), DocumentSource::DisallowedCharacter};
        if (reference.kind == Reference::Character && reference.upperX)
            return Edit{amp + 2, amp + 3, "x", DocumentSource::UppercaseHexReference};
        return std::nullopt;
    }

    // A ">" in text: only the one that ends "]]>" must be escaped.
    int greaterThan(int at)
    {
        if (at >= 2 && m_p[at - 1] == ']' && m_p[at - 2] == ']' && m_edits.untouched(at - 2))
            edit(at, at + 1, "&gt;", DocumentSource::InvalidMarkup);
        return at + 1;
    }

    void beginTag() { m_attributeNames.clear(); }

    bool duplicate(const QByteArray &attributeName)
    {
        if (m_attributeNames.contains(attributeName))
            return true;
        m_attributeNames.insert(attributeName);
        return false;
    }

    void mendTag(int from, int to, const QByteArray &text, std::vector<Edit> *edits,
        DocumentSource::RepairKind kind = DocumentSource::InvalidMarkup) const
    {
        edits->push_back({from, to, text, kind});
    }

    // Quoted, with quotes and ampersands that start no reference escaped.
    void unquoted(int from, int to, std::vector<Edit> *edits) const
    {
        QByteArray value = "\"";
        for (int k = from; k < to; ++k) {
            const char c = m_p[k];
            if (c == '"')
                value += "&quot;";
            else if (c == '&' && !startsReference(k))
                value += "&amp;";
            else
                value += c;
        }
        value += '"';
        edits->push_back({from, to, value, DocumentSource::UnquotedAttribute});
    }

    // Whether the ampersand at `at` starts a well-formed reference.
    bool startsReference(int at) const
    {
        const Reference reference = readReference(m_p, m_n, at);
        return reference.kind != Reference::Bare && !reference.upperX;
    }

    // A tag the input ends in: dropped, with the edits that were to be made
    // inside it.
    int truncatedTag(int start, const std::vector<Edit> &)
    {
        edit(start, m_n, QByteArray(), DocumentSource::TruncatedDocument);
        return m_n;
    }

    // The result would be refused anyway.
    int tooDeep(int)
    {
        m_refused = true;
        return m_n;
    }

    void opened(const Open &open) { ++m_openNames[name(open)]; }

    void closed(const Open &open)
    {
        const auto count = m_openNames.find(name(open));
        if (--count.value() == 0)
            m_openNames.erase(count);
    }

    int endTag(int start)
    {
        const EndTag tag = readEndTag(m_p, m_n, start);
        if (tag.nameStop == start + 2) {
            edit(start, start + 1, "&lt;", DocumentSource::BareLessThan);
            return start + 1;
        }
        const QByteArray tagName = QByteArray::fromRawData(m_p + start + 2, tag.nameStop - start - 2);
        if (!m_openNames.contains(tagName)) {
            edit(start, tag.end, QByteArray(), DocumentSource::MismatchedEndTag);
            return tag.end;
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
        if (tag.junk >= 0 && tag.completed)
            edit(tag.nameStop, tag.end, ">", DocumentSource::TruncatedEndTag);
        else if (tag.junk >= 0)
            edit(tag.nameStop, tag.end - 1, QByteArray(), DocumentSource::InvalidMarkup);
        else if (tag.completed)
            edit(tag.end, tag.end, ">", DocumentSource::TruncatedEndTag);
        return tag.end;
    }

    int comment(int start)
    {
        const XmlScan::Span span = XmlScan::skipComment(m_p, m_n, start);
        const int bodyEnd = span.closed ? span.end - 3 : m_n;
        // "--" may not stand inside a comment, nor "-" at its end.
        bool mended = false;
        for (int at = XmlScan::find(m_p, m_n, '-', start + 4); at < bodyEnd;
             at = XmlScan::find(m_p, m_n, '-', at + 1)) {
            if (at + 1 == bodyEnd || m_p[at + 1] == '-') {
                m_edits.replace(at + 1, at + 1, " ");
                mended = true;
            }
        }
        if (mended)
            m_edits.note(start, DocumentSource::InvalidMarkup);
        if (!span.closed)
            edit(m_n, m_n, "-->", DocumentSource::TruncatedDocument);
        return span.end;
    }

    int cdata(int start)
    {
        const XmlScan::Span span = XmlScan::skipCdata(m_p, m_n, start);
        if (!span.closed)
            edit(m_n, m_n, "]]>", DocumentSource::TruncatedDocument);
        return span.end;
    }

    int processingInstruction(int start)
    {
        const XmlScan::Span span = XmlScan::skipProcessingInstruction(m_p, m_n, start);
        if (!span.closed) {
            edit(start, m_n, QByteArray(), DocumentSource::TruncatedDocument);
            return m_n;
        }
        // A declaration anywhere but at the very start, or no target.
        const int targetEnd = nameEnd(m_p, m_n, start + 2);
        const bool declaration = targetEnd - start - 2 == 3 && QByteArray(m_p + start + 2, 3).toLower() == "xml";
        if (targetEnd == start + 2 || !isNameStart(static_cast<unsigned char>(m_p[start + 2]))
            || (declaration && m_edits.outputOffset(start) != 0))
            edit(start, span.end, QByteArray(), DocumentSource::InvalidMarkup);
        return span.end;
    }

    int doctype(int start)
    {
        const XmlScan::Span span = XmlScan::skipDoctype(m_p, m_n, start);
        if (!span.closed || m_rootSeen)
            edit(start, span.end, QByteArray(),
                span.closed ? DocumentSource::InvalidMarkup : DocumentSource::TruncatedDocument);
        return span.end;
    }

    // Markup starting "<!" that is nothing XML knows: dropped up to its ">".
    int invalidMarkup(int start)
    {
        const int end = XmlScan::find(m_p, m_n, '>', start);
        if (end >= m_n) {
            edit(start, m_n, QByteArray(), DocumentSource::TruncatedDocument);
            return m_n;
        }
        edit(start, end + 1, QByteArray(), DocumentSource::InvalidMarkup);
        return end + 1;
    }

    int bareLessThan(int at)
    {
        edit(at, at + 1, "&lt;", DocumentSource::BareLessThan);
        return at + 1;
    }

    // How many open elements have each name, to match end tags in one step.
    QHash<QByteArray, int> m_openNames;
    // The attribute names of the tag being read.
    QSet<QByteArray> m_attributeNames;
    // Elements nested deeper than the limit.
    bool m_refused = false;
};

} // namespace

XmlRepair repairXml(const QByteArray &utf8, bool full)
{
    return full ? MarkupRepair(utf8).run() : LightPass(utf8).run();
}

} // namespace Rivora

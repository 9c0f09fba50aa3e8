#include "sanitizer.h"
#include "sanitizer_p.h"
#include "tools.h"
#include "url_p.h"

#include <QStringList>

#include <gumbo.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Rivora {

namespace {

// ---------------------------------------------------------------------------
// Nesting guard. The HTML tree builder walks the stack of open elements for
// many tokens, so nested tag soup costs time quadratic in its depth, and the
// list of active formatting elements is compared attribute by attribute
// whenever one more is opened. A light tokenizer follows the input the way the
// tree builder's tokenizer does, keeps a rough model of the open elements
// (erring on the deep side: it closes only where the tree builder surely
// closes too), and takes out the start tags that would go deeper than the
// limits, and the attributes past the limit of a tag. What the guard keeps
// is parsed as usual, so nothing it misjudges can make the output unsafe.

enum GuardFlag : unsigned {
    Void = 1 << 0,
    RawText = 1 << 1, // also RCDATA: both end at the first matching end tag
    ScriptData = 1 << 2,
    PlainText = 1 << 3,
    ClosesP = 1 << 4,
    Formatting = 1 << 5,
    ImpliedEnd = 1 << 6,
    Shell = 1 << 7, // html, head and body: never opened or closed inside a fragment
    IntegrationPoint = 1 << 8, // in SVG or MathML: children are HTML again
    Heading = 1 << 9,
    ListItem = 1 << 10,
    Definition = 1 << 11,
    Cell = 1 << 12,
};

unsigned guardFlags(std::string_view name)
{
    static const std::unordered_map<std::string_view, unsigned> table = [] {
        std::unordered_map<std::string_view, unsigned> t;
        for (const char *n : {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta",
                 "param", "source", "track", "wbr", "basefont", "bgsound", "frame", "image", "isindex", "menuitem"})
            t[n] |= Void;
        for (const char *n : {"style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"})
            t[n] |= RawText;
        t["script"] |= ScriptData;
        t["plaintext"] |= PlainText;
        for (const char *n : {"address", "article", "aside", "blockquote", "center", "details", "dialog", "dir", "div",
                 "dl", "fieldset", "figcaption", "figure", "footer", "header", "hgroup", "main", "menu", "nav", "ol",
                 "p", "section", "summary", "ul", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "listing", "form", "hr",
                 "xmp", "plaintext", "li", "dd", "dt"})
            t[n] |= ClosesP;
        for (const char *n :
            {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"})
            t[n] |= Formatting;
        for (const char *n : {"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"})
            t[n] |= ImpliedEnd;
        for (const char *n : {"html", "head", "body"})
            t[n] |= Shell;
        for (const char *n : {"foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"})
            t[n] |= IntegrationPoint;
        for (const char *n : {"h1", "h2", "h3", "h4", "h5", "h6"})
            t[n] |= Heading;
        t["li"] |= ListItem;
        t["dd"] |= Definition;
        t["dt"] |= Definition;
        t["td"] |= Cell;
        t["th"] |= Cell;
        return t;
    }();
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

bool isAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

char toLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Case-insensitive search for the ASCII text needle (lower case) from pos.
qsizetype findNoCase(const char *data, qsizetype size, qsizetype pos, std::string_view needle)
{
    const qsizetype n = qsizetype(needle.size());
    for (qsizetype i = pos; i + n <= size; ++i) {
        const void *hit = std::memchr(data + i, '<', size_t(size - n + 1 - i));
        if (!hit)
            return -1;
        i = static_cast<const char *>(hit) - data;
        qsizetype k = 1;
        while (k < n && toLowerAscii(data[i + k]) == needle[size_t(k)])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

// The first needle starting at pos or after and ending by size.
qsizetype find(const char *data, qsizetype size, qsizetype pos, std::string_view needle)
{
    if (pos >= size)
        return -1;
    const std::string_view hay(data + pos, size_t(size - pos));
    const size_t at = hay.find(needle);
    return at == std::string_view::npos ? -1 : pos + qsizetype(at);
}

// A tag as the tokenizer reads it.
struct Tag {
    std::string name; // lower case
    qsizetype end = -1; // just past '>'; -1 when the input ends inside the tag
    qsizetype close = -1; // where "/>" or ">" starts
    qsizetype cut = -1; // just past the last attribute kept, when some are not
    bool selfClosing = false;
    int attributes = 0;
};

// Reads the tag whose name starts at pos.
Tag readTag(const char *data, qsizetype size, qsizetype pos)
{
    Tag tag;
    qsizetype i = pos;
    while (i < size && !isTagSpace(data[i]) && data[i] != '/' && data[i] != '>')
        tag.name.push_back(toLowerAscii(data[i++]));
    for (;;) {
        while (i < size && (isTagSpace(data[i]) || data[i] == '/')) {
            if (data[i] == '/' && i + 1 < size && data[i + 1] == '>') {
                tag.selfClosing = true;
                tag.close = i;
                tag.end = i + 2;
                return tag;
            }
            ++i;
        }
        if (i >= size)
            return tag;
        if (data[i] == '>') {
            tag.close = i;
            tag.end = i + 1;
            return tag;
        }
        // An attribute: the first character may be '=', the rest runs to a
        // space, '/', '>' or '='.
        ++i;
        while (i < size && !isTagSpace(data[i]) && data[i] != '/' && data[i] != '>' && data[i] != '=')
            ++i;
        qsizetype j = i;
        while (j < size && isTagSpace(data[j]))
            ++j;
        if (j < size && data[j] == '=') {
            ++j;
            while (j < size && isTagSpace(data[j]))
                ++j;
            if (j < size && (data[j] == '"' || data[j] == '\'')) {
                const void *quote = std::memchr(data + j + 1, data[j], size_t(size - j - 1));
                if (!quote)
                    return tag;
                i = static_cast<const char *>(quote) - data + 1;
            } else {
                while (j < size && !isTagSpace(data[j]) && data[j] != '>')
                    ++j;
                i = j;
            }
        }
        if (++tag.attributes == SanitizerLimits::MaxAttributes)
            tag.cut = i;
    }
}

bool startsWith(const char *data, qsizetype size, qsizetype pos, std::string_view needle)
{
    return pos + qsizetype(needle.size()) <= size && std::memcmp(data + pos, needle.data(), needle.size()) == 0;
}

bool startsWithNoCase(const char *data, qsizetype size, qsizetype pos, std::string_view needle)
{
    if (pos + qsizetype(needle.size()) > size)
        return false;
    for (size_t k = 0; k < needle.size(); ++k) {
        if (toLowerAscii(data[pos + qsizetype(k)]) != needle[k])
            return false;
    }
    return true;
}

// Whether a tag name ends at pos.
bool endsTagName(const char *data, qsizetype size, qsizetype pos)
{
    return pos >= size || isTagSpace(data[pos]) || data[pos] == '/' || data[pos] == '>';
}

// Where the text of a script element ends: the tokenizer's escaped and
// double-escaped states let "<!--<script>" hide a "</script>".
qsizetype scriptEnd(const char *data, qsizetype size, qsizetype pos)
{
    enum { Plain, Escaped, DoubleEscaped } state = Plain;
    for (qsizetype i = pos; i < size; ++i) {
        const char c = data[i];
        if (c == '-' && state != Plain && startsWithNoCase(data, size, i, "-->")) {
            state = Plain;
            i += 2;
        } else if (c == '<') {
            if (state == Plain && startsWithNoCase(data, size, i, "<!--")) {
                state = Escaped;
                i += 3;
            } else if (startsWithNoCase(data, size, i, "</script") && endsTagName(data, size, i + 8)) {
                if (state != DoubleEscaped)
                    return i;
                state = Escaped;
            } else if (state == Escaped && startsWithNoCase(data, size, i, "<script")
                && endsTagName(data, size, i + 7)) {
                state = DoubleEscaped;
            }
        }
    }
    return -1;
}

struct OpenElement {
    std::string name;
    unsigned flags;
    bool foreign;
};

class NestingGuard
{
public:
    NestingGuard(const QByteArray &input, int maxFormatting)
        : m_maxFormatting(maxFormatting)
        , m_in(input)
        , m_data(input.constData())
        , m_size(input.size())
    {
    }

    QByteArray run()
    {
        qsizetype i = 0;
        while (i < m_size) {
            const void *lt = std::memchr(m_data + i, '<', size_t(m_size - i));
            if (!lt)
                break;
            i = static_cast<const char *>(lt) - m_data;
            const char next = i + 1 < m_size ? m_data[i + 1] : '\0';
            if (isAsciiAlpha(next)) {
                i = startTag(i);
            } else if (next == '/' && i + 2 < m_size && isAsciiAlpha(m_data[i + 2])) {
                i = endTag(i);
            } else if (next == '!' && startsWith(m_data, m_size, i, "<!--")) {
                // Ends at the first "-->" that may overlap the opening, or
                // at a "--!>" before it.
                qsizetype end = find(m_data, m_size, i + 2, "-->");
                const qsizetype bang = find(m_data, end < 0 ? m_size : end + 2, i + 4, "--!>");
                if (end < 0 || (bang >= 0 && bang < end))
                    end = bang < 0 ? -1 : bang + 1;
                i = end < 0 ? m_size : end + 3;
            } else if (next == '!' && !m_open.empty() && m_open.back().foreign
                && startsWith(m_data, m_size, i, "<![CDATA[")) {
                const qsizetype end = find(m_data, m_size, i + 9, "]]>");
                i = end < 0 ? m_size : end + 3;
            } else if (next == '!' || next == '?' || next == '/') {
                const void *gt = std::memchr(m_data + i + 1, '>', size_t(m_size - i - 1));
                i = gt ? static_cast<const char *>(gt) - m_data + 1 : m_size;
            } else {
                ++i;
            }
        }
        if (m_copied == 0)
            return m_in;
        m_out.append(m_data + m_copied, int(m_size - m_copied));
        return m_out;
    }

private:
    void drop(qsizetype from, qsizetype to, const char *replacement = "")
    {
        if (m_copied == 0)
            m_out.reserve(int(m_size));
        m_out.append(m_data + m_copied, int(from - m_copied));
        m_out.append(replacement);
        m_copied = to;
    }

    void trimAttributes(const Tag &tag)
    {
        if (tag.cut >= 0 && tag.cut < tag.close)
            drop(tag.cut, tag.close, " ");
    }

    bool topIs(unsigned flag) const
    {
        return !m_open.empty() && !m_open.back().foreign && (m_open.back().flags & flag);
    }

    bool topNamed(const char *name) const
    {
        return !m_open.empty() && !m_open.back().foreign && m_open.back().name == name;
    }

    void pop()
    {
        if (m_open.back().flags & Formatting)
            --m_formatting;
        m_open.pop_back();
    }

    qsizetype startTag(qsizetype lt)
    {
        const Tag tag = readTag(m_data, m_size, lt + 1);
        if (tag.end < 0) {
            // The tokenizer drops a tag cut off by the end; the parser need
            // not read it, which costs it time growing with the square of
            // the tag's attributes.
            drop(lt, m_size);
            return m_size;
        }
        const unsigned flags = guardFlags(tag.name);
        if (flags & Shell) {
            trimAttributes(tag);
            return tag.end;
        }
        const bool parentForeign =
            !m_open.empty() && m_open.back().foreign && !(m_open.back().flags & IntegrationPoint);
        const bool foreign = parentForeign || tag.name == "svg" || tag.name == "math";
        if (!foreign) {
            // The closings the tree builder surely makes before opening.
            if ((flags & ClosesP) && topNamed("p"))
                pop();
            if (((flags & ListItem) && topIs(ListItem)) || ((flags & Definition) && topIs(Definition))
                || ((flags & Heading) && topIs(Heading)) || ((flags & Cell) && topIs(Cell)))
                pop();
            if (tag.name == "tr") {
                if (topIs(Cell))
                    pop();
                if (topNamed("tr"))
                    pop();
            }
            if (tag.name == "option" || tag.name == "optgroup") {
                if (topNamed("option"))
                    pop();
                if (tag.name == "optgroup" && topNamed("optgroup"))
                    pop();
            }
        }
        const bool opens = foreign ? !tag.selfClosing : !(flags & Void);
        if (opens
            && (m_open.size() >= size_t(SanitizerLimits::MaxDepth)
                || ((flags & Formatting) && m_formatting >= m_maxFormatting))) {
            drop(lt, tag.end);
            return tag.end;
        }
        trimAttributes(tag);
        if (!opens)
            return tag.end;
        // Of a foreign element only its being an integration point counts.
        m_open.push_back({tag.name, foreign ? (flags & IntegrationPoint) : flags, foreign});
        if (foreign)
            return tag.end;
        if (flags & Formatting)
            ++m_formatting;
        // Text elements: their content holds no tags.
        qsizetype end = tag.end;
        if (flags & PlainText)
            end = m_size;
        else if (flags & ScriptData)
            end = scriptEnd(m_data, m_size, tag.end);
        else if (flags & RawText)
            end = textEnd(tag.end, tag.name);
        return end < 0 ? m_size : end;
    }

    // The first "</name" followed by a space, '/' or '>'.
    qsizetype textEnd(qsizetype from, const std::string &name)
    {
        const std::string needle = "</" + name;
        for (qsizetype at = from;; ++at) {
            at = findNoCase(m_data, m_size, at, needle);
            if (at < 0)
                return -1;
            if (endsTagName(m_data, m_size, at + qsizetype(needle.size())))
                return at;
        }
    }

    qsizetype endTag(qsizetype lt)
    {
        const Tag tag = readTag(m_data, m_size, lt + 2);
        if (tag.end < 0)
            return m_size;
        trimAttributes(tag);
        const unsigned flags = guardFlags(tag.name);
        if (m_open.empty() || (flags & Shell))
            return tag.end;
        // Closes only when everything above the element closes implicitly;
        // a formatting element only when it is the current one.
        size_t k = m_open.size();
        while (k > 0) {
            const OpenElement &element = m_open[k - 1];
            if (element.name == tag.name || (!element.foreign && (flags & Heading) && (element.flags & Heading)))
                break;
            if (element.foreign || !(element.flags & ImpliedEnd) || (flags & Formatting))
                return tag.end;
            --k;
        }
        if (k == 0)
            return tag.end;
        while (m_open.size() >= k)
            pop();
        return tag.end;
    }

    const int m_maxFormatting;
    const QByteArray &m_in;
    const char *m_data;
    qsizetype m_size;
    QByteArray m_out;
    qsizetype m_copied = 0;
    std::vector<OpenElement> m_open;
    int m_formatting = 0;
};

// ---------------------------------------------------------------------------
// The parser's memory. Freeing a parse tree through the library walks it
// recursively, so the tree lives in an arena released in one go; freed
// pieces are reused by size class, which keeps the total near what a heap
// would hold.

class Arena
{
public:
    Arena() = default;
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;
    ~Arena()
    {
        for (char *block : m_blocks)
            std::free(block);
        for (void *block : m_large)
            std::free(block);
    }

    static void *allocate(void *arena, size_t size) { return static_cast<Arena *>(arena)->take(size); }
    static void deallocate(void *arena, void *ptr) { static_cast<Arena *>(arena)->give(ptr); }

    // Once the arena would hold more than budget bytes, the allocation jumps
    // to jump instead; no limit while jump is null.
    void limit(size_t budget, std::jmp_buf *jump)
    {
        m_budget = budget;
        m_jump = jump;
    }

private:
    // Before each piece: its size class, and for a large one its size;
    // keeps payloads 16-byte aligned.
    struct Header {
        int sizeClass;
        size_t size;
    };
    static constexpr size_t HeaderSize = 16;
    static_assert(sizeof(Header) <= HeaderSize, "the header fits");
    static constexpr int Classes = 13; // 16 bytes to 64 KiB
    static constexpr int Large = -1;
    static constexpr size_t BlockSize = 256 * 1024;

    void *obtain(size_t size)
    {
        if (m_jump && m_total + size > m_budget)
            std::longjmp(*m_jump, 1);
        void *p = std::malloc(size);
        if (!p)
            std::abort(); // the parser cannot recover from a failed allocation
        m_total += size;
        return p;
    }

    void *take(size_t size)
    {
        int sizeClass = 0;
        while (sizeClass < Classes && (size_t(16) << sizeClass) < size)
            ++sizeClass;
        if (sizeClass == Classes) {
            char *block = static_cast<char *>(obtain(size + HeaderSize));
            *reinterpret_cast<Header *>(block) = {Large, size + HeaderSize};
            m_large.insert(block);
            return block + HeaderSize;
        }
        if (void *reused = m_free[sizeClass]) {
            std::memcpy(&m_free[sizeClass], reused, sizeof(void *));
            return reused;
        }
        const size_t need = HeaderSize + (size_t(16) << sizeClass);
        if (need > m_left) {
            m_next = static_cast<char *>(obtain(BlockSize));
            m_blocks.push_back(m_next);
            m_left = BlockSize;
        }
        char *piece = m_next;
        m_next += need;
        m_left -= need;
        *reinterpret_cast<Header *>(piece) = {sizeClass, need};
        return piece + HeaderSize;
    }

    void give(void *ptr)
    {
        if (!ptr)
            return;
        char *piece = static_cast<char *>(ptr) - HeaderSize;
        const Header header = *reinterpret_cast<Header *>(piece);
        if (header.sizeClass == Large) {
            m_large.erase(piece);
            std::free(piece);
            m_total -= header.size;
            return;
        }
        std::memcpy(ptr, &m_free[header.sizeClass], sizeof(void *));
        m_free[header.sizeClass] = ptr;
    }

    std::vector<char *> m_blocks;
    std::unordered_set<void *> m_large;
    void *m_free[Classes] = {};
    char *m_next = nullptr;
    size_t m_left = 0;
    size_t m_total = 0;
    size_t m_budget = 0;
    std::jmp_buf *m_jump = nullptr;
};

// ---------------------------------------------------------------------------
// The allow-lists.

enum Attribute : unsigned {
    Href = 1 << 0,
    Src = 1 << 1,
    Alt = 1 << 2,
    Title = 1 << 3,
    Width = 1 << 4,
    Height = 1 << 5,
    Colspan = 1 << 6,
    Rowspan = 1 << 7,
    Lang = 1 << 8,
    Dir = 1 << 9,
    Datetime = 1 << 10,
    Cite = 1 << 11,
    Controls = 1 << 12,
    Poster = 1 << 13,
    Type = 1 << 14,
};
constexpr unsigned UrlAttributes = Href | Src | Cite | Poster;
constexpr unsigned GlobalAttributes = Title | Lang | Dir;

unsigned attributeBit(const char *name)
{
    static const std::unordered_map<std::string_view, unsigned> table{{"href", Href}, {"src", Src}, {"alt", Alt},
        {"title", Title}, {"width", Width}, {"height", Height}, {"colspan", Colspan}, {"rowspan", Rowspan},
        {"lang", Lang}, {"dir", Dir}, {"datetime", Datetime}, {"cite", Cite}, {"controls", Controls},
        {"poster", Poster}, {"type", Type}};
    const auto it = table.find(name);
    return it == table.end() ? 0 : it->second;
}

enum class Rule { Unwrap, Drop, Keep };

struct ElementRule {
    Rule rule = Rule::Unwrap;
    unsigned attributes = 0; // beyond the global ones
};

const ElementRule &elementRule(GumboTag tag)
{
    static const std::vector<ElementRule> table = [] {
        std::vector<ElementRule> t(size_t(GUMBO_TAG_LAST) + 1);
        const auto keep = [&t](std::initializer_list<GumboTag> tags, unsigned attributes = 0) {
            for (GumboTag tag : tags)
                t[tag] = {Rule::Keep, attributes};
        };
        keep({GUMBO_TAG_P, GUMBO_TAG_DIV, GUMBO_TAG_SPAN, GUMBO_TAG_BR, GUMBO_TAG_HR, GUMBO_TAG_WBR, GUMBO_TAG_H1,
            GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_UL, GUMBO_TAG_OL,
            GUMBO_TAG_LI, GUMBO_TAG_DL, GUMBO_TAG_DT, GUMBO_TAG_DD, GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION,
            GUMBO_TAG_COLGROUP, GUMBO_TAG_COL, GUMBO_TAG_THEAD, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_TR,
            GUMBO_TAG_PRE, GUMBO_TAG_CODE, GUMBO_TAG_KBD, GUMBO_TAG_SAMP, GUMBO_TAG_VAR, GUMBO_TAG_EM, GUMBO_TAG_STRONG,
            GUMBO_TAG_B, GUMBO_TAG_I, GUMBO_TAG_U, GUMBO_TAG_S, GUMBO_TAG_SMALL, GUMBO_TAG_MARK, GUMBO_TAG_CITE,
            GUMBO_TAG_DFN, GUMBO_TAG_ABBR, GUMBO_TAG_SUB, GUMBO_TAG_SUP, GUMBO_TAG_FIGURE, GUMBO_TAG_FIGCAPTION});
        keep({GUMBO_TAG_TD, GUMBO_TAG_TH}, Colspan | Rowspan);
        keep({GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_Q, GUMBO_TAG_DEL, GUMBO_TAG_INS}, Cite);
        keep({GUMBO_TAG_A}, Href);
        keep({GUMBO_TAG_IMG}, Src | Alt | Width | Height);
        keep({GUMBO_TAG_TIME}, Datetime);
        keep({GUMBO_TAG_AUDIO}, Src | Controls);
        keep({GUMBO_TAG_VIDEO}, Src | Controls | Poster | Width | Height);
        keep({GUMBO_TAG_SOURCE}, Src | Type);
        for (GumboTag tag : {GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_IFRAME, GUMBO_TAG_FRAME, GUMBO_TAG_OBJECT,
                 GUMBO_TAG_EMBED, GUMBO_TAG_APPLET, GUMBO_TAG_FORM, GUMBO_TAG_INPUT, GUMBO_TAG_BUTTON, GUMBO_TAG_SELECT,
                 GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP, GUMBO_TAG_TEXTAREA, GUMBO_TAG_DATALIST, GUMBO_TAG_KEYGEN,
                 GUMBO_TAG_OUTPUT, GUMBO_TAG_META, GUMBO_TAG_BASE, GUMBO_TAG_LINK, GUMBO_TAG_NOSCRIPT,
                 GUMBO_TAG_TEMPLATE, GUMBO_TAG_SVG, GUMBO_TAG_MATH})
            t[tag].rule = Rule::Drop;
        return t;
    }();
    return table[size_t(tag) < table.size() ? size_t(tag) : size_t(GUMBO_TAG_UNKNOWN)];
}

bool isVoid(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_WBR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_COL:
    case GUMBO_TAG_SOURCE:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// URLs.

bool isAllowedScheme(const QString &scheme, bool dataImage, const QString &url)
{
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return true;
    return dataImage && scheme == QLatin1String("data") && url.startsWith(QLatin1String("data:image/"));
}

// The text before the first ':' when no '/', '?' or '#' comes before it, in
// lower case: a scheme, or what some browser might take for one. Null for a
// relative reference.
QString schemeOf(const QString &url)
{
    for (int i = 0; i < url.size(); ++i) {
        const QChar c = url.at(i);
        if (c == QLatin1Char(':'))
            return i == 0 ? QStringLiteral("") : url.left(i).toLower();
        if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#'))
            break;
    }
    return QString();
}

// The value to write for a URL attribute, null when it must go. The parser
// has already replaced character references.
QString safeUrl(const QString &value, const QString &base, bool dataImage)
{
    QString url = value;
    // Browsers drop tabs and newlines anywhere, and controls and spaces at
    // either end.
    url.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    int from = 0;
    int to = url.size();
    while (from < to && url.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && url.at(to - 1).unicode() <= 0x20)
        --to;
    url = url.mid(from, to - from);
    // The scheme is judged with every control, space and soft hyphen taken
    // out, as some browsers have ignored them inside it.
    QString probe;
    probe.reserve(url.size());
    for (const QChar c : url) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7f && c.unicode() != 0xad)
            probe.append(c);
    }
    const QString probeScheme = schemeOf(probe);
    if (!probeScheme.isNull()) {
        if (!isAllowedScheme(probeScheme, dataImage, probe.toLower()) || schemeOf(url) != probeScheme)
            return QString();
        return url;
    }
    if (base.isEmpty())
        return url;
    const QString text = resolveUrl(base, url);
    if (!isAllowedScheme(schemeOf(text), dataImage, text))
        return QString();
    return text;
}

// ---------------------------------------------------------------------------
// The writer.

void appendEscaped(QByteArray &out, const char *text, bool attribute)
{
    const char *run = text;
    for (const char *p = text; *p; ++p) {
        const char *entity = nullptr;
        switch (*p) {
        case '&':
            entity = "&amp;";
            break;
        case '<':
            entity = "&lt;";
            break;
        case '>':
            entity = "&gt;";
            break;
        case '"':
            entity = attribute ? "&quot;" : nullptr;
            break;
        case '\'':
            entity = attribute ? "&#39;" : nullptr;
            break;
        default:
            // Control characters mean nothing to show, and the parser
            // reads them back as replacement characters: they go.
            if ((static_cast<unsigned char>(*p) < 0x20 && *p != '\t' && *p != '\n' && *p != '\f' && *p != '\r')
                || *p == 0x7f)
                entity = "";
            break;
        }
        if (entity) {
            out.append(run, int(p - run));
            out.append(entity);
            run = p + 1;
        }
    }
    out.append(run);
}

void appendEscaped(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    appendEscaped(out, utf8.constData(), true);
}

class Writer
{
public:
    Writer(const QString &baseUrl, int sizeHint)
        : m_base(baseUrl)
    {
        m_out.reserve(sizeHint);
    }

    // Walks the tree with a stack of its own: depth costs no call frames.
    QByteArray write(const GumboNode *root)
    {
        struct Frame {
            const GumboVector *children;
            unsigned next;
            const char *close; // the end tag to write, null for an unwrapped element
            bool pre;
        };
        std::vector<Frame> stack;
        stack.push_back({&root->v.element.children, 0, nullptr, false});
        while (!stack.empty()) {
            Frame &frame = stack.back();
            if (frame.next >= frame.children->length) {
                if (frame.close) {
                    m_out.append("</");
                    m_out.append(frame.close);
                    m_out.append('>');
                }
                stack.pop_back();
                continue;
            }
            const bool first = frame.next == 0;
            const GumboNode *node = static_cast<const GumboNode *>(frame.children->data[frame.next++]);
            switch (node->type) {
            case GUMBO_NODE_TEXT:
            case GUMBO_NODE_WHITESPACE:
            case GUMBO_NODE_CDATA:
                // A newline right after <pre> is eaten by the parser, so one
                // that belongs to the text needs another before it.
                if (frame.pre && first && node->v.text.text[0] == '\n')
                    m_out.append('\n');
                appendEscaped(m_out, node->v.text.text, false);
                break;
            case GUMBO_NODE_ELEMENT: {
                const GumboElement &element = node->v.element;
                if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
                    break;
                const ElementRule &rule = elementRule(element.tag);
                if (rule.rule == Rule::Drop)
                    break;
                if (rule.rule == Rule::Unwrap) {
                    stack.push_back({&element.children, 0, nullptr, false});
                    break;
                }
                const char *name = gumbo_normalized_tagname(element.tag);
                writeStartTag(name, element, rule.attributes | GlobalAttributes);
                if (!isVoid(element.tag))
                    stack.push_back({&element.children, 0, name, element.tag == GUMBO_TAG_PRE});
                break;
            }
            default: // comments, templates, the document
                break;
            }
        }
        return m_out;
    }

private:
    void writeStartTag(const char *name, const GumboElement &element, unsigned allowed)
    {
        m_out.append('<');
        m_out.append(name);
        bool link = false;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const GumboAttribute *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            if (attribute->attr_namespace != GUMBO_ATTR_NAMESPACE_NONE)
                continue;
            const unsigned bit = attributeBit(attribute->name);
            if (!(bit & allowed))
                continue;
            QString url;
            if (bit & UrlAttributes) {
                url = safeUrl(QString::fromUtf8(attribute->value), m_base, element.tag == GUMBO_TAG_IMG && bit == Src);
                if (url.isNull())
                    continue;
                link = link || bit == Href;
            }
            m_out.append(' ');
            m_out.append(attribute->name);
            m_out.append("=\"");
            if (bit & UrlAttributes)
                appendEscaped(m_out, url);
            else
                appendEscaped(m_out, attribute->value, true);
            m_out.append('"');
        }
        if (link)
            m_out.append(" rel=\"nofollow noopener\"");
        m_out.append('>');
    }

    QString m_base;
    QByteArray m_out;
};

// A fragment is read as the content of a <div>, a document as a whole page.
GumboOptions parserOptions(Arena *arena, bool fragment = true)
{
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Arena::allocate;
    options.deallocator = &Arena::deallocate;
    options.userdata = arena;
    options.max_errors = 0;
    options.fragment_context = fragment ? GUMBO_TAG_DIV : GUMBO_TAG_LAST;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    return options;
}

// The scheme of a URL with everything at or below a space removed: a second,
// plainer reading than safeUrl()'s, for the check below.
QString plainScheme(const char *value)
{
    QByteArray url;
    for (const char *p = value; *p; ++p) {
        if (static_cast<unsigned char>(*p) > 0x20)
            url.append(toLowerAscii(*p));
    }
    const int colon = url.indexOf(':');
    if (colon < 0)
        return QString();
    for (int i = 0; i < colon; ++i) {
        if (url.at(i) == '/' || url.at(i) == '?' || url.at(i) == '#')
            return QString();
    }
    return QString::fromUtf8(url.left(colon));
}

} // namespace

QString sanitizedHtmlViolation(const QString &html)
{
    const QByteArray input = html.toUtf8();
    Arena arena;
    const GumboOptions options = parserOptions(&arena);
    const GumboOutput *output = gumbo_parse_with_options(&options, input.constData(), size_t(input.size()));
    std::vector<const GumboNode *> pending{output->root};
    bool root = true;
    while (!pending.empty()) {
        const GumboNode *node = pending.back();
        pending.pop_back();
        if (node->type == GUMBO_NODE_COMMENT)
            return QStringLiteral("comment");
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        const GumboElement &element = node->v.element;
        const QString name = QString::fromUtf8(gumbo_normalized_tagname(element.tag));
        const ElementRule &rule = elementRule(element.tag);
        if (!root
            && (node->type == GUMBO_NODE_TEMPLATE || element.tag_namespace != GUMBO_NAMESPACE_HTML
                || rule.rule != Rule::Keep))
            return QStringLiteral("element <%1>").arg(name.isEmpty() ? QStringLiteral("unknown") : name);
        root = false;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const GumboAttribute *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
            const QString attributeName = QString::fromUtf8(attribute->name);
            const unsigned bit = attributeBit(attribute->name);
            if (attributeName.startsWith(QLatin1String("on")) || attributeName == QLatin1String("style"))
                return QStringLiteral("attribute %1 on <%2>").arg(attributeName, name);
            if (element.tag == GUMBO_TAG_A && attributeName == QLatin1String("rel"))
                continue;
            if (!(bit & (rule.attributes | GlobalAttributes)))
                return QStringLiteral("attribute %1 on <%2>").arg(attributeName, name);
            if (!(bit & UrlAttributes))
                continue;
            const QString scheme = plainScheme(attribute->value);
            const QString value = QString::fromUtf8(attribute->value).toLower();
            if (!scheme.isEmpty() && scheme != QLatin1String("http") && scheme != QLatin1String("https")
                && scheme != QLatin1String("mailto")
                && !(element.tag == GUMBO_TAG_IMG && bit == Src && value.startsWith(QLatin1String("data:image/"))))
                return QStringLiteral("URL %1 in <%2 %3>")
                    .arg(QString::fromUtf8(attribute->value), name, attributeName);
        }
        for (unsigned i = 0; i < element.children.length; ++i)
            pending.push_back(static_cast<const GumboNode *>(element.children.data[i]));
    }
    return QString();
}

QByteArray boundHtmlNesting(const QByteArray &html, int maxFormatting)
{
    return NestingGuard(html, maxFormatting).run();
}

namespace {

// Parses into the arena; false when the arena went past its budget. Holds
// nothing that needs destroying, so that the jump out of the parser skips
// no destructor.
bool parseWithin(Arena *arena, size_t budget, const QByteArray &input, bool fragment, const GumboOutput **output)
{
    std::jmp_buf jump;
    if (setjmp(jump) != 0)
        return false;
    arena->limit(budget, &jump);
    const GumboOptions options = parserOptions(arena, fragment);
    *output = gumbo_parse_with_options(&options, input.constData(), size_t(input.size()));
    arena->limit(0, nullptr);
    return true;
}

// Whether an element of tag ends a line of plain text before and after it.
bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_BR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_P:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_UL:
        return true;
    default:
        return false;
    }
}

// The text of a parsed fragment: what the sanitiser drops goes with its
// content, other tags give their text alone, block elements and <br> end
// lines, table cells are set apart by a space. Line breaks and other white
// space of the text are spaces, except in <pre>.
QString plainText(const GumboNode *root, int sizeHint)
{
    struct Frame {
        const GumboVector *children;
        unsigned next;
        GumboTag tag;
        bool pre;
    };
    QByteArray text;
    text.reserve(sizeHint);
    std::vector<Frame> stack;
    stack.push_back({&root->v.element.children, 0, GUMBO_TAG_UNKNOWN, false});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.children->length) {
            if (isBlock(frame.tag))
                text.append('\n');
            else if (frame.tag == GUMBO_TAG_TD || frame.tag == GUMBO_TAG_TH)
                text.append(' ');
            stack.pop_back();
            continue;
        }
        const GumboNode *node = static_cast<const GumboNode *>(frame.children->data[frame.next++]);
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            for (const char *p = node->v.text.text; *p; ++p)
                text.append(*p == '\n' && !frame.pre ? ' ' : *p);
            break;
        case GUMBO_NODE_ELEMENT: {
            const GumboElement &element = node->v.element;
            if (element.tag_namespace != GUMBO_NAMESPACE_HTML || elementRule(element.tag).rule == Rule::Drop)
                break;
            if (isBlock(element.tag))
                text.append('\n');
            stack.push_back({&element.children, 0, element.tag, frame.pre || element.tag == GUMBO_TAG_PRE});
            break;
        }
        default: // comments, templates, the document
            break;
        }
    }
    QStringList lines;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'))) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines.append(simplified);
    }
    // Empty, not null, for a text that has none.
    return lines.isEmpty() ? QStringLiteral("") : lines.join(QLatin1Char('\n'));
}

} // namespace

void parseBoundedHtml(const QByteArray &utf8, bool fragment, const std::function<void(const GumboInternalNode *)> &use)
{
    {
        // Formatting elements the parser closes are opened again, as copies,
        // wherever text follows: a tree far larger than its input. Past the
        // budget the parse starts over without them.
        const QByteArray input = boundHtmlNesting(utf8, SanitizerLimits::MaxFormatting);
        Arena arena;
        const GumboOutput *output = nullptr;
        const size_t budget = size_t(SanitizerLimits::ParserBytesPerInputByte) * size_t(input.size())
            + size_t(SanitizerLimits::ParserBytes);
        // The arena frees the tree; the parser's own destroy would recurse.
        if (parseWithin(&arena, budget, input, fragment, &output)) {
            use(output->root);
            return;
        }
    }
    const QByteArray input = boundHtmlNesting(utf8, 0);
    Arena arena;
    const GumboOptions options = parserOptions(&arena, fragment);
    const GumboOutput *output = gumbo_parse_with_options(&options, input.constData(), size_t(input.size()));
    use(output->root);
}

QString sanitizeHtml(const QString &html, const QString &baseUrl)
{
    if (html.isNull())
        return QString();
    const QByteArray utf8 = html.toUtf8();
    QString result;
    parseBoundedHtml(utf8, true,
        [&](const GumboNode *root) { result = QString::fromUtf8(Writer(baseUrl, utf8.size()).write(root)); });
    return result;
}

QString sanitizeUrl(const QString &url, const QString &baseUrl, UrlUse use)
{
    if (url.isNull())
        return url;
    return safeUrl(url, baseUrl, use == ImageUrl);
}

QString htmlToPlainText(const QString &html)
{
    if (html.isNull())
        return QString();
    const QByteArray utf8 = html.toUtf8();
    QString result;
    parseBoundedHtml(utf8, true, [&](const GumboNode *root) { result = plainText(root, utf8.size()); });
    return result;
}

} // namespace Rivora

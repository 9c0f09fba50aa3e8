#ifndef RIVORA_XMLSCAN_P_H
#define RIVORA_XMLSCAN_P_H

#include <QByteArray>
#include <QtAlgorithms>
#include <QtGlobal>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Byte-level helpers shared by the passes that read XML before Qt does (the
// pre-scan, the repair and the charset reading): names, the search for
// markup in text, and the one reading of comments, CDATA sections,
// processing instructions and the DOCTYPE they all follow. Should two of
// them skip a construct differently, a document could be repaired and then
// refused.
namespace Rivora {
namespace XmlScan {

constexpr bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

constexpr bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// isNameChar as a table: names are read a byte at a time.
struct NameCharTable {
    bool contains[256] = {};
    constexpr NameCharTable()
    {
        for (int c = 0; c < 256; ++c)
            contains[c] = isNameChar(static_cast<unsigned char>(c));
    }
};
constexpr NameCharTable nameChars;

inline bool isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of a digit of a character reference, or -1.
constexpr int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A character reference: "&#", digits (after "x" or "X" in hex) and ";".
struct CharacterReference {
    // Just past the ";", or -1 when the reference is not complete.
    int end;
    // Saturated at 0x110000, past the largest code point.
    char32_t value;
    // Written "&#X", which XML does not allow.
    bool upperX;
};

// The character reference at amp ("&#").
inline CharacterReference characterReference(const char *p, int n, int amp)
{
    int at = amp + 2;
    const bool upperX = at < n && p[at] == 'X';
    const bool hex = upperX || (at < n && p[at] == 'x');
    if (hex)
        ++at;
    const int digits = at;
    char32_t value = 0;
    for (int digit; at < n && (digit = digitValue(p[at], hex)) >= 0; ++at)
        value = qMin<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
    const bool complete = at > digits && at < n && p[at] == ';';
    return {complete ? at + 1 : -1, value, upperX};
}

#ifdef __SSE2__
// The bytes of the sixteen at `at` that are one of Cs, as 0xFF.
template<char... Cs>
__m128i blockHits(const char *at)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(Cs)))), ...);
    return hits;
}
#endif

// Position of the first byte c in p at or after from, or n.
inline int find(const char *p, int n, char c, int from)
{
    if (from >= n)
        return n;
    const void *hit = std::memchr(p + from, c, size_t(n - from));
    return hit ? int(static_cast<const char *>(hit) - p) : n;
}

// Position of the first of the bytes Cs in p at or after from, or n. One
// pass looks for all of them, and it is inlined: the runs between markup
// are mostly short, and a memchr call per byte sought cost more than the
// search.
template<char... Cs>
inline int findAny(const char *p, int n, int from)
{
#ifdef __SSE2__
    constexpr int block = int(sizeof(__m128i));
    if (from <= n - block) {
        // Most runs end within the first block; longer ones are read two
        // blocks a step.
        if (const int mask = _mm_movemask_epi8(blockHits<Cs...>(p + from)))
            return from + int(qCountTrailingZeroBits(quint32(mask)));
        for (from += block; from <= n - 2 * block; from += 2 * block) {
            const quint32 mask = quint32(_mm_movemask_epi8(blockHits<Cs...>(p + from)))
                | quint32(_mm_movemask_epi8(blockHits<Cs...>(p + from + block))) << block;
            if (mask)
                return from + int(qCountTrailingZeroBits(mask));
        }
        for (; from <= n - block; from += block) {
            if (const int mask = _mm_movemask_epi8(blockHits<Cs...>(p + from)))
                return from + int(qCountTrailingZeroBits(quint32(mask)));
        }
    }
#endif
    for (; from < n; ++from) {
        const char c = p[from];
        if (((c == Cs) || ...))
            return from;
    }
    return n;
}

inline bool startsWith(const char *p, int n, int at, const char *token, int length)
{
    return at <= n - length && std::memcmp(p + at, token, size_t(length)) == 0;
}

// Position just past the first terminator at or after from, or -1.
inline int after(const char *p, int n, const char *terminator, int length, int from)
{
    int at = find(p, n, terminator[0], from);
    while (at < n && !startsWith(p, n, at, terminator, length))
        at = find(p, n, terminator[0], at + 1);
    return at < n ? at + length : -1;
}

// Where a construct ends: just past it, or at the end of the input when that
// comes first (closed false).
struct Span {
    int end;
    bool closed;
};

inline Span spanTo(int n, int end)
{
    return end < 0 ? Span{n, false} : Span{end, true};
}

// The comment at `at` ("<!--").
inline Span skipComment(const char *p, int n, int at)
{
    return spanTo(n, after(p, n, "-->", 3, at + 4));
}

// The CDATA section at `at` ("<![CDATA[").
inline Span skipCdata(const char *p, int n, int at)
{
    return spanTo(n, after(p, n, "]]>", 3, at + 9));
}

// The processing instruction (or XML declaration) at `at` ("<?").
inline Span skipProcessingInstruction(const char *p, int n, int at)
{
    return spanTo(n, after(p, n, "?>", 2, at + 2));
}

// Whether an XML declaration starts at `at`: "<?xml" and white space.
inline bool isXmlDeclaration(const char *p, int n, int at)
{
    return startsWith(p, n, at, "<?xml", 5) && at + 5 < n && isSpace(static_cast<unsigned char>(p[at + 5]));
}

// The DOCTYPE at `at` ("<!DOCTYPE") with its internal subset, where quoted
// literals, comments and processing instructions may hold "]" and ">".
// Each general entity declared in the subset is passed to
// entity(name, valueFrom, valueTo): the offsets of its literal value, both 0
// for an external entity (valueTo is n when the literal is not closed).
template<typename OnEntity>
Span skipDoctype(const char *p, int n, int at, OnEntity &&entity)
{
    at += 9;
    bool subset = false;
    while (at < n) {
        const char c = p[at];
        if (c == '"' || c == '\'') {
            const int close = find(p, n, c, at + 1);
            at = close < n ? close + 1 : n;
        } else if (subset && startsWith(p, n, at, "<!--", 4)) {
            at = skipComment(p, n, at).end;
        } else if (subset && startsWith(p, n, at, "<?", 2)) {
            at = skipProcessingInstruction(p, n, at).end;
        } else if (subset && startsWith(p, n, at, "<!ENTITY", 8)) {
            at += 8;
            while (at < n && isSpace(static_cast<unsigned char>(p[at])))
                ++at;
            // Parameter entities are not followed.
            if (at < n && p[at] == '%')
                continue;
            const int nameStart = at;
            while (at < n && isNameChar(static_cast<unsigned char>(p[at])))
                ++at;
            const int nameStop = at;
            while (at < n && isSpace(static_cast<unsigned char>(p[at])))
                ++at;
            int valueFrom = 0;
            int valueTo = 0;
            if (at < n && (p[at] == '"' || p[at] == '\'')) {
                valueFrom = at + 1;
                valueTo = find(p, n, p[at], valueFrom);
                at = qMin(valueTo + 1, n);
            }
            entity(QByteArray::fromRawData(p + nameStart, nameStop - nameStart), valueFrom, valueTo);
        } else {
            if (c == '[')
                subset = true;
            else if (c == ']')
                subset = false;
            else if (c == '>' && !subset)
                return {at + 1, true};
            ++at;
        }
    }
    return {n, false};
}

inline Span skipDoctype(const char *p, int n, int at)
{
    return skipDoctype(p, n, at, [](const QByteArray &, int, int) {});
}

struct ByteOrderMark {
    // Null without a mark.
    const char *codec;
    int length;
    // Whether ASCII characters take more than one byte.
    bool wide;
};

inline ByteOrderMark byteOrderMark(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    if (n >= 4 && p[0] == 0x00 && p[1] == 0x00 && p[2] == 0xFE && p[3] == 0xFF)
        return {"UTF-32BE", 4, true};
    if (n >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0x00 && p[3] == 0x00)
        return {"UTF-32LE", 4, true};
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return {"UTF-8", 3, false};
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return {"UTF-16BE", 2, true};
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return {"UTF-16LE", 2, true};
    return {nullptr, 0, false};
}

// The encoding of a document without a byte-order mark whose first
// characters are "<" or "<?" in UTF-16 or UTF-32, as XML 1.0 tells how.
inline const char *wideWithoutMark(const QByteArray &data)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    if (n >= 4 && p[0] == 0x00 && p[1] == 0x00 && p[2] == 0x00 && p[3] == '<')
        return "UTF-32BE";
    if (n >= 4 && p[0] == '<' && p[1] == 0x00 && p[2] == 0x00 && p[3] == 0x00)
        return "UTF-32LE";
    if (n >= 2 && p[0] == 0x00 && p[1] == '<')
        return "UTF-16BE";
    if (n >= 2 && p[0] == '<' && p[1] == 0x00)
        return "UTF-16LE";
    return nullptr;
}

} // namespace XmlScan
} // namespace Rivora

#endif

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
// pre-scan and the repair): names and the search for markup in text.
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

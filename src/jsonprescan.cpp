#include "jsonprescan_p.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QtNumeric>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Rivora {

namespace {

// Qt refuses documents nested deeper.
constexpr int maximumDepth = 1024;

// Names are compared one by one up to this many members of one object,
// through a hash beyond.
constexpr int linearNames = 16;

// A member name as compared. Qt compares two names without escapes only up
// to the first NUL byte (and by length), and reads a lone surrogate as U+FFFD
// when it compares a name with escapes against one without. So names count
// as equal here when their text in UTF-8, lone surrogates as U+FFFD, is as
// long and agrees up to its first NUL: every pair Qt takes as equal is.
struct Key {
    const char *data = nullptr;
    int length = 0; // up to the first NUL
    int size = 0;
    bool operator==(const Key &other) const
    {
        return size == other.size && length == other.length && std::memcmp(data, other.data, size_t(length)) == 0;
    }
};

inline uint qHash(const Key &key, uint seed = 0)
{
    return ::qHash(QByteArray::fromRawData(key.data, key.length), seed) ^ uint(key.size);
}

Key keyOf(const char *data, int size)
{
    const void *nul = std::memchr(data, 0, size_t(size));
    return {data, nul ? int(static_cast<const char *>(nul) - data) : size, size};
}

// A member followed by a comma (only those can be replaced), with its bytes:
// from the name's opening quote up to and with that comma.
struct Member {
    Key key;
    int start;
    int end;
    bool live;
};

struct Frame {
    bool object = false;
    // Object state: where the member being read starts, and its name.
    int memberStart = -1;
    Key key;
    // This object's members are members[firstMember...]: the members of
    // objects inside it leave with them.
    int firstMember = 0;
    std::unique_ptr<QHash<Key, int>> index; // name -> place in members
};

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Length of the well-formed UTF-8 sequence of more than one byte at i, or 0.
int utf8Length(const unsigned char *s, int n, int i)
{
    const unsigned char c = s[i];
    int length;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0; // overlong below
        else if (c == 0xED)
            high = 0x9F; // surrogates above
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F; // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (i + length > n || s[i + 1] < low || s[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (s[i + k] < 0x80 || s[i + k] > 0xBF)
            return 0;
    }
    return length;
}

// Index of the first '"', '\\' or byte above ASCII at or after i, or n.
inline int nextSpecial(const char *data, int n, int i)
{
#ifdef __SSE2__
    // Most of a feed is text inside strings: sixteen bytes a step.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int hits = _mm_movemask_epi8(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)), block));
        if (hits)
            return i + __builtin_ctz(unsigned(hits));
    }
#endif
    while (i < n && data[i] != '"' && data[i] != '\\' && static_cast<unsigned char>(data[i]) < 0x80)
        ++i;
    return i;
}

// Index of the quote that closes the string opening at `at`, or -1 when Qt
// would refuse it; sets *escaped when the string holds an escape. Qt takes
// control characters as they are and any byte after a backslash but "u" as
// that character; it wants four hex digits after "\u" and UTF-8 elsewhere.
int stringEnd(const char *data, int n, int at, bool *escaped)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    int i = at + 1;
    for (;;) {
        i = nextSpecial(data, n, i);
        if (i >= n)
            return -1;
        if (data[i] == '"')
            return i;
        if (data[i] == '\\') {
            *escaped = true;
            if (i + 1 >= n)
                return -1;
            if (data[i + 1] == 'u') {
                if (i + 6 > n)
                    return -1;
                for (int k = i + 2; k < i + 6; ++k) {
                    if (!isHexDigit(data[k]))
                        return -1;
                }
                i += 6;
            } else {
                i += 2;
            }
        } else {
            const int length = utf8Length(bytes, n, i);
            if (!length)
                return -1;
            i += length;
        }
    }
}

// Index after the number at i, or -1 when Qt would refuse it: Qt takes the
// longest run of this shape and reads it as a 64-bit integer, else as a
// finite double.
int numberEnd(const char *data, int n, int i)
{
    const int start = i;
    bool integer = true;
    if (i < n && data[i] == '-')
        ++i;
    if (i < n && data[i] == '0') {
        ++i;
    } else {
        while (i < n && isDigit(data[i]))
            ++i;
    }
    const int digits = i - start;
    if (i < n && data[i] == '.') {
        integer = false;
        ++i;
        while (i < n && isDigit(data[i]))
            ++i;
    }
    if (i < n && (data[i] == 'e' || data[i] == 'E')) {
        integer = false;
        ++i;
        if (i < n && (data[i] == '-' || data[i] == '+'))
            ++i;
        while (i < n && isDigit(data[i]))
            ++i;
    }
    if (i >= n)
        return -1;
    // Short integers, nearly every number in a feed, need no conversion.
    if (integer && digits > (data[start] == '-' ? 1 : 0) && digits <= 18)
        return i;
    const QByteArray number = QByteArray::fromRawData(data + start, i - start);
    bool ok = false;
    if (integer) {
        number.toLongLong(&ok);
        if (ok)
            return i;
    }
    const double value = number.toDouble(&ok);
    return ok && !qIsInf(value) ? i : -1;
}

// A name with escapes, decoded by Qt itself (Qt reads some of them in ways
// of its own), in UTF-8 with lone surrogates as U+FFFD.
QByteArray escapedText(const char *data, int start, int length)
{
    const QString text =
        QJsonDocument::fromJson("[\"" + QByteArray::fromRawData(data + start, length) + "\"]").array().at(0).toString();
    QByteArray key;
    key.reserve(text.size() * 3);
    for (int i = 0; i < text.size(); ++i) {
        uint c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(ushort(c), text.at(++i).unicode());
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        if (c < 0x80) {
            key += char(c);
        } else if (c < 0x800) {
            key += char(0xC0 | (c >> 6));
            key += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            key += char(0xE0 | (c >> 12));
            key += char(0x80 | ((c >> 6) & 0x3F));
            key += char(0x80 | (c & 0x3F));
        } else {
            key += char(0xF0 | (c >> 18));
            key += char(0x80 | ((c >> 12) & 0x3F));
            key += char(0x80 | ((c >> 6) & 0x3F));
            key += char(0x80 | (c & 0x3F));
        }
    }
    return key;
}

class Pass
{
public:
    Pass(const char *data, int n)
        : data(data)
        , n(n)
    {
    }

    // Reads the document; false where Qt would refuse it.
    bool run();

    std::vector<std::pair<int, int>> removals;

private:
    enum Expect { Value, ValueOrEnd, Name, NameOrEnd, Colon, CommaOrEnd };

    bool open(bool object);
    void close();
    void name(int start, int end, bool escaped);
    void memberEnds(int comma);

    const char *data;
    const int n;
    std::vector<Frame> stack;
    std::vector<Member> members;
    // Decoded names with escapes; their bytes stay put as the vector grows.
    std::vector<QByteArray> keys;
};

bool Pass::open(bool object)
{
    if (int(stack.size()) >= maximumDepth)
        return false;
    stack.emplace_back();
    stack.back().object = object;
    stack.back().firstMember = int(members.size());
    return true;
}

void Pass::close()
{
    members.resize(size_t(stack.back().firstMember));
    stack.pop_back();
}

void Pass::name(int start, int end, bool escaped)
{
    Frame &frame = stack.back();
    frame.memberStart = start;
    if (escaped) {
        keys.push_back(escapedText(data, start + 1, end - start - 1));
        frame.key = keyOf(keys.back().constData(), keys.back().size());
    } else {
        frame.key = keyOf(data + start + 1, end - start - 1);
    }
    int earlier = -1;
    if (frame.index) {
        earlier = frame.index->value(frame.key, -1);
    } else {
        for (int i = frame.firstMember; i < int(members.size()); ++i) {
            if (members[size_t(i)].live && members[size_t(i)].key == frame.key) {
                earlier = i;
                break;
            }
        }
    }
    if (earlier >= 0) {
        Member &member = members[size_t(earlier)];
        removals.emplace_back(member.start, member.end);
        member.live = false;
        if (frame.index)
            frame.index->remove(member.key);
    }
}

void Pass::memberEnds(int comma)
{
    Frame &frame = stack.back();
    members.push_back({frame.key, frame.memberStart, comma + 1, true});
    if (frame.index) {
        frame.index->insert(frame.key, int(members.size()) - 1);
    } else if (int(members.size()) - frame.firstMember > linearNames) {
        frame.index.reset(new QHash<Key, int>);
        for (int i = frame.firstMember; i < int(members.size()); ++i) {
            if (members[size_t(i)].live)
                frame.index->insert(members[size_t(i)].key, i);
        }
    }
}

bool Pass::run()
{
    int i = 0;
    if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n && isSpace(data[i]))
        ++i;
    // Qt reads only an object or an array at the top.
    if (i >= n || (data[i] != '{' && data[i] != '['))
        return false;
    Expect expect = Value;
    for (;;) {
        while (i < n && isSpace(data[i]))
            ++i;
        if (i >= n)
            return false;
        const char c = data[i];
        bool valueEnded = false;
        switch (expect) {
        case ValueOrEnd:
            if (c == ']') {
                close();
                ++i;
                valueEnded = true;
                break;
            }
            Q_FALLTHROUGH();
        case Value:
            if (c == '{' || c == '[') {
                if (!open(c == '{'))
                    return false;
                expect = c == '{' ? NameOrEnd : ValueOrEnd;
                ++i;
            } else if (c == '"') {
                bool escaped = false;
                const int end = stringEnd(data, n, i, &escaped);
                if (end < 0)
                    return false;
                i = end + 1;
                valueEnded = true;
            } else if (c == 't' || c == 'f' || c == 'n') {
                const char *literal = c == 't' ? "true" : c == 'f' ? "false" : "null";
                const int length = int(std::strlen(literal));
                if (n - i < length || std::memcmp(data + i, literal, size_t(length)) != 0)
                    return false;
                i += length;
                valueEnded = true;
            } else {
                const int end = numberEnd(data, n, i);
                if (end < 0)
                    return false;
                i = end;
                valueEnded = true;
            }
            break;
        case NameOrEnd:
            if (c == '}') {
                close();
                ++i;
                valueEnded = true;
                break;
            }
            Q_FALLTHROUGH();
        case Name: {
            if (c != '"')
                return false;
            bool escaped = false;
            const int end = stringEnd(data, n, i, &escaped);
            if (end < 0)
                return false;
            name(i, end, escaped);
            i = end + 1;
            expect = Colon;
            break;
        }
        case Colon:
            if (c != ':')
                return false;
            ++i;
            expect = Value;
            break;
        case CommaOrEnd: {
            const bool object = stack.back().object;
            if (c == ',') {
                if (object)
                    memberEnds(i);
                expect = object ? Name : Value;
                ++i;
            } else if (c == (object ? '}' : ']')) {
                close();
                ++i;
                valueEnded = true;
            } else {
                return false;
            }
            break;
        }
        }
        if (valueEnded) {
            if (stack.empty())
                break;
            expect = CommaOrEnd;
        }
    }
    while (i < n && isSpace(data[i]))
        ++i;
    return i == n;
}

} // namespace

bool withoutReplacedMembers(const QByteArray &json, QByteArray *kept)
{
    const char *data = json.constData();
    const int n = json.size();
    Pass pass(data, n);
    if (!pass.run())
        return false;
    if (pass.removals.empty()) {
        *kept = json;
        return true;
    }
    std::vector<std::pair<int, int>> &removals = pass.removals;
    std::sort(removals.begin(), removals.end());
    QByteArray result;
    result.reserve(n);
    int from = 0;
    for (const std::pair<int, int> &removal : removals) {
        if (removal.first < from)
            continue; // inside one removed already
        result.append(data + from, removal.first - from);
        from = removal.second;
    }
    result.append(data + from, n - from);
    *kept = result;
    return true;
}

QJsonDocument readJson(const QByteArray &json)
{
    QByteArray kept;
    if (!withoutReplacedMembers(json, &kept))
        return QJsonDocument();
    return QJsonDocument::fromJson(kept);
}

} // namespace Rivora

#include "jsonprescan_p.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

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

// Deeper than this Qt refuses the document anyway.
constexpr int maximumDepth = 1100;

// Names are compared one by one up to this many container members in one
// object, through a hash beyond.
constexpr int linearNames = 16;

// A member name, as a place in the bytes.
struct Name {
    int start = 0;
    int length = 0;
    bool escaped = false;
};

// A member whose value is an object or an array, with the place of its
// bytes: from the name's opening quote up to and with the comma after the
// value.
struct ContainerMember {
    Name name;
    int start;
    int end; // -1 once a later member replaced it
};

struct Frame {
    bool object = false;
    // Object state: the member being read.
    bool expectingName = true;
    bool valueIsContainer = false;
    int memberStart = -1;
    Name name;
    // This object's container members are members[firstMember...]: the
    // members of objects inside it leave with them.
    int firstMember = 0;
    std::unique_ptr<QHash<QByteArray, int>> index; // name -> place in members
};

enum CharClass : unsigned char { Scalar, Space, Structure };

struct CharClasses {
    CharClass of[256] = {};
    constexpr CharClasses()
    {
        of[int(' ')] = of[int('\t')] = of[int('\n')] = of[int('\r')] = Space;
        of[int('{')] = of[int('}')] = of[int('[')] = of[int(']')] = Structure;
        of[int(',')] = of[int(':')] = of[int('"')] = Structure;
    }
};
constexpr CharClasses charClasses;

inline CharClass classOf(char c)
{
    return charClasses.of[static_cast<unsigned char>(c)];
}

// The name as Qt compares it: escapes resolved (rare, so done the slow way).
QByteArray nameText(const char *data, const Name &name)
{
    const QByteArray raw(data + name.start, name.length);
    if (!name.escaped)
        return raw;
    return QJsonDocument::fromJson(QByteArray("[\"") + raw + "\"]").array().at(0).toString().toUtf8();
}

bool sameName(const char *data, const Name &a, const Name &b)
{
    if (!a.escaped && !b.escaped)
        return a.length == b.length && std::memcmp(data + a.start, data + b.start, size_t(a.length)) == 0;
    return nameText(data, a) == nameText(data, b);
}

// Place in members of a live container member of the frame named as its
// current member, or -1.
int findContainer(const char *data, const Frame &frame, const std::vector<ContainerMember> &members)
{
    if (frame.index)
        return frame.index->value(nameText(data, frame.name), -1);
    for (int i = frame.firstMember; i < int(members.size()); ++i) {
        if (members[i].end >= 0 && sameName(data, members[i].name, frame.name))
            return i;
    }
    return -1;
}

void addContainer(const char *data, Frame &frame, std::vector<ContainerMember> &members, int end)
{
    members.push_back({frame.name, frame.memberStart, end});
    if (frame.index) {
        frame.index->insert(nameText(data, frame.name), int(members.size()) - 1);
    } else if (int(members.size()) - frame.firstMember > linearNames) {
        frame.index.reset(new QHash<QByteArray, int>);
        for (int i = frame.firstMember; i < int(members.size()); ++i) {
            if (members[i].end >= 0)
                frame.index->insert(nameText(data, members[i].name), i);
        }
    }
}

// Index of the first '"' or '\\' at or after i, or n.
inline int nextQuoteOrBackslash(const char *data, int n, int i)
{
#ifdef __SSE2__
    // Most of a feed is text inside strings: sixteen bytes a step.
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; i + 16 <= n; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const int hits =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)));
        if (hits)
            return i + __builtin_ctz(unsigned(hits));
    }
#endif
    while (i < n && data[i] != '"' && data[i] != '\\')
        ++i;
    return i;
}

// Index of the quote that closes the string opening at `at`, or -1; sets
// *escaped when the string holds a backslash.
int stringEnd(const char *data, int n, int at, bool *escaped)
{
    int i = at + 1;
    for (;;) {
        i = nextQuoteOrBackslash(data, n, i);
        if (i >= n)
            return -1;
        if (data[i] == '"')
            return i;
        // A backslash escapes the byte after it.
        *escaped = true;
        i += 2;
    }
}

} // namespace

QByteArray withoutReplacedContainers(const QByteArray &json)
{
    const char *data = json.constData();
    const int n = json.size();
    std::vector<Frame> stack;
    std::vector<ContainerMember> members;
    std::vector<std::pair<int, int>> removals;
    int i = 0;
    if (n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n) {
        const char c = data[i];
        const CharClass cls = classOf(c);
        if (cls != Structure) {
            // White space, or a number, true, false, null, or what Qt will
            // refuse.
            do
                ++i;
            while (i < n && classOf(data[i]) == cls);
            continue;
        }
        Frame *top = stack.empty() ? nullptr : &stack.back();
        if (c == '{' || c == '[') {
            if (int(stack.size()) >= maximumDepth)
                break;
            if (top && top->object)
                top->valueIsContainer = true;
            stack.emplace_back();
            stack.back().object = c == '{';
            stack.back().firstMember = int(members.size());
            ++i;
        } else if (c == '}' || c == ']') {
            if (!top || top->object != (c == '}'))
                break;
            members.resize(size_t(top->firstMember));
            stack.pop_back();
            ++i;
        } else if (c == ',') {
            if (top && top->object && !top->expectingName) {
                if (top->valueIsContainer)
                    addContainer(data, *top, members, i + 1);
                top->expectingName = true;
                top->valueIsContainer = false;
            }
            ++i;
        } else if (c == ':') {
            ++i;
        } else { // '"'
            bool escaped = false;
            const int end = stringEnd(data, n, i, &escaped);
            if (end < 0)
                break;
            if (top && top->object && top->expectingName) {
                top->expectingName = false;
                top->memberStart = i;
                top->name = {i + 1, end - i - 1, escaped};
                const int earlier = findContainer(data, *top, members);
                if (earlier >= 0) {
                    ContainerMember &member = members[size_t(earlier)];
                    removals.emplace_back(member.start, member.end);
                    if (top->index)
                        top->index->remove(nameText(data, member.name));
                    member.end = -1;
                }
            }
            i = end + 1;
        }
    }
    if (removals.empty())
        return json;
    std::sort(removals.begin(), removals.end());
    QByteArray kept;
    kept.reserve(n);
    int from = 0;
    for (const std::pair<int, int> &removal : removals) {
        if (removal.first < from)
            continue; // inside one removed already
        kept.append(data + from, removal.first - from);
        from = removal.second;
    }
    kept.append(data + from, n - from);
    return kept;
}

} // namespace Rivora

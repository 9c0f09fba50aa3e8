#include "entities_p.h"
#include "entities_table_p.h"

namespace Rivora {

namespace {

const char16_t replacementCharacter = 0xFFFD;
const char32_t largestCodePoint = 0x10FFFF;

// Case-sensitive comparison of a name with a table key (ASCII), in code
// unit order, the order the generator sorts by.
int compareName(QStringView name, const char *key)
{
    const int size = name.size();
    int i = 0;
    for (; i < size && key[i] != '\0'; ++i) {
        const ushort a = name.at(i).unicode();
        const ushort b = static_cast<unsigned char>(key[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (i < size)
        return 1;
    return key[i] == '\0' ? 0 : -1;
}

bool isAsciiLetterOrDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

int decimalValue(QChar c)
{
    const ushort u = c.unicode();
    return u >= '0' && u <= '9' ? u - '0' : -1;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

void appendCodePoint(QString &out, char32_t cp)
{
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > largestCodePoint) {
        out.append(QChar(replacementCharacter));
    } else if (QChar::requiresSurrogates(cp)) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(static_cast<ushort>(cp)));
    }
}

// Reads a numeric reference whose "&#" is at pos. On success appends the
// character and returns the index after the semicolon; otherwise returns -1
// and sets *scanned to the first index not examined, so the caller can copy
// the digits without looking at them again.
int readNumeric(const QString &str, int pos, QString &out, int *scanned)
{
    const int size = str.size();
    int i = pos + 2;
    int base = 10;
    if (i < size && (str.at(i) == QLatin1Char('x') || str.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    }
    const int firstDigit = i;
    // Saturates just above the largest code point, so long digit runs
    // cannot overflow.
    char32_t value = 0;
    for (; i < size; ++i) {
        const int digit = base == 16 ? hexValue(str.at(i)) : decimalValue(str.at(i));
        if (digit < 0)
            break;
        if (value <= largestCodePoint)
            value = value * base + digit;
    }
    *scanned = i;
    if (i == firstDigit || i >= size || str.at(i) != QLatin1Char(';'))
        return -1;
    appendCodePoint(out, value);
    return i + 1;
}

// Reads a named reference whose "&" is at pos; same contract as readNumeric.
int readNamed(const QString &str, int pos, QString &out, int *scanned)
{
    const int size = str.size();
    const int first = pos + 1;
    // Names longer than any in the table cannot match: stop looking there.
    const int limit = qMin(size, first + EntityTable::longestName + 1);
    int i = first;
    while (i < limit && isAsciiLetterOrDigit(str.at(i)))
        ++i;
    *scanned = i;
    if (i == first || i >= size || str.at(i) != QLatin1Char(';'))
        return -1;
    const QString characters = htmlEntityCharacters(QStringView(str).mid(first, i - first));
    if (characters.isNull())
        return -1;
    out.append(characters);
    return i + 1;
}

} // namespace

QString htmlEntityCharacters(QStringView name)
{
    int low = 0;
    int high = EntityTable::count;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const int c = compareName(name, EntityTable::entries[mid].name);
        if (c == 0)
            return QString(reinterpret_cast<const QChar *>(EntityTable::entries[mid].characters), -1);
        if (c < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return QString();
}

QString resolveHtmlEntities(const QString &str)
{
    int amp = str.indexOf(QLatin1Char('&'));
    if (amp < 0)
        return str;

    const int size = str.size();
    QString out;
    out.reserve(size);
    int copied = 0;
    while (amp >= 0) {
        out.append(QStringView(str).mid(copied, amp - copied));
        int scanned = amp + 1;
        int next;
        if (amp + 1 < size && str.at(amp + 1) == QLatin1Char('#'))
            next = readNumeric(str, amp, out, &scanned);
        else
            next = readNamed(str, amp, out, &scanned);
        if (next < 0) {
            // Not a reference: keep the text as written and go on after
            // what was examined, which holds no other ampersand.
            out.append(QStringView(str).mid(amp, scanned - amp));
            next = scanned;
        }
        copied = next;
        amp = str.indexOf(QLatin1Char('&'), copied);
    }
    out.append(QStringView(str).mid(copied));
    return out;
}

} // namespace Rivora

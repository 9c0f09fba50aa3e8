#include "tools.h"
#include "tools_p.h"
#include "entities_p.h"
#include "item.h"
#include "personimpl.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QCalendar>
#include <QLocale>
#include <QRegularExpression>

namespace Rivora {

namespace {

// Shared by isHtml() and stringContainsMarkup().
const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<\\w+.*/?>"));
    return pattern;
}

// Compiled once: these run for every title and description a feed shows.
const QRegularExpression &entityPattern()
{
    static const QRegularExpression pattern(QStringLiteral("&[a-zA-Z0-9#]+;"));
    return pattern;
}

const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<?([^@\\s<]+@[^>\\s]+)>?"));
    return pattern;
}

// Where addressPattern() matches first: the whole match and the address
// inside it.
struct AddressMatch {
    int start = 0;
    int length = 0;
    int addressStart = 0;
    int addressLength = 0;
};

// \s of the address pattern: ASCII white space only.
bool isPatternSpace(ushort c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first match of addressPattern(), found in one pass: bylines are read
// for every item, and the pattern engine costs microseconds a call. The
// pattern is kept for text with surrogates, where it decides how invalid
// UTF-16 reads.
bool findAddress(const QString &text, AddressMatch *match)
{
    const ushort *p = text.utf16();
    const int n = text.size();
    int at = -1;
    bool surrogates = false;
    for (int i = 0; i < n; ++i) {
        if (p[i] >= 0xd800 && p[i] <= 0xdfff)
            surrogates = true;
        else if (p[i] == '@' && at < 0)
            at = i;
    }
    if (at < 0)
        return false;
    if (surrogates) {
        const QRegularExpressionMatch found = addressPattern().match(text);
        if (!found.hasMatch())
            return false;
        *match = AddressMatch{
            found.capturedStart(0), found.capturedLength(0), found.capturedStart(1), found.capturedLength(1)};
        return true;
    }
    // A match holds the first '@' its start reaches: the user part cannot
    // hold one. So each '@' in turn decides, and the first that has a user
    // part before it and a host part after it gives the leftmost match.
    for (; at < n; ++at) {
        if (p[at] != '@')
            continue;
        int begin = at;
        while (begin > 0 && p[begin - 1] != '@' && p[begin - 1] != '<' && !isPatternSpace(p[begin - 1]))
            --begin;
        if (begin == at)
            continue;
        int end = at + 1;
        while (end < n && p[end] != '>' && !isPatternSpace(p[end]))
            ++end;
        if (end == at + 1)
            continue;
        const int start = begin > 0 && p[begin - 1] == '<' ? begin - 1 : begin;
        const int stop = end < n && p[end] == '>' ? end + 1 : end;
        *match = AddressMatch{start, stop - start, begin, end - begin};
        return true;
    }
    return false;
}

const QRegularExpression &parenthesisedPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("^\\(([^)]*)\\)")));
    return pattern;
}

const QRegularExpression &anyTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<[^>]*?>"));
    return pattern;
}

// The RFC 2822 reader of QDateTime takes the obsolete zone names but reads
// every one of them as UTC, and it refuses two-digit years. These patterns
// follow its two accepted shapes token by token, so that a zone name can be
// swapped for the offset it stands for at the very place the reader looks
// for an offset, and a two-digit year widened where it looks for the year.
// Everything else is left for the reader to judge.
const QRegularExpression &rfcDatePattern()
{
    // "[ddd,] d MMM yy[yy][ hh:mm[:ss]] zone"
    static const QRegularExpression pattern(
        QStringLiteral("^[ \\t]*(?:[A-Z][a-z]+,)?[ \\t]*\\d{1,2}[ \\t]+[A-Z][a-z]+[ \\t]+"
                       "(\\d\\d\\d\\d|\\d\\d(?!\\d))"
                       "(?:[ \\t]+\\d\\d:\\d\\d(?::\\d\\d)?)?[ \\t]*"
                       "([A-Z]+)(?![A-Za-z0-9])"));
    return pattern;
}

const QRegularExpression &rfcDatePatternAsctime()
{
    // "ddd MMM dd[ hh:mm:ss] yyyy zone"
    static const QRegularExpression pattern(QStringLiteral("^[ \\t]*[A-Z][a-z]+[ \\t]+[A-Z][a-z]+[ \\t]+\\d\\d"
                                                           "(?:[ \\t]+\\d\\d:\\d\\d:\\d\\d)?[ \\t]+\\d\\d\\d\\d[ \\t]*"
                                                           "([A-Z]+)(?![A-Za-z0-9])"));
    return pattern;
}

const QRegularExpression &rfcYearPattern()
{
    // The first shape without the zone, for a two-digit year with a numeric
    // offset or nothing after it.
    static const QRegularExpression pattern(
        QStringLiteral("^[ \\t]*(?:[A-Z][a-z]+,)?[ \\t]*\\d{1,2}[ \\t]+[A-Z][a-z]+[ \\t]+"
                       "(\\d\\d)(?!\\d)"));
    return pattern;
}

// The North American zone names and their offsets from UTC in hours; UT,
// GMT and Z are UTC already. False for any other name.
bool namedZoneHours(const QStringRef &name, int *hours)
{
    static const struct {
        const char *name;
        int hours;
    } zones[] = {
        {"EST", -5},
        {"EDT", -4},
        {"CST", -6},
        {"CDT", -5},
        {"MST", -7},
        {"MDT", -6},
        {"PST", -8},
        {"PDT", -7},
    };
    for (const auto &zone : zones) {
        if (name == QLatin1String(zone.name)) {
            *hours = zone.hours;
            return true;
        }
    }
    return false;
}

QString widenYear(const QStringRef &year)
{
    const int yy = year.toInt();
    return QString::number(yy < 50 ? 2000 + yy : 1900 + yy);
}

QString rewriteRfcDate(const QString &str)
{
    QString result = str;
    QRegularExpressionMatch match = rfcDatePattern().match(str);
    int zoneGroup = 2;
    int yearGroup = 1;
    if (!match.hasMatch()) {
        match = rfcDatePatternAsctime().match(str);
        zoneGroup = 1;
        yearGroup = -1;
    }
    if (match.hasMatch()) {
        int hours = 0;
        if (namedZoneHours(match.capturedRef(zoneGroup), &hours))
            result.replace(
                match.capturedStart(zoneGroup), match.capturedLength(zoneGroup), QString::asprintf("%+03d00", hours));
    } else {
        match = rfcYearPattern().match(str);
        yearGroup = match.hasMatch() ? 1 : -1;
    }
    // The year comes before the zone, so its position is still right.
    if (yearGroup > 0 && match.capturedLength(yearGroup) == 2)
        result.replace(match.capturedStart(yearGroup), 2, widenYear(match.capturedRef(yearGroup)));
    return result;
}

uint secondsSinceEpoch(const QDateTime &dateTime)
{
    return static_cast<uint>(dateTime.toMSecsSinceEpoch() / 1000);
}

uint noonUtc(const QDate &date)
{
    return secondsSinceEpoch(QDateTime(date, QTime(12, 0), Qt::UTC));
}

uint toTimestamp(const QDateTime &dateTime)
{
    // A bare date, or midnight without zone, is noon UTC of that day. Decided
    // on the date and clock reading before validity: in a zone that skips
    // local midnight Qt calls that midnight invalid, and the date would be
    // lost.
    const QTime time = dateTime.time();
    if (dateTime.date().isValid() && (time.isNull() || (dateTime.timeSpec() == Qt::LocalTime && time == QTime(0, 0)))) {
        return noonUtc(dateTime.date());
    }
    if (!dateTime.isValid())
        return 0;
    return secondsSinceEpoch(dateTime);
}

// Readers for the shapes nearly every feed writes, "Tue, 10 Jun 2003
// 04:00:00 +0000" and "2003-06-10T04:00:00Z". Qt's readers cost tens of
// thousands of instructions a date (a regular expression and a string list
// per call) and a feed asks for two dates an item. Each reader here gives
// exactly what the general road gives for the shapes it takes, and declines
// anything else, including every date or time Qt would call invalid, which
// then takes the general road.
bool readDigits(const QChar *p, int count, int *value)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const ushort c = p[k].unicode();
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

// Seconds since the epoch of a valid date and clock reading at a UTC offset,
// cut to 32 bits as secondsSinceEpoch() does.
bool instant(int year, int month, int day, int hours, int minutes, int seconds, int offset, uint *result)
{
    if (!QDate::isValid(year, month, day) || hours > 23 || minutes > 59 || seconds > 59)
        return false;
    const qint64 days = QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    const qint64 secs = days * 86400 + hours * 3600 + minutes * 60 + seconds - offset;
    *result = static_cast<uint>(secs);
    return true;
}

int monthFromShortName(const QChar *p)
{
    static const char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    for (int m = 0; m < 12; ++m) {
        if (p[0] == QLatin1Char(names[3 * m]) && p[1] == QLatin1Char(names[3 * m + 1])
            && p[2] == QLatin1Char(names[3 * m + 2]))
            return m + 1;
    }
    return 0;
}

// "[Www, ]d[d] Mon yyyy hh:mm:ss zone" with single spaces and a zone of
// +hhmm, -hhmm, GMT, UT, UTC, Z or a North American name, nothing after.
bool readCommonRfcDate(const QString &str, uint *result)
{
    const QChar *p = str.constData();
    const int n = str.size();
    int i = 0;
    if (n > 0 && p[0] >= QLatin1Char('A') && p[0] <= QLatin1Char('Z')) {
        i = 1;
        while (i < n && p[i] >= QLatin1Char('a') && p[i] <= QLatin1Char('z'))
            ++i;
        if (i == 1 || i >= n || p[i] != QLatin1Char(','))
            return false;
        ++i;
        if (i < n && p[i] == QLatin1Char(' '))
            ++i;
    }
    int day = 0;
    if (i >= n || !readDigits(p + i, 1, &day))
        return false;
    ++i;
    int secondDigit = 0;
    if (i < n && readDigits(p + i, 1, &secondDigit)) {
        day = day * 10 + secondDigit;
        ++i;
    }
    // " Mon yyyy hh:mm:ss " is 19 characters.
    if (n - i < 19 || p[i] != QLatin1Char(' ') || p[i + 4] != QLatin1Char(' ') || p[i + 9] != QLatin1Char(' ')
        || p[i + 12] != QLatin1Char(':') || p[i + 15] != QLatin1Char(':') || p[i + 18] != QLatin1Char(' '))
        return false;
    const int month = monthFromShortName(p + i + 1);
    int year = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (month == 0 || !readDigits(p + i + 5, 4, &year) || !readDigits(p + i + 10, 2, &hours)
        || !readDigits(p + i + 13, 2, &minutes) || !readDigits(p + i + 16, 2, &seconds))
        return false;
    i += 19;

    const QStringRef zone = str.midRef(i);
    int offset = 0;
    if (zone.size() == 5 && (zone.at(0) == QLatin1Char('+') || zone.at(0) == QLatin1Char('-'))) {
        int hh = 0;
        int mm = 0;
        if (!readDigits(zone.constData() + 1, 2, &hh) || !readDigits(zone.constData() + 3, 2, &mm))
            return false;
        offset = (hh * 60 + mm) * 60 * (zone.at(0) == QLatin1Char('+') ? 1 : -1);
    } else if (zone == QLatin1String("GMT") || zone == QLatin1String("UT") || zone == QLatin1String("UTC")
        || zone == QLatin1String("Z")) {
        offset = 0;
    } else {
        int hours = 0;
        if (!namedZoneHours(zone, &hours))
            return false;
        offset = hours * 3600;
    }
    return instant(year, month, day, hours, minutes, seconds, offset, result);
}

// "yyyy-MM-ddThh:mm:ss" followed by Z or by +hh:mm or -hh:mm, nothing after.
bool readCommonIsoDate(const QString &str, uint *result)
{
    const QChar *p = str.constData();
    const int n = str.size();
    if ((n != 20 && n != 25) || p[4] != QLatin1Char('-') || p[7] != QLatin1Char('-') || p[10] != QLatin1Char('T')
        || p[13] != QLatin1Char(':') || p[16] != QLatin1Char(':'))
        return false;
    int year = 0;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!readDigits(p, 4, &year) || !readDigits(p + 5, 2, &month) || !readDigits(p + 8, 2, &day)
        || !readDigits(p + 11, 2, &hours) || !readDigits(p + 14, 2, &minutes) || !readDigits(p + 17, 2, &seconds))
        return false;
    int offset = 0;
    if (n == 20) {
        if (p[19] != QLatin1Char('Z'))
            return false;
    } else {
        int hh = 0;
        int mm = 0;
        if ((p[19] != QLatin1Char('+') && p[19] != QLatin1Char('-')) || p[22] != QLatin1Char(':')
            || !readDigits(p + 20, 2, &hh) || !readDigits(p + 23, 2, &mm) || hh > 23 || mm > 59)
            return false;
        offset = (hh * 60 + mm) * 60 * (p[19] == QLatin1Char('+') ? 1 : -1);
    }
    return instant(year, month, day, hours, minutes, seconds, offset, result);
}

// Where the five parts of a URL reference lie; -1 marks an absent part.
// A scheme counts only when it is well formed, so "a b:c" is a path.
struct UrlRanges {
    int schemeEnd = -1;
    int authorityStart = -1;
    int pathStart = 0;
    int pathEnd = 0;
    int queryStart = -1;
    int fragmentStart = -1;
};

bool isAsciiAlpha(ushort c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

UrlRanges locateUrlParts(const QString &reference)
{
    const ushort *p = reference.utf16();
    const int n = reference.size();
    UrlRanges r;
    int i = 0;
    if (n > 0 && isAsciiAlpha(p[0])) {
        int j = 1;
        while (
            j < n && (isAsciiAlpha(p[j]) || (p[j] >= '0' && p[j] <= '9') || p[j] == '+' || p[j] == '-' || p[j] == '.'))
            ++j;
        if (j < n && p[j] == ':') {
            r.schemeEnd = j;
            i = j + 1;
        }
    }
    if (n - i >= 2 && p[i] == '/' && p[i + 1] == '/') {
        r.authorityStart = i + 2;
        i += 2;
        while (i < n && p[i] != '/' && p[i] != '?' && p[i] != '#')
            ++i;
    }
    r.pathStart = i;
    while (i < n && p[i] != '?' && p[i] != '#')
        ++i;
    r.pathEnd = i;
    if (i < n && p[i] == '?') {
        r.queryStart = ++i;
        while (i < n && p[i] != '#')
            ++i;
    }
    if (i < n)
        r.fragmentStart = i + 1;
    return r;
}

// Whether a segment of the path is "." or "..".
bool hasDotSegment(const ushort *p, int begin, int end)
{
    int segment = begin;
    for (int i = begin; i <= end; ++i) {
        if (i < end && p[i] != '/')
            continue;
        const int length = i - segment;
        if ((length == 1 && p[segment] == '.') || (length == 2 && p[segment] == '.' && p[segment + 1] == '.'))
            return true;
        segment = i + 1;
    }
    return false;
}

QString removeDotSegments(const QString &path)
{
    const ushort *p = path.utf16();
    const int n = path.size();
    if (!hasDotSegment(p, 0, n))
        return path;
    const auto startsWith = [&](int i, const char *s) {
        for (; *s; ++s, ++i) {
            if (i >= n || p[i] != ushort(*s))
                return false;
        }
        return true;
    };
    const auto restIs = [&](int i, const char *s) { return startsWith(i, s) && i + int(qstrlen(s)) == n; };
    QString out;
    out.reserve(n);
    const auto dropLastSegment = [&out]() { out.truncate(qMax(0, out.lastIndexOf(QLatin1Char('/')))); };
    int i = 0;
    while (i < n) {
        if (startsWith(i, "../")) {
            i += 3;
        } else if (startsWith(i, "./")) {
            i += 2;
        } else if (startsWith(i, "/./")) {
            i += 2;
        } else if (restIs(i, "/.")) {
            out += QLatin1Char('/');
            i = n;
        } else if (startsWith(i, "/../")) {
            i += 3;
            dropLastSegment();
        } else if (restIs(i, "/..")) {
            dropLastSegment();
            out += QLatin1Char('/');
            i = n;
        } else if (restIs(i, ".") || restIs(i, "..")) {
            i = n;
        } else {
            int j = p[i] == '/' ? i + 1 : i;
            while (j < n && p[j] != '/')
                ++j;
            out.append(path.constData() + i, j - i);
            i = j;
        }
    }
    return out;
}

bool hasUpperCase(const ushort *p, int end)
{
    for (int i = 0; i < end; ++i) {
        if (p[i] >= 'A' && p[i] <= 'Z')
            return true;
    }
    return false;
}

} // namespace

uint parseISODate(const QString &str)
{
    uint common = 0;
    if (readCommonIsoDate(str, &common))
        return common;
    const QDateTime dateTime = QDateTime::fromString(str, Qt::ISODate);
    // Qt turns a bare date (it knows one by its length of ten) into the start
    // of the local day, which is not midnight where the day begins with a
    // daylight-saving jump, so the noon rule would miss it.
    if (str.size() == 10 && dateTime.isValid())
        return noonUtc(dateTime.date());
    return toTimestamp(dateTime);
}

uint parseRFCDate(const QString &str)
{
    uint common = 0;
    if (readCommonRfcDate(str, &common))
        return common;
    return toTimestamp(QDateTime::fromString(rewriteRfcDate(str), Qt::RFC2822Date));
}

uint parseDate(const QString &str, DateFormat hint)
{
    if (str.isEmpty())
        return 0;
    if (hint == RFCDate) {
        const uint date = parseRFCDate(str);
        return date != 0 ? date : parseISODate(str);
    }
    const uint date = parseISODate(str);
    return date != 0 ? date : parseRFCDate(str);
}

QString dateTimeToString(uint date)
{
    if (date == 0)
        return QString();
    // Qt makes its Gregorian calendar on first use without a lock, and two
    // threads that come at once can get none and an empty text. Made here
    // once, under the guard of a static, and handed to every call.
    static const QCalendar gregorian;
    const QDateTime dateTime = QDateTime::fromMSecsSinceEpoch(qint64(date) * 1000, Qt::UTC);
    return QLocale::c().toString(dateTime, QStringLiteral("ddd MMM d HH:mm:ss yyyy"), gregorian);
}

QString resolveEntities(const QString &str)
{
    return resolveHtmlEntities(str);
}

QString escapeSpecialCharacters(const QString &str)
{
    // One pass instead of one replace() per character: no replacement
    // brings in a character that a later one would replace, so the result
    // is the same. Every title goes through here.
    const QChar *p = str.constData();
    const int n = str.size();
    int first = 0;
    while (first < n) {
        const ushort c = p[first].unicode();
        if (c == '&' || c == '"' || c == '<' || c == '>' || c == '\'')
            break;
        ++first;
    }
    if (first == n)
        return str.trimmed();
    // Room for a few references before the string has to grow.
    constexpr int referenceRoom = 16;
    QString result;
    result.reserve(n + referenceRoom);
    result.append(p, first);
    for (int i = first; i < n; ++i) {
        switch (p[i].unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '"':
            result += QLatin1String("&quot;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '\'':
            result += QLatin1String("&apos;");
            break;
        default:
            result += p[i];
        }
    }
    return result.trimmed();
}

QString convertNewlines(const QString &str)
{
    QString result = str;
    result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return result;
}

QString plainTextToHtml(const QString &str)
{
    QString result = str;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return result.trimmed();
}

QString htmlToPlainText(const QString &str)
{
    QString result = str;
    result.remove(anyTagPattern());
    return resolveHtmlEntities(result).trimmed();
}

bool stringContainsMarkup(const QString &str)
{
    if (str.contains(entityPattern()))
        return true;
    if (!str.contains(QLatin1Char('<')))
        return false;
    return str.contains(tagPattern());
}

bool isHtml(const QString &str)
{
    return stringContainsMarkup(str);
}

QString normalize(const QString &str)
{
    if (isHtml(str))
        return str.trimmed();
    return plainTextToHtml(str);
}

QString normalize(const QString &str, bool isCDATA, bool containsMarkup)
{
    if (containsMarkup)
        return str.trimmed();
    if (isCDATA)
        return convertNewlines(escapeSpecialCharacters(resolveHtmlEntities(str)));
    return escapeSpecialCharacters(str);
}

PersonPtr personFromString(const QString &str)
{
    QString s = str.trimmed();
    if (s.isEmpty())
        return PersonPtr(new PersonImpl());

    s = resolveHtmlEntities(s);

    QString email;
    AddressMatch match;
    if (findAddress(s, &match)) {
        email = s.mid(match.addressStart, match.addressLength);
        s.remove(s.mid(match.start, match.length), Qt::CaseSensitive);
    }
    // Most addresses hold none of these: one quick search for a character
    // each spares the slower removals.
    if (email.contains(QLatin1Char(':')))
        email.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    if (email.contains(QLatin1Char('(')))
        email.remove(QLatin1Char('('));
    if (email.contains(QLatin1Char(')')))
        email.remove(QLatin1Char(')'));

    QString name = s.simplified();
    if (name.startsWith(QLatin1Char('('))) {
        const QRegularExpressionMatch parenthesised = parenthesisedPattern().match(name);
        if (parenthesised.hasMatch())
            name = parenthesised.captured(1);
    }

    // An empty part is an absent one; a plain string names no URI.
    if (name.isEmpty())
        name = QString();
    if (email.isEmpty())
        email = QString();
    if (name.isNull() && email.isNull())
        return PersonPtr(new PersonImpl());
    return PersonPtr(new PersonImpl(name, QString(), email));
}

UrlParts UrlParts::split(const QString &reference)
{
    const UrlRanges r = locateUrlParts(reference);
    const int n = reference.size();
    UrlParts parts;
    parts.hasScheme = r.schemeEnd >= 0;
    if (parts.hasScheme)
        parts.scheme = reference.left(r.schemeEnd);
    parts.hasAuthority = r.authorityStart >= 0;
    if (parts.hasAuthority)
        parts.authority = reference.mid(r.authorityStart, r.pathStart - r.authorityStart);
    parts.path = reference.mid(r.pathStart, r.pathEnd - r.pathStart);
    parts.hasQuery = r.queryStart >= 0;
    if (parts.hasQuery)
        parts.query = reference.mid(r.queryStart, (r.fragmentStart >= 0 ? r.fragmentStart - 1 : n) - r.queryStart);
    parts.hasFragment = r.fragmentStart >= 0;
    if (parts.hasFragment)
        parts.fragment = reference.mid(r.fragmentStart);
    return parts;
}

QString UrlParts::toString() const
{
    QString text;
    text.reserve(scheme.size() + authority.size() + path.size() + query.size() + fragment.size() + 6);
    if (hasScheme)
        text += scheme + QLatin1Char(':');
    if (hasAuthority)
        text += QLatin1String("//") + authority;
    text += path;
    if (hasQuery)
        text += QLatin1Char('?') + query;
    if (hasFragment)
        text += QLatin1Char('#') + fragment;
    return text;
}

QString resolveUrl(const QString &base, const QString &reference)
{
    // Most references are absolute links already in normal form: they come
    // back as they are, without being taken apart.
    const UrlRanges ranges = locateUrlParts(reference);
    if (ranges.schemeEnd >= 0 && !hasUpperCase(reference.utf16(), ranges.schemeEnd)
        && !hasDotSegment(reference.utf16(), ranges.pathStart, ranges.pathEnd))
        return reference;
    if (ranges.schemeEnd < 0 && base.isEmpty())
        return reference;

    const UrlParts r = UrlParts::split(reference);
    UrlParts t;
    if (r.hasScheme) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        const UrlParts b = UrlParts::split(base);
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = removeDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            if (r.path.isEmpty()) {
                t.path = b.path;
                t.hasQuery = r.hasQuery || b.hasQuery;
                t.query = r.hasQuery ? r.query : b.query;
            } else {
                if (r.path.startsWith(QLatin1Char('/'))) {
                    t.path = removeDotSegments(r.path);
                } else if (b.hasAuthority && b.path.isEmpty()) {
                    t.path = removeDotSegments(QLatin1Char('/') + r.path);
                } else {
                    t.path = removeDotSegments(b.path.left(b.path.lastIndexOf(QLatin1Char('/')) + 1) + r.path);
                }
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.hasScheme = b.hasScheme;
        t.scheme = b.scheme;
    }
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    t.scheme = t.scheme.toLower();
    // Keep the result reading as it was built: a path must not start with
    // "//" without an authority, nor with a colon in its first segment
    // without a scheme (only a relative base makes either).
    if (!t.hasAuthority && t.path.startsWith(QLatin1String("//")))
        t.path.prepend(QLatin1String("/."));
    if (!t.hasScheme && !t.hasAuthority) {
        const int colon = t.path.indexOf(QLatin1Char(':'));
        if (colon >= 0 && !t.path.leftRef(colon).contains(QLatin1Char('/')))
            t.path.prepend(QLatin1String("./"));
    }
    return t.toString();
}

QString md5Hex(const QString &str)
{
    // A hasher per call gives the same digest as one shared hasher, without
    // the state that would tie callers to one thread.
    return QString::fromLatin1(QCryptographicHash::hash(str.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString hashItemId(const Item &item)
{
    return QStringLiteral("hash:%1").arg(md5Hex(item.title() + item.description() + item.link() + item.content()));
}

unsigned int djbHash(const QByteArray &data)
{
    if (data.isEmpty())
        return 0;
    unsigned int hash = 5381;
    for (const char byte : data) {
        const unsigned char value = static_cast<unsigned char>(byte);
        if (value == 0)
            break;
        hash = hash * 33 + value;
    }
    return hash;
}

} // namespace Rivora

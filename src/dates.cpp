#include "tools.h"

#include <QCalendar>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace Rivora {

namespace {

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

// The month a name in English, French, German, Spanish, Italian, Dutch or
// Portuguese stands for, folded to lower case without accents: a full name,
// or a start of one of three letters or more that only one month's names
// begin with ("jui" is June or July). 0 for anything else.
int monthFromLocalName(const QStringRef &word)
{
    static const struct {
        const char *name;
        int month;
    } names[] = {{"january", 1}, {"janvier", 1}, {"januar", 1}, {"enero", 1}, {"gennaio", 1}, {"januari", 1},
        {"janeiro", 1}, {"february", 2}, {"fevrier", 2}, {"februar", 2}, {"febrero", 2}, {"febbraio", 2},
        {"februari", 2}, {"fevereiro", 2}, {"march", 3}, {"mars", 3}, {"marz", 3}, {"marzo", 3}, {"maart", 3},
        {"mrt", 3}, {"marco", 3}, {"april", 4}, {"avril", 4}, {"abril", 4}, {"aprile", 4}, {"may", 5}, {"mai", 5},
        {"mayo", 5}, {"maggio", 5}, {"mei", 5}, {"maio", 5}, {"june", 6}, {"juin", 6}, {"juni", 6}, {"junio", 6},
        {"giugno", 6}, {"junho", 6}, {"july", 7}, {"juillet", 7}, {"juli", 7}, {"julio", 7}, {"luglio", 7},
        {"julho", 7}, {"august", 8}, {"aout", 8}, {"agosto", 8}, {"augustus", 8}, {"september", 9}, {"septembre", 9},
        {"septiembre", 9}, {"setiembre", 9}, {"settembre", 9}, {"setembro", 9}, {"october", 10}, {"octobre", 10},
        {"oktober", 10}, {"octubre", 10}, {"ottobre", 10}, {"outubro", 10}, {"november", 11}, {"novembre", 11},
        {"noviembre", 11}, {"novembro", 11}, {"december", 12}, {"decembre", 12}, {"dezember", 12}, {"diciembre", 12},
        {"dicembre", 12}, {"dezembro", 12}};
    // The longest name has ten letters; a longer word is none of them.
    if (word.size() < 3 || word.size() > 16)
        return 0;
    QString folded;
    for (const QChar c : word.toString().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c.toLower();
    }
    if (folded.size() < 3)
        return 0;
    int month = 0;
    for (const auto &entry : names) {
        const QLatin1String name(entry.name);
        if (folded == name)
            return entry.month;
        if (name.startsWith(folded)) {
            if (month != 0 && month != entry.month)
                return 0;
            month = entry.month;
        }
    }
    return month;
}

// "mer, 16 nov 2022 10:00:00 +0100" or "Di, 03. Mär. 2020" as
// "16 Nov 2022 10:00:00 +0100" and "03 Mar 2020": the weekday dropped, in
// whatever language, the month given its English name, the rest as it was.
// Null when the text has no such day and month.
QString withEnglishMonth(const QString &str)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[ \\t]*(?:\\p{L}+\\.?[ \\t]*,?[ \\t]*)?(\\d{1,2})\\.?[ \\t]+(\\p{L}+)\\.?,?(?=[ \\t]+\\d)"));
    const QRegularExpressionMatch match = pattern.match(str);
    if (!match.hasMatch())
        return QString();
    const int month = monthFromLocalName(match.capturedRef(2));
    if (month == 0)
        return QString();
    static const char names[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    return match.captured(1) + QLatin1Char(' ') + QLatin1String(names + 3 * (month - 1), 3)
        + str.midRef(match.capturedEnd(0));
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
    const uint date = toTimestamp(QDateTime::fromString(rewriteRfcDate(str), Qt::RFC2822Date));
    if (date != 0)
        return date;
    // Names in other languages, only once the English reading failed.
    const QString english = withEnglishMonth(str);
    if (english.isNull() || english == str)
        return 0;
    return toTimestamp(QDateTime::fromString(rewriteRfcDate(english), Qt::RFC2822Date));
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

} // namespace Rivora

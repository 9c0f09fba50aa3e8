#include "tools.h"
#include "tools_p.h"
#include "entities_p.h"
#include "personimpl.h"

#include <QCryptographicHash>
#include <QDateTime>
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
    static const QRegularExpression pattern(QStringLiteral(
        "^[ \\t]*(?:[A-Z][a-z]+,)?[ \\t]*\\d{1,2}[ \\t]+[A-Z][a-z]+[ \\t]+"
        "(\\d\\d\\d\\d|\\d\\d(?!\\d))"
        "(?:[ \\t]+\\d\\d:\\d\\d(?::\\d\\d)?)?[ \\t]*"
        "([A-Z]+)(?![A-Za-z0-9])"));
    return pattern;
}

const QRegularExpression &rfcDatePatternAsctime()
{
    // "ddd MMM dd[ hh:mm:ss] yyyy zone"
    static const QRegularExpression pattern(QStringLiteral(
        "^[ \\t]*[A-Z][a-z]+[ \\t]+[A-Z][a-z]+[ \\t]+\\d\\d"
        "(?:[ \\t]+\\d\\d:\\d\\d:\\d\\d)?[ \\t]+\\d\\d\\d\\d[ \\t]*"
        "([A-Z]+)(?![A-Za-z0-9])"));
    return pattern;
}

const QRegularExpression &rfcYearPattern()
{
    // The first shape without the zone, for a two-digit year with a numeric
    // offset or nothing after it.
    static const QRegularExpression pattern(QStringLiteral(
        "^[ \\t]*(?:[A-Z][a-z]+,)?[ \\t]*\\d{1,2}[ \\t]+[A-Z][a-z]+[ \\t]+"
        "(\\d\\d)(?!\\d)"));
    return pattern;
}

// The North American zone names; UT, GMT and Z are UTC already.
QString zoneOffset(const QStringRef &name)
{
    static const struct {
        const char *name;
        const char *offset;
    } zones[] = {
        {"EST", "-0500"}, {"EDT", "-0400"},
        {"CST", "-0600"}, {"CDT", "-0500"},
        {"MST", "-0700"}, {"MDT", "-0600"},
        {"PST", "-0800"}, {"PDT", "-0700"},
    };
    for (const auto &zone : zones) {
        if (name == QLatin1String(zone.name))
            return QLatin1String(zone.offset);
    }
    return QString();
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
        const QString offset = zoneOffset(match.capturedRef(zoneGroup));
        if (!offset.isNull())
            result.replace(match.capturedStart(zoneGroup), match.capturedLength(zoneGroup), offset);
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
    if (dateTime.date().isValid()
        && (time.isNull() || (dateTime.timeSpec() == Qt::LocalTime && time == QTime(0, 0)))) {
        return noonUtc(dateTime.date());
    }
    if (!dateTime.isValid())
        return 0;
    return secondsSinceEpoch(dateTime);
}

} // namespace

uint parseISODate(const QString &str)
{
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
    const QDateTime dateTime = QDateTime::fromMSecsSinceEpoch(qint64(date) * 1000, Qt::UTC);
    return QLocale::c().toString(dateTime, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

QString resolveEntities(const QString &str)
{
    return resolveHtmlEntities(str);
}

QString escapeSpecialCharacters(const QString &str)
{
    QString result = str;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    result.replace(QLatin1Char('\''), QLatin1String("&apos;"));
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
        return convertNewlines(escapeSpecialCharacters(resolveHtmlEntities(str))).trimmed();
    return escapeSpecialCharacters(str).trimmed();
}

PersonPtr personFromString(const QString &str)
{
    QString s = str.trimmed();
    if (s.isEmpty())
        return PersonPtr(new PersonImpl());

    s = resolveHtmlEntities(s);

    QString email;
    const QRegularExpressionMatch match = addressPattern().match(s);
    if (match.hasMatch()) {
        email = match.captured(1);
        s.remove(match.captured(0), Qt::CaseSensitive);
    }
    email.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    email.remove(QLatin1Char('('));
    email.remove(QLatin1Char(')'));

    QString name = s.simplified();
    const QRegularExpressionMatch parenthesised = parenthesisedPattern().match(name);
    if (parenthesised.hasMatch())
        name = parenthesised.captured(1);

    QString uri;
    if (name.isEmpty())
        name = QString();
    if (email.isEmpty())
        email = QString();

    if (name.isNull() && email.isNull() && uri.isNull())
        return PersonPtr(new PersonImpl());
    return PersonPtr(new PersonImpl(name, uri, email));
}

QString md5Hex(const QString &str)
{
    // A hasher per call gives the same digest as one shared hasher, without
    // the state that would tie callers to one thread.
    return QString::fromLatin1(QCryptographicHash::hash(str.toUtf8(), QCryptographicHash::Md5).toHex());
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

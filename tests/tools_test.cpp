/*
 * Checks the date, text, person, hash and URL helpers, mostly through tables that pair an input
 * with its exact result. For some helpers the test also works out the answer in a second, plainer
 * way (qtReading, the replacements made in turn, nameAndEmailByPattern) and demands that both
 * agree over many generated inputs. The date tests lean on process-wide state: ScopedTimeZone
 * changes TZ for the length of a scope, and one test swaps the default locale. Both have to be put
 * back, because the tests that follow run in the same process.
 */
#include "tools.h"
#include "tools_p.h"
#include "url_p.h"
#include "xml/entities_p.h"
#include "person.h"

#include "testsupport.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ctime>
#include <utility>

namespace {

using namespace Rivora;

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone
{
public:
    // The members read the old TZ in the initializer list, which runs before the body overwrites
    // it. The object must therefore be a named local that lives as long as the zone is needed.
    explicit ScopedTimeZone(const char *zone)
        : m_wasSet(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has worked out from TZ, so changing the variable is
        // followed by tzset() to make it read the new value.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one mean different things to the C library, so the flag, not
        // the saved text, decides whether to write the variable back or remove it.
        if (m_wasSet)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_wasSet;
    QByteArray m_previous;
};

// One date text and the seconds since 1970 it must give, as an unsigned 32-bit number. An expected
// 0 means the text is refused, which makes a refusal look the same as the epoch itself.
struct DateCase {
    const char *text;
    uint expected;
};

// 2003-06-10T04:00:00Z
const uint june10At4 = 1055217600;
// Offsets are taken off to reach UTC, so a zone west of Greenwich adds hours: 04:00 at -0500 is
// 09:00 UTC, june10At4 + 5 * hour. East of it, +0530 gives 1055217600 - 19800 = 1055197800.
const uint hour = 3600;

// The expected values are fixed instants, so a result that shifts with the process's own zone
// fails under at least one of the zones tried.
TEST(ToolsParseRFCDate, InstantsInAnyZone)
{
    // The year 50 row is 1950-06-10T04:00:00Z, which lies 617313600 seconds before 1970. As an
    // unsigned number that is 4294967296 - 617313600 = 3677653696.
    const DateCase cases[] = {
        {"Tue, 10 Jun 2003 04:00:00 GMT", june10At4},
        {"Tue, 10 Jun 2003 04:00:00 UT", june10At4},
        {"Tue, 10 Jun 2003 04:00:00 Z", june10At4},
        {"Tue, 10 Jun 2003 04:00:00 +0000", june10At4},
        {"Tue, 10 Jun 2003 04:00:00 -0500", june10At4 + 5 * hour},
        {"Tue, 10 Jun 2003 04:00:00 +0530", 1055197800},
        // Named North American zones are read as the offsets they stand for.
        {"Tue, 10 Jun 2003 04:00:00 EST", june10At4 + 5 * hour},
        {"Tue, 10 Jun 2003 04:00:00 EDT", june10At4 + 4 * hour},
        {"Tue, 10 Jun 2003 04:00:00 CST", june10At4 + 6 * hour},
        {"Tue, 10 Jun 2003 04:00:00 CDT", june10At4 + 5 * hour},
        {"Tue, 10 Jun 2003 04:00:00 MST", june10At4 + 7 * hour},
        {"Tue, 10 Jun 2003 04:00:00 MDT", june10At4 + 6 * hour},
        {"Tue, 10 Jun 2003 04:00:00 PST", june10At4 + 8 * hour},
        {"Tue, 10 Jun 2003 04:00:00 PDT", june10At4 + 7 * hour},
        {"10 Jun 2003 04:00 EST", june10At4 + 5 * hour},
        {"Tue Jun 10 04:00:00 2003 PST", june10At4 + 8 * hour},
        {"Tue Jun 10 04:00:00 2003", june10At4},
        // Names Qt does not know, and a zone glued to more letters, stay UTC
        // as Qt reads them.
        {"Tue, 10 Jun 2003 04:00:00 est", june10At4},
        {"Tue, 10 Jun 2003 04:00:00 ESTX", june10At4},
        // Two-digit years: 00-49 are 2000-2049, 50-99 are 1950-1999.
        {"10 Jun 03 04:00:00 GMT", june10At4},
        {"Sat, 01 Jan 00 00:00:00 GMT", 946684800},
        {"10 Jun 49 04:00:00 GMT", 2506910400u},
        {"10 Jun 99 04:00:00 GMT", 928987200},
        {"10 Jun 50 04:00:00 GMT", 3677653696u}, // before 1970: wraps
        {"Sun, 01 Jan 06 00:00:00 PST", 1136102400},
        {"Tue, 10 Jun 03 04:00:00 -0500", june10At4 + 5 * hour},
        {"Tue, 10 Jun 03 04:00:00", june10At4},
        // Qt reads a date-time without zone as UTC, midnight included.
        {"Tue, 10 Jun 2003 04:00:00", june10At4},
        {"Tue, 10 Jun 2003 00:00:00", june10At4 - 4 * hour},
        // Refused.
        {"10 Jun 103 04:00:00 GMT", 0},
        {"Tue, 10 Jun 2003", 0},
        {"10 Jun 03 EST", 0},
        {"2003-06-10T04:00:00Z", 0},
        {"", 0},
    };
    // One zone without an offset, one ahead of UTC by a half-hour offset and one behind it with
    // daylight saving. A local reading of 04:00 would be off by 5.5 hours in the second and by 4
    // hours in the third.
    for (const char *zone : {"UTC", "Asia/Kolkata", "America/New_York"}) {
        // Built inside the loop body, so TZ goes back to its former value before the next zone is
        // set.
        const ScopedTimeZone timeZone(zone);
        for (const DateCase &c : cases) {
            // A failed comparison prints only two numbers; the trace adds the zone and the text
            // that led to them.
            SCOPED_TRACE(std::string(zone) + " " + c.text);
            EXPECT_EQ(parseRFCDate(QString::fromLatin1(c.text)), c.expected);
        }
    }
}

// Qt's own reading of a date that carries its zone, as parseRFCDate and
// parseISODate take it.
uint qtReading(const QString &text, Qt::DateFormat format)
{
    const QDateTime dateTime = QDateTime::fromString(text, format);
    // The cast keeps the low 32 bits, so an instant before 1970 wraps: -1000 milliseconds become
    // -1 second and then 4294967295. Text that Qt refuses gives 0, the same answer the parsers
    // give for no date.
    return dateTime.isValid() ? static_cast<uint>(dateTime.toMSecsSinceEpoch() / 1000) : 0;
}

// The usual shapes are read without Qt's reader; the values must not change,
// invalid dates and times and near misses of the shapes included.
TEST(ToolsParseRFCDate, UsualShapesReadAsQtReadsThem)
{
    // An offset with a half hour makes an accidental local reading show up as a difference of
    // 19800 seconds.
    const ScopedTimeZone timeZone("Asia/Kolkata");
    // The lists mix good parts with bad ones: a weekday that doesn't fit the date, a missing or
    // misplaced space at the comma, a day of 0, 32 or three digits, an hour of 24, and a minute or
    // second of 60. What counts is agreement with the reference reading, whether that is an
    // instant or 0.
    const char *weekdays[] = {"", "Tue, ", "Sun, ", "Thu,", "Thursday, ", "tue, ", "Tue ,"};
    const char *days[] = {"1", "01", "10", "29", "30", "31", "0", "32", "123"};
    const char *months[] = {"Jan", "Feb", "Jun", "Dec", "Foo", "jun", "June"};
    const char *years[] = {"1969", "1970", "2000", "2003", "2024", "0000", "9999", "203"};
    const char *times[] = {"00:00:00", "04:00:00", "23:59:59", "24:00:00", "12:60:00", "12:00:60", "4:00:00", "04:00"};
    // The zone as written, and as Qt is handed it.
    const char *zones[][2] = {{"+0000", "+0000"}, {"-0000", "-0000"}, {"+0530", "+0530"}, {"-0500", "-0500"},
        {"+1400", "+1400"}, {"+9999", "+9999"}, {"GMT", "GMT"}, {"UT", "UT"}, {"UTC", "UTC"}, {"Z", "Z"},
        {"EST", "-0500"}, {"PDT", "-0700"}, {"+05:30", "+05:30"}, {"+0530 ", "+0530 "}};
    int index = 0;
    int compared = 0;
    for (const char *weekday : weekdays)
        for (const char *day : days)
            for (const char *month : months)
                for (const char *year : years)
                    for (const char *time : times)
                        for (const auto &zone : zones) {
                            // A fixed stride through the combinations keeps the run short.
                            if (index++ % 7 != 0)
                                continue;
                            // Holds everything up to the zone, so the text under test and the text
                            // handed to Qt share it and can differ in their zone part alone.
                            const QString head = QString::fromLatin1(weekday) + QLatin1String(day) + QLatin1Char(' ')
                                + QLatin1String(month) + QLatin1Char(' ') + QLatin1String(year) + QLatin1Char(' ')
                                + QLatin1String(time) + QLatin1Char(' ');
                            const QString text = head + QLatin1String(zone[0]);
                            SCOPED_TRACE(text.toStdString());
                            // A valid date at the epoch also gives 0 here and so goes through the
                            // second reading below. That does no harm, as the same instant read
                            // again is still 0.
                            uint expected = qtReading(head + QLatin1String(zone[1]), Qt::RFC2822Date);
                            // What Qt refuses is read again without the weekday
                            // and with the month's English abbreviation.
                            if (expected == 0) {
                                // "Jun", "jun" and "June" all begin with "Ju" and become "Jun";
                                // the other months pass unchanged, so "Foo" is refused again.
                                // "Thursday, 10 June 2003 04:00:00 +0000" is thus compared with
                                // "10 Jun 2003 04:00:00 +0000". Adding July to the list of months
                                // would need a finer test than these two letters.
                                const QString english = QLatin1String(day) + QLatin1Char(' ')
                                    + (QLatin1String(month).startsWith(QLatin1String("Ju"), Qt::CaseInsensitive)
                                            ? QStringLiteral("Jun")
                                            : QString::fromLatin1(month))
                                    + QLatin1Char(' ') + QLatin1String(year) + QLatin1Char(' ') + QLatin1String(time)
                                    + QLatin1Char(' ') + QLatin1String(zone[1]);
                                expected = qtReading(english, Qt::RFC2822Date);
                            }
                            EXPECT_EQ(parseRFCDate(text), expected);
                            ++compared;
                        }
    // Guards against an edit to the lists or the stride that leaves the loops nearly empty, since
    // an expectation that isn't reached can't fail. With the present lists 395136 combinations
    // shrink to 56448 comparisons.
    EXPECT_GT(compared, 10000);
}

// The first column is the text as a feed may write it, the second the English spelling that Qt can
// read, or an empty string where no date must come out. Some weekdays look like months: "mar" in
// "mar, 30 giu 2015" also begins names for March, yet the month must come from "giu". A weekday
// that doesn't fit is ignored, as in "Sun, 10 June 2003", which was a Tuesday.
TEST(ToolsParseRFCDate, NamesInOtherLanguages)
{
    const ScopedTimeZone timeZone("Asia/Kolkata");
    // Each reads as its English spelling; the zone and the rest as written.
    const char *const cases[][2] = {
        {"mer, 16 nov 2022 10:00:00 +0100", "16 Nov 2022 10:00:00 +0100"},
        {"mer., 16 nov. 2022 10:00:00 +0100", "16 Nov 2022 10:00:00 +0100"},
        {"Di, 03 Mär 2020 08:15:00 GMT", "03 Mar 2020 08:15:00 GMT"},
        {"Di, 03. März 2020 08:15:00 EST", "03 Mar 2020 08:15:00 -0500"},
        {"Dienstag, 3 Maerz 2020 08:15:00 +0000", ""},
        {"lun, 01 janv. 2024 00:00:00 +0000", "01 Jan 2024 00:00:00 +0000"},
        {"jeu., 1 févr. 2024 12:00:00 +0100", "1 Feb 2024 12:00:00 +0100"},
        {"Dimanche, 17 août 2025 12:00:00 +0200", "17 Aug 2025 12:00:00 +0200"},
        {"vie, 13 dic 2024 09:30:00 -0300", "13 Dec 2024 09:30:00 -0300"},
        {"miércoles, 5 septiembre 2018 10:00:00 +0000", "5 Sep 2018 10:00:00 +0000"},
        {"sab, 12 ago 2017 10:00:00 +0200", "12 Aug 2017 10:00:00 +0200"},
        {"gio, 1 gen 2015 10:00:00 +0100", "1 Jan 2015 10:00:00 +0100"},
        {"mar, 30 giu 2015 10:00:00 +0100", "30 Jun 2015 10:00:00 +0100"},
        {"ma, 14 mrt 2016 10:00:00 +0100", "14 Mar 2016 10:00:00 +0100"},
        {"zo, 8 mei 2016 10:00:00 +0200", "8 May 2016 10:00:00 +0200"},
        {"qua, 25 out 2023 10:00:00 -0300", "25 Oct 2023 10:00:00 -0300"},
        {"sex, 1 março 2019 10:00:00 -0300", "1 Mar 2019 10:00:00 -0300"},
        {"Sun, 10 June 2003 04:00:00 GMT", "10 Jun 2003 04:00:00 GMT"},
        {"do, 1 OKTOBER 2020 10:00:00 +0200", "1 Oct 2020 10:00:00 +0200"},
        {"Mi, 5 Dez 2018 10:00:00 +0100", "5 Dec 2018 10:00:00 +0100"},
        {"1 Sept 2021 10:00:00 +0000", "1 Sep 2021 10:00:00 +0000"},
        {"jue, 1 junio 03 10:00:00 +0000", "1 Jun 2003 10:00:00 +0000"},
        // Too short, or the start of two months' names: no date.
        {"1 ma 2020 10:00:00 +0000", ""},
        {"1 jui 2020 10:00:00 +0000", ""},
        {"1 Foo 2020 10:00:00 +0000", ""},
        {"mer, 31 févr 2022 10:00:00 +0100", ""},
        {"mer, 16 nov 2022 25:00:00 +0100", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c[0]);
        // The English column is plain ASCII and can be read as Latin-1; the first column holds
        // accented letters and needs fromUtf8 below.
        const uint expected = *c[1] ? qtReading(QString::fromLatin1(c[1]), Qt::RFC2822Date) : 0;
        if (*c[1]) {
            // Shows that Qt does read the English spelling. Without this check a typing error in
            // the second column would give 0, and a parser that refused the text would then pass.
            EXPECT_NE(expected, 0u);
        }
        EXPECT_EQ(parseRFCDate(QString::fromUtf8(c[0])), expected);
        // With no hint given, parseDate has to reach the same result, refusals included.
        EXPECT_EQ(parseDate(QString::fromUtf8(c[0])), expected);
    }
    // A fixed number that doesn't depend on Qt's reader: 10:00 at +0100 is 09:00 UTC on
    // 2022-11-16.
    EXPECT_EQ(parseRFCDate(QStringLiteral("mer, 16 nov 2022 10:00:00 +0100")), 1668589200u);
    // A date without time reads as its English spelling does.
    EXPECT_EQ(parseRFCDate(QStringLiteral("Di, 03 M\u00e4r 2020")), parseRFCDate(QStringLiteral("Tue, 03 Mar 2020")));
}

// Goes through the full product of the lists, 9 * 10 * 14 = 1260 texts, with no stride.
TEST(ToolsParseISODate, UsualShapesReadAsQtReadsThem)
{
    const ScopedTimeZone timeZone("Asia/Kolkata");
    // 2024 is a leap year and 2023 is not, so 29 February exists in one of these and not in the
    // other.
    const char *dates[] = {"2003-06-10", "1969-12-31", "2024-02-29", "2023-02-29", "0000-01-01", "9999-12-31",
        "2003-13-01", "2003-00-10", "2003-6-10"};
    const char *times[] = {"T04:00:00", "T00:00:00", "T23:59:59", "T24:00:00", "T12:60:00", "T12:00:60", "t04:00:00",
        " 04:00:00", "T04:00", "T04:00:00.5"};
    const char *zones[] = {"Z", "z", "+00:00", "-00:00", "+05:30", "-05:00", "+23:59", "-23:59", "+24:00", "+01:60",
        "+0530", "+05", "Z ", "Zx"};
    for (const char *date : dates)
        for (const char *time : times)
            for (const char *zone : zones) {
                const QString text = QLatin1String(date) + QLatin1String(time) + QLatin1String(zone);
                SCOPED_TRACE(text.toStdString());
                // Taken before the check on the time spec, because the number alone doesn't tell
                // whether Qt read the text as local time or with a zone.
                const uint qt = qtReading(text, Qt::ISODate);
                // Qt reads trailing junk after Z as local time, where the
                // noon rule for midnights applies; only zoned readings are
                // compared.
                if (QDateTime::fromString(text, Qt::ISODate).timeSpec() != Qt::LocalTime) {
                    EXPECT_EQ(parseISODate(text), qt);
                }
            }
}

TEST(ToolsParseISODate, InstantsInAnyZone)
{
    // june10At4 + 8 * hour is 12:00 UTC. A midnight with a Z is a stated instant and stays at
    // 00:00 UTC, june10At4 - 4 * hour. Fractions are cut, not rounded: .999 leaves the second as
    // it is. One second before the epoch is -1 and wraps to 4294967295. A date without dashes and
    // one in the RFC form give 0.
    const DateCase cases[] = {
        // A bare date and a zoneless midnight are noon UTC of that day.
        {"2003-06-10", june10At4 + 8 * hour},
        {"2003-06-10T00:00:00", june10At4 + 8 * hour},
        {"2003-06-10T00:00", june10At4 + 8 * hour},
        {"2003-06-10T00:00:00Z", june10At4 - 4 * hour},
        {"2003-06-10T04:00:00Z", june10At4},
        {"2003-06-10T04:00:00.999Z", june10At4},
        {"2003-06-10T04:00:00+05:30", 1055197800},
        {"1969-12-31T23:59:59Z", 4294967295u},
        {"2003-02-30", 0},
        {"20030610", 0},
        {"Tue, 10 Jun 2003 04:00:00 GMT", 0},
    };
    // The noon rows have to hold in these zones too, which shows that noon is meant in UTC and not
    // in local time.
    for (const char *zone : {"UTC", "Asia/Kolkata", "America/New_York"}) {
        const ScopedTimeZone timeZone(zone);
        for (const DateCase &c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.text);
            EXPECT_EQ(parseISODate(QString::fromLatin1(c.text)), c.expected);
        }
    }
}

TEST(ToolsParseISODate, ZonelessTimeIsLocal)
{
    // 04:00 in a zone 5:30 ahead is 22:30 UTC of the day before, 1055197800, the same instant the
    // text with +05:30 gives in the table above.
    const ScopedTimeZone timeZone("Asia/Kolkata");
    EXPECT_EQ(parseISODate(QStringLiteral("2003-06-10T04:00:00")), june10At4 - 5 * hour - 30 * 60);
}

// The zone has no local 00:00 on this day, so a reader that went by way of local midnight would
// meet a time that doesn't exist. The bare date and the midnight without a zone must still give
// noon UTC; with a Z the text is plain 00:00 UTC, twelve hours earlier.
TEST(ToolsParseISODate, DateWhoseLocalMidnightIsSkipped)
{
    // Sao Paulo went from 00:00 straight to 01:00 on 2018-11-04.
    const ScopedTimeZone timeZone("America/Sao_Paulo");
    const uint noon = 1541332800;
    EXPECT_EQ(parseISODate(QStringLiteral("2018-11-04")), noon);
    EXPECT_EQ(parseISODate(QStringLiteral("2018-11-04T00:00:00")), noon);
    EXPECT_EQ(parseISODate(QStringLiteral("2018-11-04T00:00:00Z")), noon - 12 * hour);
}

// The hint sets which reader goes first, not which formats are accepted: each text below is read
// under the hint for the other format as well. Only when both readers fail is the result 0.
TEST(ToolsParseDate, HintChoosesFirstReader)
{
    const QString iso = QStringLiteral("2003-06-10T04:00:00Z");
    const QString rfc = QStringLiteral("Tue, 10 Jun 2003 04:00:00 GMT");
    EXPECT_EQ(parseDate(QString(), RFCDate), 0u);
    EXPECT_EQ(parseDate(QStringLiteral(""), ISODate), 0u);
    EXPECT_EQ(parseDate(iso, RFCDate), june10At4);
    EXPECT_EQ(parseDate(rfc, ISODate), june10At4);
    EXPECT_EQ(parseDate(iso, ISODate), june10At4);
    // A hint value cast from a plain number must not stop the text from being read.
    EXPECT_EQ(parseDate(rfc, static_cast<DateFormat>(7)), june10At4);
    EXPECT_EQ(parseDate(rfc), june10At4);
    EXPECT_EQ(parseDate(QStringLiteral("yesterday"), RFCDate), 0u);
    EXPECT_EQ(parseDate(QStringLiteral("yesterday"), ISODate), 0u);
}

// The output must follow neither the process's zone nor its default locale, so both are set to
// something else first: local time would print 09:30 for june10At4, and German names would replace
// "Tue".
TEST(ToolsDateTimeToString, EnglishNamesInUtc)
{
    const ScopedTimeZone timeZone("Asia/Kolkata");
    // A default-constructed QLocale takes the current default, so it has to be made before
    // setDefault() replaces it. The expectations below don't leave the function when they fail, so
    // the line that restores the locale is reached; an ASSERT in between could skip it.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 0 stands for no date and gives no text, so 1 is the first instant that prints.
    EXPECT_STR(dateTimeToString(0), QString());
    EXPECT_EQ(dateTimeToString(1), QStringLiteral("Thu Jan 1 00:00:01 1970"));
    EXPECT_EQ(dateTimeToString(june10At4), QStringLiteral("Tue Jun 10 04:00:00 2003"));
    // The largest value the type holds. Treated as a signed 32-bit number it would be -1 and print
    // a day in 1969.
    EXPECT_EQ(dateTimeToString(4294967295u), QStringLiteral("Sun Feb 7 06:28:15 2106"));
    QLocale::setDefault(previous);
}

// The function pointer lets one table drive several helpers that take and return a string; the
// name identifies the row when it fails.
struct TextCase {
    QString (*function)(const QString &);
    const char *name;
    QString input;
    QString expected;
};

TEST(ToolsText, Replacements)
{
    // escapeSpecialCharacters doesn't look for entities already there, so "&amp;" turns into
    // "&amp;amp;". convertNewlines replaces only the \n and leaves a \r before it. plainTextToHtml
    // loses the leading spaces but ends in <br/>: the last newline must be converted before the
    // ends are trimmed, or it would be lost. It also leaves > and ' alone. resolveEntities keeps
    // the bare ampersand of "AT&T".
    const TextCase cases[] = {
        {escapeSpecialCharacters, "escape all five", QStringLiteral("&\"<>'"),
            QStringLiteral("&amp;&quot;&lt;&gt;&apos;")},
        {escapeSpecialCharacters, "escape escapes again", QStringLiteral(" a &amp; b\n"),
            QStringLiteral("a &amp;amp; b")},
        {escapeSpecialCharacters, "escape null", QString(), QString()},
        {convertNewlines, "newlines keep whitespace", QStringLiteral(" a\nb\r\n "), QStringLiteral(" a<br/>b\r<br/> ")},
        {plainTextToHtml, "plain text", QStringLiteral("  one\ntwo > 'x' & \"y\" <z>\n"),
            QStringLiteral("one<br/>two > 'x' &amp; &quot;y&quot; &lt;z><br/>")},
        {htmlToPlainText, "tags and entities", QStringLiteral(" <p>a&amp;b</p>\n"), QStringLiteral("a&b")},
        {htmlToPlainText, "tag spanning lines", QStringLiteral("<a\nhref=\"x\">link</a> &#x41;"),
            QStringLiteral("link A")},
        {resolveEntities, "resolve", QStringLiteral("&lt;b&gt; &quot;&apos;&#38;&#x26; AT&T"),
            QStringLiteral("<b> \"'&& AT&T")},
        {resolveEntities, "resolve null", QString(), QString()},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.function(c.input), c.expected);
    }
}

TEST(ToolsText, EscapeIsTheFiveReplacementsInTurn)
{
    // The ampersand has to go first: if "<" became "&lt;" earlier, the later step would turn it
    // into "&amp;lt;". The text is taken by value because replace() edits it in place. Trimming
    // comes last.
    auto sequential = [](QString text) {
        text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        text.replace(QLatin1Char('\''), QLatin1String("&apos;"));
        return text.trimmed();
    };
    // The samples cover a null, an empty and a blank string, doubled specials, no-break spaces at
    // both ends, which trimmed() counts as whitespace, and a character outside the 16-bit range
    // that takes two QChars and must not be split.
    const QString cases[] = {QString(), QStringLiteral(""), QStringLiteral("  "), QStringLiteral("plain caf\u00e9"),
        QStringLiteral(" \t<p class=\"x\">Tom's &amp; Jerry's</p>\n"), QStringLiteral("&&<<>>''\"\""),
        QStringLiteral("\u00a0a > b\u00a0"), QStringLiteral("\U0001F600 & \U0001F600")};
    for (const QString &text : cases) {
        SCOPED_TRACE(text.toStdString());
        const QString escaped = escapeSpecialCharacters(text);
        EXPECT_EQ(escaped, sequential(text));
        // QString's comparison treats a null string and an empty one as equal, so this difference
        // needs its own check.
        EXPECT_EQ(escaped.isNull(), sequential(text).isNull());
    }
}

// Either an entity or a tag is enough to count as markup; a lone "<" or an "&" followed by a space
// is not. Both functions have to give the same answer for each row.
TEST(ToolsText, MarkupDetection)
{
    const struct {
        const char *text;
        bool markup;
    } cases[] = {
        {"Fish &amp; chips", true},
        {"Fish &#38; chips", true},
        {"Fish &#x26; chips", true},
        {"a < b", false},
        {"a <b>bold</b>", true},
        {"line<br/>", true},
        {"<p\n>", false}, // the tag pattern stays on one line
        {"plain & simple; text", false},
        {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(isHtml(text), c.markup);
        EXPECT_EQ(stringContainsMarkup(text), c.markup);
    }
}

TEST(ToolsText, NormalizeGuessing)
{
    // No tag is ever closed here, so the text counts as plain: it is escaped, its newline becomes
    // <br/> and its ends are trimmed. The next text holds a real tag and is only trimmed, which
    // leaves its bare ampersand as it was.
    EXPECT_EQ(normalize(QStringLiteral(" a & b\n<c \t")), QStringLiteral("a &amp; b<br/>&lt;c"));
    EXPECT_EQ(normalize(QStringLiteral(" <b>a</b> & b\n")), QStringLiteral("<b>a</b> & b"));
}

TEST(ToolsText, NormalizeByFlags)
{
    // When the last flag is true the text is only trimmed, whatever the other flag says. When it
    // is false, the first flag decides: true keeps "&lt;" from being escaped twice and turns the
    // newline into <br/>, false escapes the ampersand to "&amp;lt;" and keeps the newline.
    const QString text = QStringLiteral(" 1 &lt; 2\n3 ");
    EXPECT_EQ(normalize(text, true, true), QStringLiteral("1 &lt; 2\n3"));
    EXPECT_EQ(normalize(text, false, true), QStringLiteral("1 &lt; 2\n3"));
    EXPECT_EQ(normalize(text, true, false), QStringLiteral("1 &lt; 2<br/>3"));
    EXPECT_EQ(normalize(text, false, false), QStringLiteral("1 &amp;lt; 2\n3"));
    EXPECT_EQ(
        normalize(QStringLiteral("\"a\" 'b' > c"), true, false), QStringLiteral("&quot;a&quot; &apos;b&apos; &gt; c"));
}

TEST(ToolsPersonFromString, Shapes)
{
    const struct {
        QString text;
        QString name;
        QString email;
    } cases[] = {
        {QStringLiteral("jane@example.org (Jane Doe)"), QStringLiteral("Jane Doe"), QStringLiteral("jane@example.org")},
        {QStringLiteral("Jane Doe <jane@example.org>"), QStringLiteral("Jane Doe"), QStringLiteral("jane@example.org")},
        {QStringLiteral("Jane Doe &lt;jane@example.org&gt;"), QStringLiteral("Jane Doe"),
            QStringLiteral("jane@example.org")},
        {QStringLiteral("mailto:jane@example.org"), QString(), QStringLiteral("jane@example.org")},
        {QStringLiteral("(jane@example.org)"), QString(), QStringLiteral("jane@example.org")},
        {QStringLiteral("  Jane   \t Doe "), QStringLiteral("Jane Doe"), QString()},
        {QStringLiteral("jane@example.org ( Jane  Doe )"), QStringLiteral(" Jane Doe "),
            QStringLiteral("jane@example.org")},
        {QStringLiteral("jane@x.org Jane jane@x.org"), QStringLiteral("Jane"), QStringLiteral("jane@x.org")},
        {QStringLiteral("(Jane) (Doe)"), QStringLiteral("(Jane) (Doe)"), QString()},
        {QStringLiteral(" (Jane Doe) "), QStringLiteral("Jane Doe"), QString()},
        {QStringLiteral("Jane &amp; John"), QStringLiteral("Jane & John"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const PersonPtr person = personFromString(c.text);
        // The lines below dereference the pointer, so a null one has to end the test here.
        ASSERT_TRUE(person);
        EXPECT_FALSE(person->isNull());
        EXPECT_EQ(person->name(), c.name);
        EXPECT_EQ(person->email(), c.email);
        EXPECT_STR(person->uri(), QString());
    }
}

// Input with nothing usable still yields an object, and that object reports itself as null.
// "&#32;" gets there because the entity resolves to a space, "()" because nothing is left once the
// parentheses are gone.
TEST(ToolsPersonFromString, NullPerson)
{
    for (const QString &text :
        {QString(), QStringLiteral(""), QStringLiteral(" \t\n "), QStringLiteral("&#32;"), QStringLiteral("()")}) {
        SCOPED_TRACE(text.toStdString());
        const PersonPtr person = personFromString(text);
        ASSERT_TRUE(person);
        EXPECT_TRUE(person->isNull());
        EXPECT_STR(person->name(), QString());
        EXPECT_STR(person->email(), QString());
        EXPECT_STR(person->uri(), QString());
    }
}

// The address in a byline as the pattern <?([^@\\s<]+@[^>\\s]+)>? gives it,
// with the rest of the name rules as personFromString applies them.
std::pair<QString, QString> nameAndEmailByPattern(const QString &text)
{
    QString s = resolveHtmlEntities(text.trimmed());
    QString email;
    // Static, so the expression is built once and not for each of the many thousand calls.
    static const QRegularExpression address(QStringLiteral("<?([^@\\s<]+@[^>\\s]+)>?"));
    const QRegularExpressionMatch match = address.match(s);
    if (match.hasMatch()) {
        email = match.captured(1);
        // Takes out the whole match with its brackets, wherever the same text occurs. In "<<a@b>>
        // a@b" the match is "<a@b>", so the name left over is "<> a@b": the second address has no
        // brackets and is a different text.
        s.remove(match.captured(0), Qt::CaseSensitive);
    }
    email.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    email.remove(QLatin1Char('('));
    email.remove(QLatin1Char(')'));
    QString name = s.simplified();
    // Anchored to the whole name, and [^)]* stops at the first closing parenthesis, so only a name
    // that is one single pair is unwrapped.
    static const QRegularExpression parenthesised(QRegularExpression::anchoredPattern(QStringLiteral("\\(([^)]*)\\)")));
    const QRegularExpressionMatch inner = parenthesised.match(name);
    if (inner.hasMatch())
        name = inner.captured(1);
    // Empty results are made null, which the isNull() comparisons in the test below rely on.
    return {name.isEmpty() ? QString() : name, email.isEmpty() ? QString() : email};
}

// Every short string over the characters that matter to the address, and a
// sample of longer ones, reads as the pattern reads it.
TEST(ToolsPersonFromString, AddressAsThePatternFindsIt)
{
    // The last three characters are whitespace to QString's trimming but not to \s without the
    // Unicode option, so a reader that uses one idea of whitespace for both steps would differ
    // from the pattern.
    const QString alphabet = QStringLiteral("a@<> \t\v():.") + QChar(0x00a0) + QChar(0x0085) + QChar(0x2003);
    const int size = alphabet.size();
    int compared = 0;
    for (int length = 1; length <= 6; ++length) {
        // Ends as 14 to the power of the length. The largest, 14^6 = 7529536, fits an int; a few
        // more characters or lengths would overflow it.
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= size;
        // Lengths up to 4 are tried in full, 41370 strings; the strides hold the longer ones to a
        // number that still runs quickly.
        const int stride = length <= 4 ? 1 : (length == 5 ? 7 : 101);
        for (int index = 0; index < combinations; index += stride) {
            QString text;
            // Reads the index as a number in base 14 with the lowest digit first. For length 3,
            // index 14 gives the digits 0, 1, 0 and so "a@a". The length has to be given
            // separately because "a" is digit 0: index 0 is "a", "aa" or "aaa".
            for (int i = 0, rest = index; i < length; ++i, rest /= size)
                text += alphabet.at(rest % size);
            const PersonPtr person = personFromString(text);
            const auto expected = nameAndEmailByPattern(text);
            // Stops at the first mismatch, so one broken rule doesn't print thousands of failures.
            ASSERT_EQ(person->name(), expected.first) << text.toStdString();
            ASSERT_EQ(person->email(), expected.second) << text.toStdString();
            ASSERT_EQ(person->name().isNull(), expected.first.isNull()) << text.toStdString();
            ASSERT_EQ(person->email().isNull(), expected.second.isNull()) << text.toStdString();
            ++compared;
        }
    }
    // Longer shapes the generated strings don't reach. In "a@b@c d@e" the part after the first @
    // may hold another one, so the address is "a@b@c" and the name "d@e". In "x<a@>b c@d" nothing
    // follows the first @ but a bracket, so the search moves on to "c@d".
    for (const QString &text : {QStringLiteral("Jane Doe (jane.doe@example.org)"),
             QStringLiteral("jane.doe@example.org (Jane Doe)"), QStringLiteral("Jane <jane@x.org> and <joe@y.org>"),
             QStringLiteral("a@b@c d@e"), QStringLiteral("@@x@y"), QStringLiteral("<<a@b>> a@b"),
             QStringLiteral("x<a@>b c@d"), QStringLiteral("Jos\u00e9 \U0001F600 <jose@example.org>"),
             QStringLiteral("lone ") + QChar(0xd800) + QStringLiteral(" a@b.org")}) {
        const PersonPtr person = personFromString(text);
        const auto expected = nameAndEmailByPattern(text);
        EXPECT_STR(person->name(), expected.first);
        EXPECT_STR(person->email(), expected.second);
        ++compared;
    }
    EXPECT_GT(compared, 50000);
}

TEST(ToolsMd5Hex, KnownDigests)
{
    EXPECT_STR(md5Hex(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A character outside ASCII pins down which bytes the text is turned into before hashing.
    EXPECT_EQ(md5Hex(QStringLiteral("\u00e9")), QStringLiteral("66ddcd97cfdeabb2f6fb8a999b4bc76f"));
    // No state carries over from one call to the next.
    EXPECT_EQ(md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
}

// The hash starts at 5381 and for each byte multiplies by 33 and adds the byte: "abc" goes 177670,
// 5863208, 193485963. A zero byte ends the input, so "\0abc" leaves the start value and "abc\0def"
// equals "abc". Empty input is a case of its own and gives 0, not 5381. The explicit lengths are
// needed to get the zero bytes into the arrays.
TEST(ToolsDjbHash, KnownValues)
{
    EXPECT_EQ(djbHash(QByteArray("abc")), 193485963u);
    EXPECT_EQ(djbHash(QByteArray()), 0u);
    EXPECT_EQ(djbHash(QByteArray("\0abc", 4)), 5381u);
    EXPECT_EQ(djbHash(QByteArray("abc\0def", 7)), 193485963u);
    // High bytes count as unsigned and the sum wraps.
    EXPECT_EQ(djbHash(QByteArray("\xff")), 5381u * 33 + 255);
    EXPECT_EQ(djbHash(QByteArray("The quick brown fox jumps over the lazy dog")), 885799134u);
}

} // namespace

// The reference resolution examples of the generic URI syntax, then what
// this library adds: the scheme in lower case, everything else as written,
// and a relative reference without a base left alone.
TEST(ToolsResolveUrl, ReferenceResolution)
{
    // Some rows mark limits of the rules. "http:g" has a scheme and is not joined to the base.
    // "%2E%2E" is an escape kept as written, not a step up. "a b:c" is a path, as a scheme can't
    // hold a space. "..//x" against "a:/b/" leaves the path "//x", which would read as a host, so
    // "/." goes in front. "./a:b" keeps its dot, without which "a" would read as a scheme.
    const struct {
        const char *base;
        const char *reference;
        const char *expected;
    } cases[] = {
        {"http://a/b/c/d;p?q", "g:h", "g:h"},
        {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
        {"http://a/b/c/d;p?q", "/g", "http://a/g"},
        {"http://a/b/c/d;p?q", "//g", "http://g"},
        {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
        {"http://a/b/c/d;p?q", "g?y", "http://a/b/c/g?y"},
        {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
        {"http://a/b/c/d;p?q", "g?y#s", "http://a/b/c/g?y#s"},
        {"http://a/b/c/d;p?q", ";x", "http://a/b/c/;x"},
        {"http://a/b/c/d;p?q", "g;x?y#s", "http://a/b/c/g;x?y#s"},
        {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
        {"http://a/b/c/d;p?q", ".", "http://a/b/c/"},
        {"http://a/b/c/d;p?q", "./", "http://a/b/c/"},
        {"http://a/b/c/d;p?q", "..", "http://a/b/"},
        {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
        {"http://a/b/c/d;p?q", "../..", "http://a/"},
        {"http://a/b/c/d;p?q", "../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "/./g", "http://a/g"},
        {"http://a/b/c/d;p?q", "/../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "g.", "http://a/b/c/g."},
        {"http://a/b/c/d;p?q", ".g", "http://a/b/c/.g"},
        {"http://a/b/c/d;p?q", "..g", "http://a/b/c/..g"},
        {"http://a/b/c/d;p?q", "./../g", "http://a/b/g"},
        {"http://a/b/c/d;p?q", "./g/.", "http://a/b/c/g/"},
        {"http://a/b/c/d;p?q", "g/../h", "http://a/b/c/h"},
        {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
        {"http://a/b/c/d;p?q", "g?y/../x", "http://a/b/c/g?y/../x"},
        {"http://a/b/c/d;p?q", "g#s/../x", "http://a/b/c/g#s/../x"},
        {"http://a/b/c/d;p?q", "http:g", "http:g"},
        {"http://a", "g", "http://a/g"},
        {"http://a/b/c/d;p?q", "HTTP://Example.ORG/a/../%7e%2f", "http://Example.ORG/%7e%2f"},
        {"http://a/b", "http://x/a%2F..%2Fb/%2E%2E/c", "http://x/a%2F..%2Fb/%2E%2E/c"},
        {"http://a/b", "a b:c", "http://a/a b:c"},
        {"", "a/../b?%20", "a/../b?%20"},
        {"", "http://x/a/../b", "http://x/b"},
        {"sub/", "x", "sub/x"},
        {"mailto:a@example.org", "b", "mailto:b"},
        {"a:/b/", "..//x", "a:/.//x"},
        {"sub", "./a:b", "./a:b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + c.reference);
        EXPECT_STR(
            resolveUrl(QString::fromUtf8(c.base), QString::fromUtf8(c.reference)), QString::fromUtf8(c.expected));
    }
}

// Real-world feeds and broken ones, when the shared corpus is there: every
// file parses without a crash or sanitizer report, and every accessor and
// both dumps can be read.
#include "readall.h"
#include "testsupport.h"

#include "documentsource.h"
#include "feed.h"
#include "item.h"
#include "parsercollection.h"
#include "sanitizer.h"
#include "sanitizer_p.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

using namespace Rivora;

namespace {

// RIVORA_CORPUS_DIR must be a string literal given by the build, since QStringLiteral works on
// literals only. Code that builds a path from the result adds its own slash.
QString corpusDir()
{
    return QStringLiteral(RIVORA_CORPUS_DIR);
}

std::string skipReason()
{
    return "no corpus at " + corpusDir().toStdString()
        + " (configure with -DRIVORA_CORPUS_DIR=<folder holding real/, broken/ and MANIFEST.tsv>)";
}

// File (relative to the corpus folder) -> format column of the manifest.
QHash<QString, QString> manifest()
{
    QHash<QString, QString> formats;
    QFile file(corpusDir() + QStringLiteral("/MANIFEST.tsv"));
    // An unreadable manifest gives an empty table; RealFilesGiveTheirFeeds then stops at its first
    // file with "not in the manifest".
    if (!file.open(QIODevice::ReadOnly))
        return formats;
    while (!file.atEnd()) {
        const QStringList columns = QString::fromUtf8(file.readLine()).split(QLatin1Char('\t'));
        // Lines without a tab are passed over, and a name listed twice keeps its last format.
        // readLine() leaves the line break on the last column, so a two-column line stores it with
        // the format; contains() and startsWith() are not disturbed by that.
        if (columns.size() > 1)
            formats.insert(columns.at(0), columns.at(1));
    }
    return formats;
}

// All that one parse gives, taken together so that a later parse cannot change the error being
// checked.
struct Outcome {
    FeedPtr feed;
    ErrorCode error;
    // Every text the feed gives, both dumps included.
    QString texts;
    QVector<DocumentSource::Repair> repairs;
};

Outcome parseFile(const QString &path, bool recovery = false, const QByteArray &charsetHint = QByteArray())
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    TestSupport::LogCapture log;
    DocumentSource source(file.readAll(), QStringLiteral("http://example.org/feed"));
    source.setRecovery(recovery);
    source.setCharsetHint(charsetHint);
    const FeedPtr feed = parse(source);
    return {feed, parserCollection()->lastError(), TestSupport::readEverything(feed), source.repairs()};
}

// Real feeds that legitimately give no feed, or one without items.
struct Exception {
    const char *file;
    ErrorCode error;
    const char *reason;
};
const Exception realExceptions[] = {
    {"real/rss090-mozilla-1.xml", InvalidDocument,
        "RSS 0.90 in the channel.netscape.com variant of its namespace; only the my.netscape.com one is RSS 0.90"},
    {"real/rss20-oren-ru-cp1251-1.xml", Success,
        "no items: every element is in the default namespace http://backend.userland.com/rss2, and RSS 2.0 names are "
        "read in no namespace"},
};

// Gives a pointer into the static table, or null for a file the general rules cover. The name must
// carry its folder, as the table entries do.
const Exception *exceptionFor(const QString &name)
{
    for (const Exception &exception : realExceptions) {
        if (name == QLatin1String(exception.file))
            return &exception;
    }
    return nullptr;
}

// Names keep the folder in front, so "real" and "a.xml" give "real/a.xml", the form used by the
// manifest lookup and the exception table. Subfolders are not entered, and a missing folder gives
// an empty list.
QStringList files(const QString &folder)
{
    const QDir dir(corpusDir() + QLatin1Char('/') + folder);
    QStringList names;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        names << folder + QLatin1Char('/') + name;
    return names;
}

} // namespace

TEST(Corpus, RealFilesGiveTheirFeeds)
{
    if (!QDir(corpusDir() + QStringLiteral("/real")).exists())
        GTEST_SKIP() << skipReason();
    const QHash<QString, QString> formats = manifest();
    const QStringList names = files(QStringLiteral("real"));
    // Without this an empty folder would pass with nothing checked.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString format = formats.value(name);
        ASSERT_FALSE(format.isEmpty()) << "not in the manifest";
        const Outcome outcome = parseFile(corpusDir() + QLatin1Char('/') + name);
        // The order of the branches matters. A listed exception wins over its manifest format, and
        // the note "HTML, not XML" is looked for before the plain "html" prefix: a format carrying
        // both is expected to fail as MalformedXml, not as NoParserAccepted.
        if (const Exception *exception = exceptionFor(name)) {
            SCOPED_TRACE(exception->reason);
            EXPECT_EQ(outcome.error, exception->error);
            EXPECT_TRUE(!outcome.feed || outcome.feed->items().isEmpty());
        } else if (format.contains(QStringLiteral("HTML, not XML"))) {
            EXPECT_EQ(outcome.error, MalformedXml);
            EXPECT_FALSE(outcome.feed);
        } else if (format.startsWith(QStringLiteral("html"))) {
            EXPECT_EQ(outcome.error, NoParserAccepted);
            EXPECT_FALSE(outcome.feed);
        } else {
            EXPECT_EQ(outcome.error, Success);
            EXPECT_TRUE(outcome.feed);
            if (outcome.feed) {
                EXPECT_FALSE(outcome.feed->items().isEmpty());
            }
        }
    }
}

// The sanitiser on real feed HTML: what it writes parses again to nothing it
// refuses.
TEST(Corpus, SanitizedHtmlFieldsAreSafe)
{
    if (!QDir(corpusDir() + QStringLiteral("/real")).exists())
        GTEST_SKIP() << skipReason();
    int fields = 0;
    for (const QString &name : files(QStringLiteral("real"))) {
        SCOPED_TRACE(name.toStdString());
        const FeedPtr feed = parseFile(corpusDir() + QLatin1Char('/') + name).feed;
        if (!feed)
            continue;
        QStringList html{feed->title(), feed->description(), feed->copyright()};
        for (const ItemPtr &item : feed->items())
            html << item->title() << item->description() << item->content();
        for (const QString &field : qAsConst(html)) {
            const QString output = sanitizeHtml(field, QStringLiteral("http://example.org/feed"));
            EXPECT_STR(sanitizedHtmlViolation(output), QString()) << output.toStdString();
            ++fields;
        }
    }
    // A floor on the work done: if the feeds failed to parse, the loop would skip them and the
    // test would pass unnoticed. Empty fields are counted too.
    EXPECT_GT(fields, 1000);
}

TEST(Corpus, BrokenFilesEndCleanly)
{
    if (!QDir(corpusDir() + QStringLiteral("/broken")).exists())
        GTEST_SKIP() << skipReason();
    const QStringList names = files(QStringLiteral("broken"));
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const Outcome outcome = parseFile(corpusDir() + QLatin1Char('/') + name);
        // Qt is more lenient than the manifest's checker, and undeclared
        // entities are repaired, so some of these still give a feed.
        if (outcome.feed)
            EXPECT_EQ(outcome.error, Success);
        else
            EXPECT_EQ(outcome.error, MalformedXml);
    }
}

// Well-formed files whose bytes are UTF-8 though they declare ISO-8859-1 or
// windows-1252; recovery reads them as UTF-8.
const char *const misdeclaredUtf8[] = {"real/rss10-laut-de-1.xml"};

// A well-formed document in its declared encoding reads exactly the same
// with recovery on.
TEST(Corpus, RecoveryLeavesWellFormedFilesAsTheyAre)
{
    if (!QDir(corpusDir() + QStringLiteral("/real")).exists())
        GTEST_SKIP() << "no corpus at " << corpusDir().toStdString();
    int compared = 0;
    for (const QString &name : files(QStringLiteral("real"))) {
        SCOPED_TRACE(name.toStdString());
        const QString path = corpusDir() + QLatin1Char('/') + name;
        const bool misdeclared = std::find(std::begin(misdeclaredUtf8), std::end(misdeclaredUtf8), name.toStdString())
            != std::end(misdeclaredUtf8);
        const Outcome strict = parseFile(path, false, misdeclared ? "UTF-8" : QByteArray());
        if (strict.error != Success)
            continue;
        const Outcome recovered = parseFile(path, true);
        EXPECT_EQ(recovered.error, Success);
        if (misdeclared) {
            ASSERT_EQ(recovered.repairs.size(), 1);
            EXPECT_EQ(recovered.repairs.at(0).kind, DocumentSource::MisdeclaredUtf8);
        } else {
            EXPECT_TRUE(recovered.repairs.isEmpty());
        }
        EXPECT_EQ(recovered.texts, strict.texts);
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

// Every broken file of the corpus is one an ordinary reader makes sense of.
TEST(Corpus, BrokenFilesRecover)
{
    if (!QDir(corpusDir() + QStringLiteral("/broken")).exists())
        GTEST_SKIP() << "no corpus at " << corpusDir().toStdString();
    for (const QString &name : files(QStringLiteral("broken"))) {
        SCOPED_TRACE(name.toStdString());
        // With recovery on, Success is the only accepted end, where BrokenFilesEndCleanly also
        // takes MalformedXml for the same files.
        const Outcome outcome = parseFile(corpusDir() + QLatin1Char('/') + name, true);
        EXPECT_EQ(outcome.error, Success);
        ASSERT_TRUE(outcome.feed);
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so one in the texts
        // would point to characters lost on the way.
        EXPECT_FALSE(outcome.texts.contains(QChar(0xFFFD)));
        // The one cut off before its first item.
        if (!name.contains(QStringLiteral("truncated"))) {
            EXPECT_FALSE(outcome.feed->items().isEmpty());
        }
    }
}

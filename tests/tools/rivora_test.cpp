// Runs the built rivora tool as a user would: on files, standard input, and
// over HTTP from a server this test starts on the loopback address.
#include "documentsource.h"
#include "feed.h"
#include "parsercollection.h"
#include "specificdocument.h"
#include "tools.h"
#include "testsupport.h"
#include "httptestsupport.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace Rivora;
using Rivora::TestSupport::runTool;
using Rivora::TestSupport::TestServer;
using Rivora::TestSupport::ToolRun;

namespace {

// Base of the tests that run the built tool as a child process and compare its exit status,
// standard output and standard error with expected text. The tests on this class work with files
// and standard input; RivoraToolHttp derives from it and adds a server with prepared routes. The
// check for a built tool sits in SetUp, so a build without the tool reports skipped tests instead
// of a failed launch in each one.
class RivoraTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RIVORA_TOOL_PATH comes from the build as a string and is empty when no tool was built. A
        // skip in SetUp keeps gtest from running the test body, so no test starts an empty path.
        if (QByteArray(RIVORA_TOOL_PATH).isEmpty())
            GTEST_SKIP() << "the tool is not built";
    }
};

// Takes a name inside tools/fixtures only. Cases that also use the jsonfeed or rss2 fixtures call
// TestSupport::fixturePath themselves with a path that starts one level higher.
QString fixture(const char *name)
{
    return TestSupport::fixturePath(QStringLiteral("tools/fixtures/") + QLatin1String(name));
}

QString samplePath()
{
    // The macro must expand to a string literal, because the file name is joined to it by the
    // compiler, not at run time.
    return QStringLiteral(RIVORA_SAMPLES_DIR "/sample-feed.xml");
}

// Returns the file's bytes as they are, for feeding to the tool, the server or the parser.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has to
    // return one. A file that does not open marks the test as failed and the caller goes on with
    // empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The exact default output for the sample feed, final newline included: four header lines, a blank
// line, the item count, then date, title and link of each item with two spaces between. Many tests
// below compare with it, over files, standard input and HTTP, so a change to the sample feed or to
// the summary layout has to be made here as well.
const char *const sampleSummary = R"(Format: rss2
Title: Rivora Sample News
Link: https://example.org/
Description: A small feed bundled with Rivora to show what it reads.

Items: 3
2026-12-22T09:30:00Z  Rivora reads RSS, RDF and Atom  https://example.org/news/formats
2026-12-21T17:00:00Z  Podcasts welcome  https://example.org/news/podcasts
2026-12-20T13:00:00Z  Dates in any zone  https://example.org/news/dates
)";

// Both ways in must give the same bytes, which also shows that the summary does not mention where
// the feed came from.
TEST_F(RivoraTool, SummaryOfTheBundledSampleFromFileAndStandardInput)
{
    const ToolRun fromFile = runTool({samplePath()});
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(fromFile.out, QString::fromUtf8(sampleSummary));
    EXPECT_EQ(fromFile.err, QStringLiteral(""));

    // "-" as the source makes the tool read standard input; the second argument of runTool is what
    // it finds there.
    const ToolRun fromStdin = runTool({QStringLiteral("-")}, readFile(samplePath()));
    EXPECT_EQ(fromStdin.exitCode, 0);
    EXPECT_EQ(fromStdin.out, QString::fromUtf8(sampleSummary));
    EXPECT_EQ(fromStdin.err, QStringLiteral(""));
}

// One input file with the JSON expected for it. The text is parsed before it is compared, so its
// line breaks and key order are free, while the order inside arrays counts.
struct JsonCase {
    const char *fixture; // under tests/
    const char *json;
};

// The whole model, field by field: a JSON null for a null string, "" for an
// empty one, dates in UTC or null, comment counts as numbers, "podcast" and
// "episode" null without their elements, "media" empty.
const JsonCase jsonCases[] = {
    {"tools/fixtures/rss2_empty_and_missing.xml",
        R"({"authors": [], "categories": [], "copyright": null, "description": "",
      "format": "rss2", "icon": null,
      "image": {"description": null, "height": 31, "link": "http://example.org/", "title": "Logo",
                "url": "http://example.org/logo.png", "width": 88},
      "items": [{"authors": [], "categories": [], "commentPostUri": null, "episode": null, "image": null, "media": [], "commentsCount": 7, "commentsFeed": null,
                 "commentsLink": "http://example.org/1#comments", "content": null, "datePublished": null,
                 "dateUpdated": null, "description": null,
                 "enclosures": [{"duration": 0, "length": 12345, "title": null, "type": "audio/ogg",
                                 "url": "http://example.org/1.ogg"}],
                 "id": "one", "language": null, "link": "http://example.org/1", "title": ""}],
      "language": "de", "link": "http://example.org/", "podcast": null, "title": "Empty &amp; missing"})"},
    {"tools/fixtures/atom_entry_dates.xml",
        R"({"authors": [{"email": "ann@example.org", "name": "Ann Author", "uri": null}],
      "categories": [], "copyright": null, "description": null, "format": "atom", "icon": null, "image": null,
      "items": [{"authors": [{"email": "ann@example.org", "name": "Ann Author", "uri": null}],
                 "categories": [{"label": "News", "scheme": "http://example.org/cats", "term": "news"}],
                 "commentPostUri": null, "episode": null, "image": null, "media": [], "commentsCount": -1, "commentsFeed": null, "commentsLink": null,
                 "content": "<p>Body</p>", "datePublished": "2026-12-02T11:30:00Z",
                 "dateUpdated": "2026-12-02T11:30:00Z", "description": null, "enclosures": [],
                 "id": "urn:example:1", "language": null, "link": "http://example.org/atom/1",
                 "title": "First entry"}],
      "language": null, "link": "http://example.org/atom/", "podcast": null, "title": "Atom sample"})"},
    {"tools/fixtures/rdf_two_items.xml",
        R"({"authors": [], "categories": [], "copyright": null, "description": "Two items",
      "format": "rdf", "icon": null, "image": null,
      "items": [{"authors": [], "categories": [], "commentPostUri": null, "episode": null, "image": null, "media": [], "commentsCount": -1, "commentsFeed": null,
                 "commentsLink": null, "content": null, "datePublished": "2026-11-30T08:00:00Z",
                 "dateUpdated": "2026-11-30T08:00:00Z", "description": null, "enclosures": [],
                 "id": "http://example.org/rdf/1", "language": null, "link": "http://example.org/rdf/1",
                 "title": "One"},
                {"authors": [], "categories": [], "commentPostUri": null, "episode": null, "image": null, "media": [], "commentsCount": -1, "commentsFeed": null,
                 "commentsLink": null, "content": null, "datePublished": null, "dateUpdated": null,
                 "description": null, "enclosures": [], "id": "http://example.org/rdf/2", "language": null,
                 "link": "http://example.org/rdf/2", "title": "Two"}],
      "language": null, "link": "http://example.org/rdf", "podcast": null, "title": "RDF sample"})"},
    {"jsonfeed/fixtures/full_1_1.json", R"({"authors": [{"email": null, "name": "Ann Writer",
      "uri": "https://example.org/ann"}, {"email": null, "name": "Bo Editor", "uri": null}], "categories": [],
      "copyright": null, "description": "Short notes &lt;and&gt; longer links", "format": "jsonfeed",
      "icon": {"description": null, "height": 0, "link": null, "title": null,
               "url": "https://example.org/favicon-64.png", "width": 0},
      "image": {"description": null, "height": 0, "link": null, "title": null,
                "url": "https://example.org/icon-512.png", "width": 0},
      "items": [{"authors": [{"email": null, "name": "Cy Guest", "uri": "mailto:cy@example.org"}],
                 "categories": [{"label": null, "scheme": null, "term": "greetings"},
                                {"label": null, "scheme": null, "term": "misc"}],
                 "commentPostUri": null, "episode": null, "media": [],
                 "image": {"description": null, "height": 0, "link": null, "title": null,
                           "url": "https://example.org/first.jpg", "width": 0},
                 "commentsCount": -1, "commentsFeed": null, "commentsLink": null,
                 "content": "<p>Hello, <b>world</b></p>", "datePublished": "2026-12-01T09:15:30Z",
                 "dateUpdated": "2026-12-02T08:00:00Z", "description": "A greeting",
                 "enclosures": [{"duration": 3725, "length": 4200000, "title": "Read aloud", "type": "audio/mpeg",
                                 "url": "https://example.org/first.mp3"},
                                {"duration": 0, "length": 0, "title": null, "type": "application/pdf",
                                 "url": "https://example.org/first.pdf"}],
                 "id": "https://example.org/2026/first", "language": "fr", "link": "https://example.org/2026/first",
                 "title": "First &quot;note&quot;"},
                {"authors": [{"email": null, "name": "Ann Writer", "uri": "https://example.org/ann"},
                             {"email": null, "name": "Bo Editor", "uri": null}],
                 "categories": [], "commentPostUri": null, "episode": null, "image": null, "media": [], "commentsCount": -1, "commentsFeed": null,
                 "commentsLink": null, "content": "<p>Second</p>", "datePublished": null, "dateUpdated": null,
                 "description": null, "enclosures": [], "id": "2", "language": null,
                 "link": "https://example.org/2026/second", "title": null}],
      "language": "en-GB", "link": "https://example.org/", "podcast": null, "title": "Notes &amp; Links"})"},
    // Every podcast, episode and media field, relative URLs joined to the channel link.
    {"rss2/fixtures/podcast_every_element.xml",
        R"({"authors": [], "categories": [], "copyright": null, "description": "Two seasons about the sea.",
      "format": "rss2", "icon": null, "image": null, "items": [{"authors": [], "categories": [],
      "commentPostUri": null, "commentsCount": -1, "commentsFeed": null, "commentsLink": null, "content": null,
      "datePublished": null, "dateUpdated": null, "description": null, "enclosures": [{"duration": 90,
      "length": 1200, "title": null, "type": "audio/mpeg", "url": "https://tidal.example.com/trailer.mp3"}],
      "episode": {"block": false, "chapters": null, "duration": 90, "episode": null, "episodeType": "trailer", "explicit": null,
      "image": null, "persons": [], "season": 1, "soundbites": [], "subtitle": null, "summary": null,
      "title": null, "transcripts": []}, "id": "tidal-trailer", "image": null, "language": null, "link": null,
      "media": [], "title": "Trailer"}, {"authors": [], "categories": [], "commentPostUri": null,
      "commentsCount": -1, "commentsFeed": null, "commentsLink": null, "content": null, "datePublished": null,
      "dateUpdated": null, "description": null, "enclosures": [{"duration": 3723, "length": 34216300,
      "title": null, "type": "audio/mpeg", "url": "https://tidal.example.com/s1e1.mp3"}],
      "episode": {"block": false, "chapters": {"type": "application/json+chapters",
      "url": "https://tidal.example.com/s1e1-chapters.json"}, "duration": 3723, "episode": 1, "episodeType": "full",
      "explicit": true, "image": "https://tidal.example.com/art/s1e1.jpg", "persons": [{"group": "cast",
      "href": "https://example.org/people/kai", "img": "https://tidal.example.com/show/kai.jpg",
      "name": "Kai Reef", "role": "guest"}], "season": 1, "soundbites": [{"duration": 60.5, "start": 73,
      "title": "The pull of the moon"}, {"duration": null, "start": null, "title": ""}],
      "subtitle": "Why tides happen", "summary": "<p>The <b>moon</b> pulls.</p>", "title": "The Moon",
      "transcripts": [{"language": "en", "rel": "captions", "type": "text/vtt",
      "url": "https://tidal.example.com/s1e1.vtt"}, {"language": null, "rel": null, "type": "text/html",
      "url": "https://tidal.example.com/show/transcripts/s1e1.html"}]}, "id": "tidal-s1e1",
      "image": {"description": null, "height": 0, "link": null, "title": null,
      "url": "https://tidal.example.com/art/s1e1.jpg", "width": 0}, "language": null, "link": null,
      "media": [{"description": "Filmed at low tide.", "duration": 3723, "fileSize": 5000000000, "height": null,
      "isDefault": true, "lang": "en", "medium": "video", "player": null, "thumbnails": [{"height": 360,
      "url": "https://tidal.example.com/thumbs/s1e1.jpg", "width": 640}], "title": "The Moon, on video",
      "type": "video/mp4", "url": "https://tidal.example.com/s1e1.mp4", "width": 1280}],
      "title": "Season one, the moon"}, {"authors": [], "categories": [], "commentPostUri": null,
      "commentsCount": -1, "commentsFeed": null, "commentsLink": null, "content": null, "datePublished": null,
      "dateUpdated": null, "description": null, "enclosures": [], "episode": {"block": false, "chapters": null,
      "duration": null, "episode": 1, "episodeType": null, "explicit": null, "image": null, "persons": [], "season": 2,
      "soundbites": [], "subtitle": null, "summary": null, "title": null, "transcripts": []},
      "id": "tidal-s2e1", "image": null, "language": null, "link": null, "media": [],
      "title": "Season two opens"}, {"authors": [], "categories": [], "commentPostUri": null,
      "commentsCount": -1, "commentsFeed": null, "commentsLink": null, "content": null, "datePublished": null,
      "dateUpdated": null, "description": null, "enclosures": [], "episode": null, "id": "plain", "image": null,
      "language": null, "link": null, "media": [], "title": "No podcast elements"}], "language": null,
      "link": "https://tidal.example.com/show", "podcast": {"author": "Tidal Collective", "block": true,
      "categories": [{"category": "Science", "subcategory": "Earth Sciences"}, {"category": "Science",
      "subcategory": "Nature"}, {"category": "Education", "subcategory": null}], "complete": false,
      "explicit": false, "funding": [{"text": "Support the show", "url": "https://tidal.example.com/support"},
      {"text": "Become a patron", "url": "https://patrons.example.com/tidal"}],
      "guid": "917393e3-1b1e-5cef-ace4-edaa54e1f810", "image": "https://tidal.example.com/show/art/show.jpg",
      "keywords": ["ocean", "tides", "waves"], "locked": true, "medium": "podcast",
      "newFeedUrl": "https://feeds.example.com/tidal", "owner": {"email": "ria@tidal.example.com",
      "name": "Ria Shore"}, "subtitle": "Sea stories", "summary": "Waves &amp; tides<br/>explained.",
      "type": "serial"}, "title": "Tidal Notes"})"},
};

// Compares whole documents, so a key that the tool adds, drops or renames fails each case whose
// text does not follow. A key that is absent and a key that is null are different here.
TEST_F(RivoraTool, JsonOfEachFormat)
{
    for (const JsonCase &c : jsonCases) {
        SCOPED_TRACE(c.fixture);
        const ToolRun run = runTool({QStringLiteral("--json"), TestSupport::fixturePath(QLatin1String(c.fixture))});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, QStringLiteral(""));
        QJsonParseError error;
        const QJsonDocument actual = QJsonDocument::fromJson(run.out.toUtf8(), &error);
        // ASSERT leaves the whole test, so the cases after a document that does not parse are not
        // run. The raw output is printed because there is no parsed form to show.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        const QJsonDocument expected = QJsonDocument::fromJson(c.json, &error);
        // Checks the expected text itself. A typing error in a table entry would otherwise give a
        // null document and show up as a wrong answer of the tool.
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(actual, expected) << actual.toJson(QJsonDocument::Compact).toStdString();
    }
}

// The HTML text fields of the feed and of its first item.
QJsonObject htmlFields(const QString &json)
{
    // Output that is not a JSON object gives an empty object here instead of an error. The
    // caller's comparison then fails, because the expected fields are checked not to be empty.
    const QJsonObject feed = QJsonDocument::fromJson(json.toUtf8()).object();
    // For a feed without items, first() on the empty array gives an undefined value and toObject()
    // an empty object, so the three item fields are left out of the result.
    const QJsonObject item = feed[QStringLiteral("items")].toArray().first().toObject();
    // Feed and item use the same key names, so the item's get a prefix to fit into one flat
    // object: the feed's "title" stays "title" and the item's becomes "itemTitle".
    return QJsonObject{{QStringLiteral("title"), feed[QStringLiteral("title")]},
        {QStringLiteral("description"), feed[QStringLiteral("description")]},
        {QStringLiteral("copyright"), feed[QStringLiteral("copyright")]},
        {QStringLiteral("itemTitle"), item[QStringLiteral("title")]},
        {QStringLiteral("itemDescription"), item[QStringLiteral("description")]},
        {QStringLiteral("itemContent"), item[QStringLiteral("content")]}};
}

// Each case runs the tool twice, once for the JSON fields and once for the summary. In the first
// case the title keeps its markup in JSON, "Safe <b>news</b>", and loses it in the summary, "Safe
// news".
TEST_F(RivoraTool, SanitizeCleansEveryHtmlField)
{
    // "fields" is the object htmlFields should give, "summary" the complete text output. Relative
    // addresses such as "/more" stay relative here, since the input is a file; over HTTP they are
    // made absolute, which SanitizeResolvesAgainstTheFeedUrl checks. An item without a date gets
    // "-" padded to the width of the date column.
    const struct {
        const char *fixture;
        const char *fields;
        const char *summary;
    } cases[] = {
        {"rss2_hostile_html.xml", R"({"title": "Safe <b>news</b>", "description": "<p>About us</p>",
          "copyright": "<a>Example</a> 2026", "itemTitle": "<img src=\"x\">Item",
          "itemDescription": "<p>Read <a href=\"/more\" rel=\"nofollow noopener\">more</a></p>",
          "itemContent": "<div><img src=\"pic.png\" alt=\"P\"></div>"})",
            "Format: rss2\nTitle: Safe news\nLink: https://example.org/\nDescription: About us\n\nItems: 1\n"
            "-                     Item  https://example.org/1\n"},
        {"atom_hostile_xhtml.xml", R"({"title": "<div>Atom <em>safe</em>\n </div>", "description": "<p>Sub</p>",
          "copyright": "<span>CC</span>", "itemTitle": "Entry", "itemDescription": "<a>Sum</a>",
          "itemContent": "<div>\n  <p>Hello <a>there</a>\n  </p>\n  \n  <img alt=\"\" src=\"https://example.org/i.png\">\n  <br>\n </div>"})",
            "Format: atom\nTitle: Atom safe\nLink: \nDescription: Sub\n\nItems: 1\n"
            "2026-12-02T11:30:00Z  Entry  \n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        const ToolRun json = runTool({QStringLiteral("--sanitize"), QStringLiteral("--json"), fixture(c.fixture)});
        EXPECT_EQ(json.exitCode, 0);
        EXPECT_EQ(json.err, QStringLiteral(""));
        const QJsonObject expected = QJsonDocument::fromJson(c.fields).object();
        // Without this, a mistake in the expected text would give an empty object, which would
        // match the empty result of a run that printed no JSON.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(htmlFields(json.out), expected)
            << QJsonDocument(htmlFields(json.out)).toJson(QJsonDocument::Compact).toStdString();
        const ToolRun summary = runTool({QStringLiteral("--sanitize"), fixture(c.fixture)});
        EXPECT_EQ(summary.exitCode, 0);
        EXPECT_EQ(summary.out, QString::fromUtf8(c.summary));
    }
    // --jsonl carries the same model on one line.
    const ToolRun lines =
        runTool({QStringLiteral("--sanitize"), QStringLiteral("--jsonl"), fixture("rss2_hostile_html.xml")});
    // The complete output is parsed as one document, so a second record would make the parse fail
    // and the check below with it. The model sits under "feed" in a --jsonl record, not at the top
    // as with --json.
    const QJsonObject line = QJsonDocument::fromJson(lines.out.toUtf8()).object();
    EXPECT_EQ(QJsonObject(line[QStringLiteral("feed")].toObject())[QStringLiteral("description")].toString(),
        QStringLiteral("<p>About us</p>"));
    // Without the option the fields are the model's, script and all.
    const ToolRun plain = runTool({QStringLiteral("--json"), fixture("rss2_hostile_html.xml")});
    // The counterpart of the cases above: it proves that the script is in the fixture and reaches
    // the model, so its absence there is the work of --sanitize.
    EXPECT_EQ(htmlFields(plain.out)[QStringLiteral("description")].toString(),
        QStringLiteral("<p>About <script>alert(1)</script>us</p>"));
}

// Every string of a JSON value by its path (".items[0].link"); with
// markers, only those holding one of them.
void collectStrings(
    const QJsonValue &value, const QString &path, const QStringList &markers, QMap<QString, QString> *out)
{
    // Numbers, booleans and nulls match none of the three branches and add nothing. A field that
    // is null therefore looks the same as one that is absent, and the tests use this to check that
    // a URL was dropped.
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        // With an empty starting path, {"items": [{"link": "x"}]} goes through ".items" and
        // ".items[0]" and ends as one entry, ".items[0].link" with the value "x".
        for (auto it = object.begin(); it != object.end(); ++it)
            collectStrings(it.value(), path + QLatin1Char('.') + it.key(), markers, out);
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            collectStrings(array.at(i), path + QStringLiteral("[%1]").arg(i), markers, out);
    } else if (value.isString()) {
        const QString text = value.toString();
        // An empty marker list takes every string. Otherwise one marker anywhere in the text is
        // enough, in upper or lower case.
        if (markers.isEmpty() || std::any_of(markers.begin(), markers.end(), [&text](const QString &marker) {
                return text.contains(marker, Qt::CaseInsensitive);
            }))
            out->insert(path, text);
    }
}

// Works in two steps: the raw output must hold a marker at every listed path, and the sanitised
// output must hold none anywhere. The first step gives the second its meaning, because a field
// missing from the fixture would pass it without being tested.
TEST_F(RivoraTool, SanitizeCoversEveryUrlNameAndTerm)
{
    const QStringList markers{
        QStringLiteral("javascript:"), QStringLiteral("<script"), QStringLiteral("onerror"), QStringLiteral("onclick")};
    // Gives the strings that still hold a marker, keyed by their path, so a failed comparison
    // names the field as well as its content.
    const auto hostile = [&markers](const QString &json) {
        QMap<QString, QString> strings;
        collectStrings(QJsonDocument::fromJson(json.toUtf8()).object(), QString(), markers, &strings);
        return strings;
    };
    // The fixture reaches every kind of field.
    const ToolRun raw = runTool({QStringLiteral("--json"), fixture("rss2_hostile_fields.xml")});
    // Fields that hold a URL. These must carry a marker before sanitising and must not be strings
    // at all afterwards. A new URL field in the model belongs in this list and in the fixture.
    const QStringList urls{QStringLiteral(".link"), QStringLiteral(".image.url"), QStringLiteral(".podcast.image"),
        QStringLiteral(".podcast.newFeedUrl"), QStringLiteral(".podcast.funding[0].url"),
        QStringLiteral(".items[0].link"), QStringLiteral(".items[0].commentsLink"),
        QStringLiteral(".items[0].commentsFeed"), QStringLiteral(".items[0].enclosures[0].url"),
        QStringLiteral(".items[0].image.url"), QStringLiteral(".items[0].episode.image"),
        QStringLiteral(".items[0].episode.chapters.url"), QStringLiteral(".items[0].episode.transcripts[0].url"),
        QStringLiteral(".items[0].episode.persons[0].img"), QStringLiteral(".items[0].media[0].url"),
        QStringLiteral(".items[0].media[0].player"), QStringLiteral(".items[0].media[0].thumbnails[0].url")};
    // Fields that hold text. These have to carry a marker before; what is left of them is checked
    // by the search for markers and, for some, by the exact values in "kept".
    const QStringList texts{QStringLiteral(".categories[0].term"), QStringLiteral(".podcast.author"),
        QStringLiteral(".podcast.subtitle"), QStringLiteral(".podcast.owner.name"),
        QStringLiteral(".podcast.funding[0].text"), QStringLiteral(".items[0].authors[0].name"),
        QStringLiteral(".items[0].categories[0].term"), QStringLiteral(".items[0].episode.title"),
        QStringLiteral(".items[0].episode.subtitle"), QStringLiteral(".items[0].episode.persons[0].name"),
        QStringLiteral(".items[0].episode.soundbites[0].title"), QStringLiteral(".items[0].media[0].title"),
        QStringLiteral(".items[0].media[0].description")};
    const QMap<QString, QString> before = hostile(raw.out);
    // EXPECT lets the loop go on, so one run names all the paths that the fixture fails to reach.
    for (const QString &path : urls + texts)
        EXPECT_TRUE(before.contains(path)) << path.toStdString();

    const ToolRun run =
        runTool({QStringLiteral("--sanitize"), QStringLiteral("--json"), fixture("rss2_hostile_fields.xml")});
    EXPECT_EQ(run.exitCode, 0);
    // The extra parentheses are needed: without them the preprocessor takes the comma between the
    // template arguments as the end of a macro argument.
    EXPECT_EQ(hostile(run.out), (QMap<QString, QString>()));
    QMap<QString, QString> after;
    // Collects again with no markers, because the checks below need the strings that are present,
    // not just the suspicious ones.
    collectStrings(QJsonDocument::fromJson(run.out.toUtf8()).object(), QString(), {}, &after);
    // A refused URL is null; texts keep what a page may show.
    for (const QString &path : urls)
        EXPECT_FALSE(after.contains(path)) << path.toStdString() << " " << after.value(path).toStdString();
    // Values that must survive, so that a sanitiser which empties everything fails too. Permitted
    // markup stays, as in "<b>Ann</b>", and the ordinary https address in ".image.link" stays as a
    // string while the listed URLs become null.
    const QMap<QString, QString> kept{{QStringLiteral(".categories[0].term"), QStringLiteral("News")},
        {QStringLiteral(".podcast.author"), QStringLiteral("<b>Ann</b>")},
        {QStringLiteral(".podcast.owner.name"), QStringLiteral("<img src=\"x\">Owner")},
        {QStringLiteral(".items[0].authors[0].name"), QStringLiteral("Bo")},
        {QStringLiteral(".items[0].episode.subtitle"), QStringLiteral("Episode")},
        {QStringLiteral(".items[0].media[0].description"), QStringLiteral("<p>About</p>")},
        {QStringLiteral(".image.link"), QStringLiteral("https://example.org/")}};
    for (auto it = kept.begin(); it != kept.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    // The summary's links go through the same check.
    const ToolRun summary = runTool({QStringLiteral("--sanitize"), fixture("rss2_hostile_fields.xml")});
    EXPECT_FALSE(summary.out.contains(QLatin1String("javascript"), Qt::CaseInsensitive)) << summary.out.toStdString();
}

// --plain: each HTML-ready text as the library's plain text, every other
// field as without it.
TEST_F(RivoraTool, PlainGivesTheHtmlTextsAsPlainText)
{
    // The expected result is built from a run without --plain by converting the chosen fields with
    // the library's own htmlToPlainText. All other strings must come out unchanged.
    const QString path = fixture("rss2_markup_texts.xml");
    // The first alternative is anchored at both ends and takes the text fields of the feed, of an
    // item, or of an image or icon directly below one. The second takes the podcast and episode
    // summaries. So ".items[0].image.title" matches, while ".items[0].episode.title" does not,
    // since that field is not HTML-ready.
    const QRegularExpression htmlReady(QStringLiteral(
        R"(^(\.items\[\d+\])?(\.(image|icon))?\.(title|description|content|copyright)$|\.(podcast|episode)\.summary$)"));
    for (const char *output : {"--json", "--jsonl"}) {
        SCOPED_TRACE(output);
        const ToolRun html = runTool({QLatin1String(output), path});
        const ToolRun plain = runTool({QLatin1String(output), QStringLiteral("--plain"), path});
        EXPECT_EQ(plain.exitCode, 0);
        QMap<QString, QString> expected;
        collectStrings(QJsonDocument::fromJson(html.out.toUtf8()).object(), QString(), {}, &expected);
        int converted = 0;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // A --jsonl record has the feed under ".feed", so ".feed.items[0].title" is cut to
            // ".items[0].title" before matching. With --json there is nothing to cut, and one
            // pattern serves both outputs.
            const QString key = QString(it.key()).remove(QRegularExpression(QStringLiteral("^\\.feed")));
            if (htmlReady.match(key).hasMatch()) {
                // Changes the value in place; the key, which orders the map, stays as it is, so
                // the iterator remains valid.
                it.value() = htmlToPlainText(it.value());
                ++converted;
            }
        }
        // Pins the number of fields converted. If the pattern matched nothing, both sides would
        // just be the same unconverted text. A text field added to the fixture changes this
        // number.
        EXPECT_EQ(converted, 11);
        QMap<QString, QString> actual;
        collectStrings(QJsonDocument::fromJson(plain.out.toUtf8()).object(), QString(), {}, &actual);
        EXPECT_EQ(actual, expected);
        // strcmp compares the characters; == on these two pointers would compare addresses.
        const bool lines = std::strcmp(output, "--jsonl") == 0;
        // One value written out by hand. The map comparison uses the library function on the
        // expected side, so it would not notice an error in that function itself.
        EXPECT_EQ(actual.value(lines ? QStringLiteral(".feed.copyright") : QStringLiteral(".copyright")),
            QStringLiteral("\u00a9 2026 Example"));
    }
    // Sanitised first: a script's text does not become plain text.
    const ToolRun hostile = runTool({QStringLiteral("--json"), QStringLiteral("--plain"), QStringLiteral("--sanitize"),
        fixture("rss2_hostile_html.xml")});
    // --plain stands before --sanitize on the command line, so the order of the options is shown
    // not to matter. The description "<p>About <script>alert(1)</script>us</p>" becomes "About
    // us"; converted before sanitising, it could have kept the script's text.
    EXPECT_EQ(QJsonDocument::fromJson(hostile.out.toUtf8())[QStringLiteral("description")].toString(),
        QStringLiteral("About us"));
}

// Parses the same file inside the test process and expects the tool to print exactly what the
// library's debugInfo() returns, with no heading or extra newline.
TEST_F(RivoraTool, DumpsAreTheLibrarysOwn)
{
    // One RSS and one JSON Feed document, so the specific dump is checked for two different kinds
    // of document.
    for (const QString &path : {fixture("rss2_empty_and_missing.xml"),
             TestSupport::fixturePath(QStringLiteral("jsonfeed/fixtures/full_1_1.json"))}) {
        SCOPED_TRACE(path.toStdString());
        const FeedPtr feed = parse(DocumentSource(readFile(path), QUrl::fromLocalFile(path).toString()));
        // ASSERT, because the feed is dereferenced below and a null pointer would end the whole
        // test program.
        ASSERT_TRUE(feed);

        const ToolRun dump = runTool({QStringLiteral("--dump"), path});
        EXPECT_EQ(dump.exitCode, 0);
        EXPECT_EQ(dump.out, feed->debugInfo());
        const ToolRun specific = runTool({QStringLiteral("--specific"), path});
        EXPECT_EQ(specific.exitCode, 0);
        // --specific prints the document of the feed's own format, which the feed hands out
        // through specificDocument(), where --dump prints the common model.
        EXPECT_EQ(specific.out, feed->specificDocument()->debugInfo());
    }
}

// One failing command line, used by the two tests below. "input" is what standard input holds and
// stays empty for the cases that name a file. "err" is compared as a whole, with its placeholders
// already filled in, so an additional line on standard error fails the case too.
struct FailureCase {
    const char *name;
    QStringList arguments;
    QByteArray input;
    int exitCode;
    QString err; // %1: the source argument
};

// Covers the four failure statuses: 2 for wrong usage, 3 when the source cannot be read, 4 when
// its content is no feed, and 5 for a page whose feed is not followed. In every case standard
// output stays empty, so a script can tell a failure from an empty result.
TEST_F(RivoraTool, FailuresGiveOneLineAndNoOutput)
{
    const QString notFeed = fixture("not_a_feed.html");
    const QString broken = fixture("broken_bytes.xml");
    const QString page = fixture("page_advertising_feed.html");
    const QString missing = fixture("no_such_file.xml");
    const QString sample = samplePath();
    // Ends the message of every usage error, status 2, and of no other failure in the table.
    const QString help = QStringLiteral("rivora: try 'rivora --help'\n");
    // Messages that give a position are pinned with it. The BrokenJson input is 58 bytes long and
    // ends in the opening bracket of "items", so offset 58 is the end of the input, where the
    // array should have gone on. The BrokenBytes pair sends the same bytes once as a file and once
    // through standard input and expects the same position, with "-" as the source name.
    const FailureCase cases[] = {
        {"NotAFeed", {notFeed}, {}, 4,
            QStringLiteral("rivora: NoParserAccepted: %1: an HTML page that advertises no feed\n").arg(notFeed)},
        // Bytes that are no page are named for what they are.
        {"AtomWithoutNamespace", {QStringLiteral("-")},
            "<feed><link rel=\"alternate\" type=\"application/atom+xml\" href=\"http://example.org/\"/></feed>", 4,
            QStringLiteral("rivora: NoParserAccepted: -: an Atom feed element without the Atom namespace "
                           "http://www.w3.org/2005/Atom\n")},
        {"OtherXml", {QStringLiteral("-")}, "<urlset><url/></urlset>", 4,
            QStringLiteral("rivora: NoParserAccepted: -: XML whose root element <urlset> is no feed\n")},
        {"JsonButNoJsonFeed", {QStringLiteral("-")}, "{\"version\": \"https://jsonfeed.org/version/2\"}", 4,
            QStringLiteral("rivora: MalformedXml: -: JSON, but not a JSON Feed (its \"version\" is not "
                           "https://jsonfeed.org/version/1 or 1.1)\n")},
        {"BrokenJson", {QStringLiteral("-")}, "{\"version\": \"https://jsonfeed.org/version/1.1\", \"items\": [", 4,
            QStringLiteral("rivora: MalformedXml: -: JSON that does not parse: unterminated array at offset 58\n")},
        {"BrokenBytes", {QStringLiteral("--strict"), broken}, {}, 4,
            QStringLiteral("rivora: MalformedXml: %1: line 1, column 42: unexpected end of file\n").arg(broken)},
        {"BrokenBytesOnStdin", {QStringLiteral("--strict"), QStringLiteral("-")}, readFile(broken), 4,
            QStringLiteral("rivora: MalformedXml: -: line 1, column 42: unexpected end of file\n")},
        {"InvalidDocument", {QStringLiteral("-")}, "<rss version=\"2.0\"/>", 4,
            QStringLiteral("rivora: InvalidDocument: -\n")},
        {"MissingFile", {missing}, {}, 3, QStringLiteral("rivora: RetrieverError: %1: no such file\n").arg(missing)},
        {"Directory", {QStringLiteral(RIVORA_SAMPLES_DIR)}, {}, 3,
            QStringLiteral("rivora: RetrieverError: %1: a folder, not a file\n")
                .arg(QStringLiteral(RIVORA_SAMPLES_DIR))},
        {"FileBeyondMaxBytes", {QStringLiteral("--max-bytes"), QStringLiteral("100"), sample}, {}, 3,
            QStringLiteral("rivora: RetrieverError: %1: larger than the limit of 100 bytes\n").arg(sample)},
        // A file page's feed link is a file URL, which is not followed.
        {"LocalPageAdvertisingAFeed", {page}, {}, 5,
            QStringLiteral("rivora: %1 advertises the feed file:///feed.xml\n"
                           "rivora: MalformedXml: %1 (not following the feed: not an http or https URL)\n")
                .arg(page)},
        {"NoSource", {}, {}, 2, QStringLiteral("rivora: missing SOURCE\n") + help},
        {"ProbeWithoutDiscover", {QStringLiteral("--probe"), sample}, {}, 2,
            QStringLiteral("rivora: --probe needs --discover\n") + help},
        {"DiscoverTwoSources", {QStringLiteral("--discover"), sample, sample}, {}, 2,
            QStringLiteral("rivora: --discover takes one SOURCE\n") + help},
        {"DiscoverAsDump", {QStringLiteral("--discover"), QStringLiteral("--dump"), sample}, {}, 2,
            QStringLiteral("rivora: --discover prints text or --json only\n") + help},
        {"UnknownOption", {QStringLiteral("--nope"), sample}, {}, 2,
            QStringLiteral("rivora: Unknown option 'nope'.\n") + help},
        {"BadTimeout", {QStringLiteral("--timeout"), QStringLiteral("0"), sample}, {}, 2,
            QStringLiteral("rivora: --timeout needs a number of seconds above 0, not '0'\n") + help},
        {"BadMaxBytes", {QStringLiteral("--max-bytes"), QStringLiteral("lots"), sample}, {}, 2,
            QStringLiteral("rivora: --max-bytes needs a byte count above 0, not 'lots'\n") + help},
        {"TwoOutputs", {QStringLiteral("--json"), QStringLiteral("--dump"), sample}, {}, 2,
            QStringLiteral("rivora: --json, --jsonl, --dump and --specific exclude each other\n") + help},
        {"OtherScheme", {QStringLiteral("file:///etc/passwd")}, {}, 2,
            QStringLiteral("rivora: only http:// and https:// URLs are read, not 'file:///etc/passwd'\n") + help},
    };
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, QStringLiteral(""));
        EXPECT_EQ(run.err, c.err);
    }
}

// These cases need files with particular properties, which are made in a temporary folder at run
// time; the folder is removed when "dir" goes out of scope.
TEST_F(RivoraTool, RefusalsOfFilesAndFoldersSayWhy)
{
    QTemporaryDir dir;
    // Without the folder the paths below would point nowhere useful, so the test stops here.
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plain"));
    const QString locked = dir.filePath(QStringLiteral("locked.xml"));
    const QString empty = dir.filePath(QStringLiteral("empty.txt"));
    const QString ftpOnly = dir.filePath(QStringLiteral("ftp.opml"));
    // The ASSERT inside returns from this lambda only; the test is marked as failed but goes on.
    // The file is closed when "out" is destroyed at the end of the call, so the content is on disk
    // before the tool runs.
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
    };
    // Only the fact that this is a file matters. It is used where a folder is needed: as the
    // parent of a feed's path, as the cache folder and as the parent of a cache folder.
    write(file, "x");
    write(locked, "<rss version=\"2.0\"/>");
    // Leaves the owner permission to write but not to read, so opening the file for reading is
    // refused.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    // A comment and an empty line: a list that can be read but names no source.
    write(empty, "# nothing yet\n\n");
    // A valid outline whose only entry has a scheme the tool does not read. It is skipped with a
    // warning, and the run then ends because nothing is left.
    write(ftpOnly, "<opml version=\"2.0\"><body><outline xmlUrl=\"ftp://example.org/f\"/></body></opml>");
    const QString help = QStringLiteral("rivora: try 'rivora --help'\n");
    // A vector and not an array, because the permission case is added below only where it can
    // occur. Where a message holds %1 twice, one arg() call fills both places, as in
    // FileForAFolder.
    std::vector<FailureCase> cases = {
        {"HostNameWithoutScheme", {QStringLiteral("example.org/feed.xml")}, {}, 3,
            QStringLiteral("rivora: RetrieverError: example.org/feed.xml: no such file; did you mean "
                           "http://example.org/feed.xml?\n")},
        {"FileForAFolder", {file + QStringLiteral("/feed.xml")}, {}, 3,
            QStringLiteral("rivora: RetrieverError: %1/feed.xml: %1 is a file where a folder is expected\n").arg(file)},
        {"CacheIsAFile", {QStringLiteral("--cache"), file, samplePath()}, {}, 2,
            QStringLiteral("rivora: --cache: cannot write to the folder %1: a file where a folder is "
                           "expected\n")
                    .arg(file)
                + help},
        {"CacheUnderAFile", {QStringLiteral("--cache"), file + QStringLiteral("/sub"), samplePath()}, {}, 2,
            QStringLiteral("rivora: --cache: cannot create the folder %1/sub: %1 is a file where a "
                           "folder is expected\n")
                    .arg(file)
                + help},
        {"SourcesFolder", {QStringLiteral("--sources"), dir.path()}, {}, 2,
            QStringLiteral("rivora: --sources %1: a folder, not a file\n").arg(dir.path()) + help},
        {"EmptySourceList", {QStringLiteral("--sources"), empty}, {}, 2,
            QStringLiteral("rivora: no feeds in %1\n").arg(empty) + help},
        {"NoWebOutline", {QStringLiteral("--opml"), ftpOnly}, {}, 2,
            QStringLiteral("rivora: warning: %1: skipping an outline: only http:// and https:// URLs are read, not "
                           "'ftp://example.org/f'\nrivora: no feeds in %1\n")
                    .arg(ftpOnly)
                + help},
    };
    // A superuser reads the file whatever its permissions.
    if (!QFileInfo(locked).isReadable())
        cases.push_back({"NoPermission", {locked}, {}, 3,
            QStringLiteral("rivora: RetrieverError: %1: permission denied\n").arg(locked)});
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, QStringLiteral(""));
        EXPECT_EQ(run.err, c.err);
    }
}

// The libraries the tool loads on its own (plugins), as the dynamic loader
// lists them.
QString loadedLibraries(const QStringList &arguments)
{
    QProcess process;
    // Starts from a copy of the current environment because setProcessEnvironment replaces
    // everything; with LD_DEBUG alone the child would lose variables such as the library path.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Asks the dynamic loader of glibc to report each file it loads. The report goes to standard
    // error, together with whatever the tool itself prints there.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(RIVORA_TOOL_PATH), arguments);
    process.closeWriteChannel();
    // The wait is limited to 60 seconds. Running into the limit marks the test as failed and the
    // output so far is still returned.
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromLocal8Bit(process.readAllStandardError());
}

TEST_F(RivoraTool, FilesAloneStartNothingOfTheNetworkStack)
{
    // Qt Network's bearer plugins (and D-Bus with them) come with its first
    // access manager; a run over files makes none.
    const QString files = loadedLibraries({samplePath()});
    // The two checks below look for something absent and would pass on empty text. This one first
    // makes sure that the loader's report is there.
    ASSERT_TRUE(files.contains(QLatin1String("file="))) << "the dynamic loader lists nothing here";
    EXPECT_FALSE(files.contains(QLatin1String("/bearer/"))) << files.toStdString();
    EXPECT_FALSE(files.contains(QLatin1String("libQt5DBus"))) << files.toStdString();
}

// Checks both the message and the time taken, since a tool that reports the timeout promptly could
// still hang while it shuts down.
TEST_F(RivoraTool, HangingNameLookupHoldsNeitherResultNorExit)
{
    // The resolver answers after a minute; the tool's deadline is a second,
    // and it must not wait for the lookup at its exit either (this run
    // would then take the minute).
    QMap<QString, QString> environment;
    // Loads the slow resolver into the tool's process ahead of the system libraries, so its lookup
    // function is the one found. The delay then needs no network and no special name server.
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(RIVORA_SLOW_RESOLVER));
    // A sanitised tool lets the preloaded library come before its runtime.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
    QElapsedTimer clock;
    clock.start();
    const ToolRun run =
        runTool({QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("http://hangs.example/feed")}, {},
            environment);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.err, QStringLiteral("rivora: RetrieverError: http://hangs.example/feed: timed out after 1 s\n"));
    // The bound lies well between the two outcomes: about a second when the tool leaves the lookup
    // behind, a minute when it waits. The wide margin keeps a busy machine from failing the test.
    EXPECT_LT(clock.elapsed(), 30000) << "the tool waited for the lookup";
}

// Five arguments with the sample given twice. The failures are reported in the order of the
// arguments and the first of them sets the exit status: 4 for the HTML page, although the missing
// file after it would give 3.
TEST_F(RivoraTool, SeveralSourcesInTheOrderGivenWithTheFirstFailuresStatus)
{
    const QString sample = samplePath();
    const QString notFeed = fixture("not_a_feed.html");
    const QString missing = fixture("no_such_file.xml");
    const ToolRun run =
        runTool({QStringLiteral("--summary"), sample, notFeed, missing, fixture("rdf_two_items.xml"), sample});
    EXPECT_EQ(run.exitCode, 4);
    // Each output starts with a line naming its source, and a blank line separates it from the one
    // before. The two failed sources stand between the sample and the RDF feed and leave no trace
    // on standard output.
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("==> %1 <==\n%2\n==> %3 <==\nFormat: rdf\n")
                                       .arg(sample, QString::fromUtf8(sampleSummary), fixture("rdf_two_items.xml"))))
        << run.out.toStdString();
    const QStringList lines = run.err.split(QLatin1Char('\n'));
    // Guards the two at() calls below, which must not go past the end of the list.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(
        lines.at(0), QStringLiteral("rivora: NoParserAccepted: %1: an HTML page that advertises no feed").arg(notFeed));
    EXPECT_EQ(lines.at(1), QStringLiteral("rivora: RetrieverError: %1: no such file").arg(missing));
    // The table: a repeated source counts once.
    for (const char *row : {"\nsources                        4\n", "\nshown                          2\n",
             "\nfailed                         2\n", "\n  NoParserAccepted             1\n",
             "\n  RetrieverError               1\n", "\nitems                          5\n"})
        EXPECT_TRUE(run.err.contains(QLatin1String(row))) << row;
}

// --quiet: the failures, a line each, and no table; --json over a list: one
// array of the feeds shown, in the order given.
TEST_F(RivoraTool, QuietFailuresAndOneJsonDocument)
{
    const QString sample = samplePath();
    const QString notFeed = fixture("not_a_feed.html");
    const QString missing = fixture("no_such_file.xml");
    const QString page = fixture("page_advertising_feed.html");
    const QString latin1 = fixture("latin1_without_declaration.xml");
    // The missing file comes first and gives status 3; the later failures would give 4 and 5 on
    // their own. One source needs a repair and one is a page, so there are also warnings and
    // notices for --quiet to hold back.
    const ToolRun quiet = runTool({QStringLiteral("--quiet"), missing, latin1, notFeed, page, sample});
    EXPECT_EQ(quiet.exitCode, 3);
    // Nothing before the first output shown, though the first source failed.
    EXPECT_TRUE(quiet.out.startsWith(QStringLiteral("==> %1 <==\nFormat: rss2\n").arg(latin1)))
        << quiet.out.toStdString();
    EXPECT_TRUE(quiet.out.contains(QStringLiteral("\n\n==> %1 <==\n%2").arg(sample, QString::fromUtf8(sampleSummary))));
    // Compared as a whole, so the repair warning for the Latin-1 file and the line that says what
    // the page advertises must both be absent. Only the reason for each failure is left.
    EXPECT_EQ(quiet.err,
        QStringLiteral("rivora: RetrieverError: %1: no such file\n"
                       "rivora: NoParserAccepted: %2: an HTML page that advertises no feed\n"
                       "rivora: MalformedXml: %3 (not following the feed: not an http or https URL)\n")
            .arg(missing, notFeed, page));
    // Without --quiet the table is only for a terminal or --summary.
    const ToolRun plain = runTool({missing, sample});
    // The complete standard error is one failure line, which shows that there is no table: the run
    // has no --summary and its standard error is not a terminal.
    EXPECT_EQ(plain.err, QStringLiteral("rivora: RetrieverError: %1: no such file\n").arg(missing));
    // Only one feed is shown, but it still gets its heading, because the number of sources given
    // decides this and not the number that succeeded.
    EXPECT_TRUE(plain.out.startsWith(QLatin1String("==> "))) << plain.out.toStdString();

    const ToolRun json = runTool({QStringLiteral("--json"), sample, notFeed, fixture("rdf_two_items.xml")});
    EXPECT_EQ(json.exitCode, 4);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_TRUE(document.isArray());
    QStringList titles;
    for (const QJsonValue &feed : document.array())
        titles.append(feed[QStringLiteral("title")].toString());
    // The failed source in the middle leaves no null or empty entry in the array; the feeds on
    // either side of it simply follow each other.
    EXPECT_EQ(titles, QStringList({QStringLiteral("Rivora Sample News"), QStringLiteral("RDF sample")}));
    // An array for a list of one too, and an empty one when nothing is shown.
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("sources.txt"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(sample.toUtf8() + '\n');
    // Closing writes out what QFile still buffers. Without it the tool could find an empty list.
    file.close();
    const ToolRun one = runTool({QStringLiteral("--json"), QStringLiteral("--sources"), list});
    // One feed from a list gives an array of one, whereas one source on the command line gives a
    // bare object, as JsonOfEachFormat expects. A program that passes a list can thus rely on an
    // array.
    EXPECT_EQ(QJsonDocument::fromJson(one.out.toUtf8()).array().size(), 1) << one.out.toStdString();
    const ToolRun none = runTool({QStringLiteral("--json"), missing, notFeed});
    // Even when every source fails, the output is a complete JSON document.
    EXPECT_EQ(none.out, QStringLiteral("[\n]\n"));
}

// Recovery is on unless --strict; each kind of repair is named once, at its
// first place, unless --quiet.
TEST_F(RivoraTool, RepairsAreWarnedOncePerKind)
{
    const QString latin1 = fixture("latin1_without_declaration.xml");
    const QString warning =
        QStringLiteral("rivora: warning: %1: line 1, column 39: read bytes that are not UTF-8 as windows-1252\n")
            .arg(latin1);
    // The same file under three settings. A repair gives the accented letter and a warning,
    // --quiet keeps the repair and drops the warning, and --strict shows the replacement character
    // in place of the letter. All three end with status 0, because bytes that cannot be decoded do
    // not stop the feed from being shown.
    const struct {
        const char *name;
        QStringList arguments;
        QString out;
        QString err;
    } cases[] = {
        {"recovered", {latin1}, QStringLiteral("Title: Caf\u00e9\n"), warning},
        {"quiet", {QStringLiteral("--quiet"), latin1}, QStringLiteral("Title: Caf\u00e9\n"), QString()},
        {"strict", {QStringLiteral("--strict"), latin1}, QStringLiteral("Title: Caf\ufffd\n"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.contains(c.out)) << run.out.toStdString();
        EXPECT_EQ(run.err, c.err.isNull() ? QStringLiteral("") : c.err);
    }
    // --quiet silences standard error only. The record still lists the repair under "warnings",
    // without the program name and source that begin the line on standard error.
    const ToolRun jsonl = runTool({QStringLiteral("--jsonl"), QStringLiteral("--quiet"), latin1});
    EXPECT_EQ(jsonl.err, QStringLiteral(""));
    EXPECT_EQ(QJsonDocument::fromJson(jsonl.out.toUtf8())[QStringLiteral("warnings")].toArray(),
        QJsonArray({QStringLiteral("line 1, column 39: read bytes that are not UTF-8 as windows-1252")}));
}

TEST_F(RivoraTool, HelpAndVersion)
{
    const ToolRun version = runTool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The version number is written out here and again in the check of the User-Agent in
    // FeedPageAndRedirectLoad, so a new version changes both.
    EXPECT_EQ(version.out, QStringLiteral("rivora 0.1.0\n"));

    const ToolRun help = runTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, QStringLiteral(""));
    // Looks for fragments only, so the wording in between may change. The status entries include
    // the newline and indentation before them, which ties each number to the start of its line in
    // the list.
    for (const char *text :
        {"Exit status:\n  0  the feed was shown\n  2  usage error", "\n  3  retrieval failed", "\n  4  not a feed",
            "\n  5  the source is a page", "--json", "--dump", "--specific", "--no-follow", "--strict", "--quiet",
            "--summary", "--plain", "--sanitize", "--timeout <seconds>", "--max-bytes <bytes>"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(text))) << text;
    }
}

// Adds a server on the loopback address, with one route for each kind of answer the tests need.
// gtest makes a new object for each test, so the routes and the server's record of requests start
// afresh, and tests can compare the full list of paths asked for.
class RivoraToolHttp : public RivoraTool
{
protected:
    void SetUp() override
    {
        // A skip in the base returns from the base's SetUp only, so the routes below are still
        // filled in; gtest then leaves out the test body.
        RivoraTool::SetUp();
        const QByteArray feed = readFile(samplePath());
        // Returns a handler that holds its own copies of the type and the body. They have to be
        // copies, since requests arrive after SetUp has returned and its locals are gone.
        const auto serve = [](const QByteArray &type, const QByteArray &body) {
            return [type, body](QTcpSocket *socket) {
                TestServer::respond(socket, "200 OK", "Content-Type: " + type + "\r\n", body);
            };
        };
        const auto redirect = [](const QByteArray &location) {
            return [location](QTcpSocket *socket) {
                TestServer::respond(socket, "302 Found", "Location: " + location + "\r\n", "moved\n");
            };
        };
        server.routes[QStringLiteral("/feed.xml")] = serve("application/rss+xml", feed);
        // Lies in a folder of its own so that the two kinds of relative address come out
        // differently: "/more" resolves to the root and "pic.png" to "/news/pic.png".
        server.routes[QStringLiteral("/news/hostile.xml")] =
            serve("application/rss+xml", readFile(fixture("rss2_hostile_html.xml")));
        // Ordinary HTML with link and br elements that are not closed, so it cannot be read as
        // XML. DiscoveryIsFollowedOnceAndOnlyWhenAllowed relies on the position of that error, so
        // a change to the head of this page changes the expected column.
        server.routes[QStringLiteral("/page.html")] = serve("text/html",
            "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" title=\"F\" "
            "href=\"/feed.xml\"></head><body><p>Hello<br></p></body></html>");
        // Advertises another page as its feed, which makes a chain of two steps to the real feed.
        server.routes[QStringLiteral("/page2.html")] = serve("text/html",
            "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"/page.html\"></head></html>");
        server.routes[QStringLiteral("/redirect")] = redirect("/feed.xml");
        // Asked for in one folder and answered from another, which shows which of the two
        // addresses is taken as the base for relative links.
        server.routes[QStringLiteral("/moved/hostile")] = redirect("/news/hostile.xml");
        server.routes[QStringLiteral("/to-file")] = redirect("file:///etc/passwd");
        server.routes[QStringLiteral("/loop")] = redirect("/loop");
        // Headers and the start of the body, then nothing more.
        server.routes[QStringLiteral("/slow")] = [](QTcpSocket *socket) {
            // Announces 5000 bytes and sends four. The connection stays open, so the client can
            // end only by its own deadline.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nContent-Length: 5000\r\n\r\n<rss");
        };
        // The feed, after the other sources of a run have been shown.
        server.routes[QStringLiteral("/late.xml")] = [feed](QTcpSocket *socket) {
            // Passing the socket as context cancels the timer if the connection is gone before the
            // 300 milliseconds are over, and the handler then does not touch a deleted socket.
            QTimer::singleShot(300, socket, [socket, feed] {
                TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n", feed);
            });
        };
        // Header lines for ever.
        server.routes[QStringLiteral("/flood")] = [](QTcpSocket *socket) {
            // As a child of the socket the timer is deleted with it, which ends the flood when the
            // client hangs up.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] {
                // Each write is 2000 lines of 22 bytes, 44,000 bytes in all. Waiting until less
                // than 64 KiB is pending keeps the send buffer small when the client stops
                // reading, and two writes already exceed the limit of 65,536 bytes that the test
                // expects to be reported.
                if (socket->bytesToWrite() < 64 * 1024)
                    socket->write(QByteArray("X-Filler: 0123456789\r\n").repeated(2000));
            });
            timer->start(5);
            // Sent before the first filler line, since the timer can fire only after this handler
            // has returned to the event loop.
            socket->write("HTTP/1.1 200 OK\r\n");
        };
        server.routes[QStringLiteral("/bad-chunk")] = [](QTcpSocket *socket) {
            // "zz" stands where the chunk size belongs and is not a hexadecimal number.
            TestServer::respond(socket, "200 OK", "Transfer-Encoding: chunked\r\n", "zz\r\n<rss/>\r\n0\r\n\r\n", false);
        };
        server.routes[QStringLiteral("/two-lengths")] = [](QTcpSocket *socket) {
            // The header states 3 bytes for a body of 20, and the expected error speaks of
            // conflicting headers, so this value has to reach the client next to the true length.
            TestServer::respond(socket, "200 OK", "Content-Length: 3\r\n", "<rss version=\"2.0\"/>");
        };
        server.routes[QStringLiteral("/big")] = [](QTcpSocket *socket) {
            // 300,000 bytes without an announced length, so the client can find out only by
            // counting what arrives. The route below sends the same body with its length
            // announced, where the header alone is enough to refuse it.
            TestServer::respond(
                socket, "200 OK", "Content-Type: application/rss+xml\r\n", QByteArray(300 * 1000, ' '), false);
        };
        server.routes[QStringLiteral("/big-declared")] = [](QTcpSocket *socket) {
            TestServer::respond(socket, "200 OK", "Content-Type: application/rss+xml\r\n", QByteArray(300 * 1000, ' '));
        };
    }

    TestServer server;
};

// The result of runToolOnTerminal. An exit code of -1 means that the run could not be set up or
// that the tool did not end normally.
struct TerminalRun {
    int exitCode = -1;
    // What reached the terminal, as written.
    QByteArray terminal;
    // Standard output when it was a pipe. It stays empty when the output went to the terminal,
    // where it is mixed into the bytes above in the order written.
    QString out;
};

// Runs the tool with standard error on a pseudo-terminal, and standard output
// too when shared; serves this thread's servers meanwhile.
TerminalRun runToolOnTerminal(const QStringList &arguments, bool outputOnTerminal)
{
    TerminalRun run;
    int master = -1;
    int slave = -1;
    termios raw;
    cfmakeraw(&raw);
    // The raw settings turn off output processing. A terminal that translates would turn each \n
    // into \r\n, and the check that a --jsonl run writes no \r could not hold.
    if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    // This process keeps the other end open itself, so a blocking read would wait for ever once
    // the data is used up. Non-blocking reads return -1 instead, and that ends the loop in drain.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    const auto drain = [&run, master] {
        char bytes[4096];
        ssize_t size = 0;
        while ((size = read(master, bytes, sizeof bytes)) > 0)
            run.terminal.append(bytes, int(size));
    };
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    // QProcess redirects to a file name and not to a descriptor, so the child opens the terminal
    // by its path.
    const QString terminal = QString::fromLocal8Bit(ttyname(slave));
    process.setStandardErrorFile(terminal);
    if (outputOnTerminal)
        process.setStandardOutputFile(terminal);
    // Reads while the tool runs. A pseudo-terminal buffers little, and a tool that is blocked on
    // writing would not come to its end.
    QSocketNotifier notifier(master, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, drain);
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop, &QEventLoop::quit);
    // Ends the wait after a minute even if the tool hangs; the state is checked below to tell this
    // from a normal end.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // Started after the connections above are made, so the finished signal cannot be missed. The
    // event loop is what lets servers in this thread answer the tool, which waiting with
    // waitForFinished() would not guarantee.
    process.start(QStringLiteral(RIVORA_TOOL_PATH), arguments);
    process.closeWriteChannel();
    loop.exec();
    if (process.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the tool did not finish";
        process.kill();
        // Waits for the killed process to be gone, so that the exit status read below is final. It
        // is then no normal exit and becomes -1.
        process.waitForFinished();
    }
    // Picks up what the tool wrote between the last notification and its end. This has to come
    // before the descriptors are closed.
    drain();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (!outputOnTerminal)
        run.out = QString::fromUtf8(process.readAllStandardOutput());
    close(master);
    close(slave);
    return run;
}

// The lines a terminal shows for bytes that return with \r, erase to the end
// of the line with ESC [K and end a line with \n.
QStringList screen(const QByteArray &bytes)
{
    // Keeps one line and a cursor column, as a terminal does. For the bytes "1/2", \r, "ab", ESC
    // [K, \n the line is first "1/2", then "ab2" after overwriting, then "ab" once the rest is
    // erased, and that is the line returned.
    QStringList lines;
    QString line;
    int column = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r') {
            // Moves the cursor only. The old text stays until it is overwritten or erased, so a
            // progress line that is not cleaned up remains visible to the test.
            column = 0;
        } else if (c == '\n') {
            lines.append(line);
            line.clear();
            column = 0;
        } else if (bytes.mid(i, 3) == "\033[K") {
            line.truncate(column);
            // Together with the loop's own step this passes over the three bytes of the sequence.
            i += 2;
        } else {
            // The column is never beyond the end of the line, because it grows by one with each
            // character and truncate cuts the line exactly at it. Appending therefore puts the
            // character in the right place. Each byte takes one column, which fits the ASCII text
            // compared here.
            if (column < line.size())
                line[column] = QLatin1Char(c);
            else
                line.append(QLatin1Char(c));
            ++column;
        }
    }
    // Text after the last \n is on the screen too. An empty rest is dropped, so output that ends
    // in a newline gives no additional line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

TEST_F(RivoraToolHttp, ProgressLineOnlyWhereItRunsIntoNothing)
{
    // The delayed feed leaves time in which one of two sources is done; the progress text "1/2
    // done" can be expected only because of that.
    const QString late = server.url(QStringLiteral("/late.xml"));
    const QString sample = samplePath();
    // Output and progress on one terminal: the line goes before each output,
    // and what stays on the screen is the output and the table.
    const TerminalRun shared = runToolOnTerminal({sample, late}, true);
    EXPECT_EQ(shared.exitCode, 0);
    EXPECT_TRUE(shared.terminal.contains("1/2 done, 0 failed")) << shared.terminal.toStdString();
    const QStringList lines = screen(shared.terminal);
    // The summary ends in a newline, so splitting leaves an empty last element. The lines to
    // compare are therefore the first size() - 1, and the line at that index must already belong
    // to the table.
    const QStringList expected = QStringLiteral("==> %1 <==\n%3\n==> %2 <==\n%3")
                                     .arg(sample, late, QString::fromUtf8(sampleSummary))
                                     .split(QLatin1Char('\n'));
    // Makes sure there is at least one line after the two outputs, since at() below reads it.
    ASSERT_GT(lines.size(), expected.size() - 1) << shared.terminal.toStdString();
    EXPECT_EQ(lines.mid(0, expected.size() - 1), expected.mid(0, expected.size() - 1)) << shared.terminal.toStdString();
    EXPECT_EQ(lines.at(expected.size() - 1), QStringLiteral("sources                        2"));
    // The raw bytes did hold the progress text, as checked above. On the screen nothing of it may
    // be left, so it was erased before each output.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QLatin1String("done,")));

    // JSON lines on the terminal of standard error: no progress line at all.
    const TerminalRun jsonl = runToolOnTerminal({QStringLiteral("--jsonl"), sample, late}, true);
    EXPECT_EQ(jsonl.exitCode, 0);
    EXPECT_FALSE(jsonl.terminal.contains("done,"));
    EXPECT_FALSE(jsonl.terminal.contains('\r'));
    const QList<QByteArray> records = jsonl.terminal.split('\n');
    // Two records ended by newlines give at least three pieces, the third being whatever follows
    // the second newline.
    ASSERT_GE(records.size(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(QJsonDocument::fromJson(records.at(i)).isObject()) << records.at(i).toStdString();

    // JSON into a pipe: the progress line shows on the terminal, the output
    // is one document.
    const TerminalRun piped = runToolOnTerminal({QStringLiteral("--json"), sample, late}, false);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_TRUE(piped.terminal.contains("1/2 done, 0 failed")) << piped.terminal.toStdString();
    // With standard output on a pipe the progress text cannot get into it; if it did, the document
    // would not parse and the array would be empty.
    EXPECT_EQ(QJsonDocument::fromJson(piped.out.toUtf8()).array().size(), 2) << piped.out.toStdString();
}

TEST_F(RivoraToolHttp, FeedPageAndRedirectLoad)
{
    const ToolRun feed = runTool({server.url(QStringLiteral("/feed.xml"))});
    EXPECT_EQ(feed.exitCode, 0);
    EXPECT_EQ(feed.out, QString::fromUtf8(sampleSummary));
    EXPECT_EQ(feed.err, QStringLiteral(""));
    // Guards front() below, and shows that a plain load takes a single request.
    ASSERT_EQ(server.userAgents.size(), 1);
    // The space after the version is part of the check: more text follows the tool's own name and
    // version.
    EXPECT_TRUE(server.userAgents.front().startsWith(QLatin1String("rivora/0.1.0 ")))
        << server.userAgents.front().toStdString();

    // The page's feed is followed, and the tool says so.
    const ToolRun page = runTool({server.url(QStringLiteral("/page.html"))});
    EXPECT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.out, QString::fromUtf8(sampleSummary));
    // A notice and not an error: the status is 0 and the output is the same as for the feed's own
    // address.
    EXPECT_EQ(page.err,
        QStringLiteral("rivora: %1 advertises the feed %2\n")
            .arg(server.url(QStringLiteral("/page.html")), server.url(QStringLiteral("/feed.xml"))));

    const ToolRun redirect = runTool({QStringLiteral("--json"), server.url(QStringLiteral("/redirect"))});
    EXPECT_EQ(redirect.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(redirect.out.toUtf8())[QStringLiteral("title")].toString(),
        QStringLiteral("Rivora Sample News"));

    // The requests of all three runs in order, since the list is not cleared in between: one for
    // the feed, two for the page and its feed, two for the redirect and its target.
    EXPECT_EQ(server.paths,
        QStringList({QStringLiteral("/feed.xml"), QStringLiteral("/page.html"), QStringLiteral("/feed.xml"),
            QStringLiteral("/redirect"), QStringLiteral("/feed.xml")}));
}

// Against the feed's URL after redirects, not the one asked for.
TEST_F(RivoraToolHttp, SanitizeResolvesAgainstTheFeedUrl)
{
    // Both addresses end at the same feed and must give the same links. For the second, taking the
    // address asked for as the base would give "/moved/pic.png".
    for (const char *path : {"/news/hostile.xml", "/moved/hostile"}) {
        SCOPED_TRACE(path);
        const ToolRun run =
            runTool({QStringLiteral("--sanitize"), QStringLiteral("--json"), server.url(QLatin1String(path))});
        EXPECT_EQ(run.exitCode, 0);
        const QJsonObject fields = htmlFields(run.out);
        EXPECT_EQ(fields[QStringLiteral("itemDescription")].toString(),
            QStringLiteral("<p>Read <a href=\"%1\" rel=\"nofollow noopener\">more</a></p>")
                .arg(server.url(QStringLiteral("/more"))));
        EXPECT_EQ(fields[QStringLiteral("itemContent")].toString(),
            QStringLiteral("<div><img src=\"%1\" alt=\"P\"></div>").arg(server.url(QStringLiteral("/news/pic.png"))));
    }
}

TEST_F(RivoraToolHttp, DiscoveryIsFollowedOnceAndOnlyWhenAllowed)
{
    const QString page = server.url(QStringLiteral("/page.html"));
    const QString feed = server.url(QStringLiteral("/feed.xml"));
    const ToolRun noFollow = runTool({QStringLiteral("--no-follow"), page});
    // Status 5 says that the source is a page with a feed that was not fetched. It differs from 4,
    // which the second part of this test gets when the address it followed turns out to be no
    // feed.
    EXPECT_EQ(noFollow.exitCode, 5);
    EXPECT_EQ(noFollow.out, QStringLiteral(""));
    EXPECT_EQ(noFollow.err,
        QStringLiteral("rivora: %1 advertises the feed %2\n"
                       "rivora: MalformedXml: %1 (not following the feed: --no-follow)\n")
            .arg(page, feed));

    // A page that advertises another page: the second one is not followed.
    const QString page2 = server.url(QStringLiteral("/page2.html"));
    const ToolRun twice = runTool({page2});
    EXPECT_EQ(twice.exitCode, 4);
    EXPECT_EQ(twice.out, QStringLiteral(""));
    // The first page is followed to the second, whose own link is reported but not fetched. The
    // reason is then the error from reading that page as XML: its link element is still open when
    // </head> ends, at column 95.
    EXPECT_EQ(twice.err,
        QStringLiteral("rivora: %1 advertises the feed %2\n"
                       "rivora: %2 advertises the feed %3\n"
                       "rivora: MalformedXml: %2: line 1, column 95: tag mismatch\n")
            .arg(page2, page, feed));
    // One request from the first run and two from the second. The feed itself is on the server but
    // was not asked for.
    EXPECT_EQ(server.paths,
        QStringList({QStringLiteral("/page.html"), QStringLiteral("/page2.html"), QStringLiteral("/page.html")}));
}

TEST_F(RivoraToolHttp, TransferFailures)
{
    // Listening on port 0 gets a free port from the system. Closing the server again leaves an
    // address on which nothing listens, so the connection is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(closed.serverPort());
    closed.close();

    // "requests" is how many times the server is asked. It is 6 for the redirect loop, the first
    // request and the five redirects allowed after it, and 0 where the connection is refused.
    const struct {
        const char *name;
        QStringList arguments;
        QString source;
        QString reason;
        int requests;
    } cases[] = {
        {"NotFound", {}, server.url(QStringLiteral("/missing.xml")), QStringLiteral("HTTP 404 Not Found"), 1},
        {"RedirectToFile", {}, server.url(QStringLiteral("/to-file")),
            QStringLiteral("refused redirect to file:///etc/passwd"), 1},
        {"RedirectLoop", {}, server.url(QStringLiteral("/loop")), QStringLiteral("more than 5 redirects"), 6},
        {"Slow", {QStringLiteral("--timeout"), QStringLiteral("1")}, server.url(QStringLiteral("/slow")),
            QStringLiteral("timed out after 1 s"), 1},
        {"BigBody", {QStringLiteral("--max-bytes"), QStringLiteral("100000")}, server.url(QStringLiteral("/big")),
            QStringLiteral("larger than the limit of 100000 bytes"), 1},
        {"BigDeclaredBody", {QStringLiteral("--max-bytes"), QStringLiteral("100000")},
            server.url(QStringLiteral("/big-declared")), QStringLiteral("larger than the limit of 100000 bytes"), 1},
        {"ConnectionRefused", {}, refusedUrl, QStringLiteral("connection refused by 127.0.0.1"), 0},
        {"HeaderFlood", {}, server.url(QStringLiteral("/flood")),
            QStringLiteral("malformed HTTP answer from 127.0.0.1: headers longer than 65536 bytes"), 1},
        {"MalformedChunks", {}, server.url(QStringLiteral("/bad-chunk")),
            QStringLiteral("malformed chunked body: bad chunk size 'zz'"), 1},
        {"ConflictingLengths", {}, server.url(QStringLiteral("/two-lengths")),
            QStringLiteral("conflicting Content-Length headers"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The record grows over the life of the server; without clearing it the counts would
        // include the earlier cases.
        server.paths.clear();
        const ToolRun run = runTool(QStringList(c.arguments) << c.source);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, QStringLiteral(""));
        EXPECT_EQ(run.err, QStringLiteral("rivora: RetrieverError: %1: %2\n").arg(c.source, c.reason));
        // Only the source itself is asked for, and never again.
        EXPECT_EQ(server.paths.size(), c.requests);
        // Every recorded path has to be the source's own. That holds for the redirect to a file,
        // where nothing further is asked for, and for the loop, which leads back to the same path
        // each time.
        EXPECT_EQ(server.paths.count(QUrl(c.source).path()), server.paths.size())
            << server.paths.join(QLatin1Char(' ')).toStdString();
    }
    // TLS to a server that answers in plain HTTP: the handshake fails, in
    // words (the TLS library's own reason follows).
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, [&plain] {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left. Each socket deletes itself once it is disconnected.
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
        }
    });
    const QString tls = QStringLiteral("https://127.0.0.1:%1/feed.xml").arg(plain.serverPort());
    const ToolRun run = runTool({tls});
    EXPECT_EQ(run.exitCode, 3);
    // Only the beginning is compared, because the text after it is the TLS library's and differs
    // between libraries.
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("rivora: RetrieverError: %1: TLS failure with 127.0.0.1: ").arg(tls)))
        << run.err.toStdString();
}

// A reader's "add subscription" from a page's address: relative links
// resolve against the page's directory, hreflang is no href, and language
// and HTML alternates are no feeds.
TEST_F(RivoraToolHttp, PageLinksResolveAsABrowserResolvesThem)
{
    const auto serve = [](const QByteArray &type, const QByteArray &body) {
        return [type, body](QTcpSocket *socket) {
            TestServer::respond(socket, "200 OK", "Content-Type: " + type + "\r\n", body);
        };
    };
    // The two links that must be passed over come first, so taking simply the first alternate
    // would fetch the wrong address. The one for the feed has an hreflang as well, so that
    // attribute alone must not rule a link out.
    const QByteArray page = "<!DOCTYPE html><html><head><link rel=\"alternate\" hreflang=\"de\" href=\"/de/\">"
                            "<link rel=\"alternate\" type=\"text/html\" href=\"print.html\">"
                            "<link rel=\"alternate\" hreflang=\"en\" type=\"application/rss+xml\" href=\"feed.xml\">"
                            "</head><body></body></html>";
    // The page is served with and without a file name. In both cases its directory is "/blog/", so
    // "feed.xml" has to become "/blog/feed.xml".
    server.routes[QStringLiteral("/blog/index.html")] = serve("text/html", page);
    server.routes[QStringLiteral("/blog/")] = serve("text/html", page);
    server.routes[QStringLiteral("/blog/feed.xml")] = serve("application/rss+xml", readFile(samplePath()));
    for (const char *path : {"/blog/index.html", "/blog/"}) {
        SCOPED_TRACE(path);
        server.paths.clear();
        const ToolRun run = runTool({server.url(QLatin1String(path))});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, QString::fromUtf8(sampleSummary));
        // Exactly two requests: the page and the right feed. A request for the translated or the
        // printable page would show up here.
        EXPECT_EQ(server.paths, QStringList({QLatin1String(path), QStringLiteral("/blog/feed.xml")}));
    }
}

// A broken feed and an Atom feed without its namespace hold links, but they
// are no pages: nothing of theirs is fetched.
TEST_F(RivoraToolHttp, BytesThatAreNoPageAreNotSearchedForLinks)
{
    // Points at a feed that the server really has. If the tool did follow the link, the run would
    // succeed and the path would be recorded, so the checks below cannot pass by accident.
    const QByteArray link =
        "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"" + server.url("/feed.xml").toUtf8() + "\"/>";
    // --strict turns off recovery, so the mismatched tag stays an error. On the second line
    // "<entry><title>x" takes 15 columns and "</entry>" ends at column 23 while title is still
    // open, which is the position reported.
    const ToolRun broken = runTool({QStringLiteral("--strict"), QStringLiteral("-")},
        "<feed xmlns=\"http://www.w3.org/2005/Atom\">" + link + "\n<entry><title>x</entry></feed>");
    EXPECT_EQ(broken.exitCode, 4);
    EXPECT_EQ(broken.out, QStringLiteral(""));
    EXPECT_EQ(broken.err, QStringLiteral("rivora: MalformedXml: -: line 2, column 23: tag mismatch\n"));
    const ToolRun noNamespace = runTool({QStringLiteral("-")}, "<feed>" + link + "</feed>");
    EXPECT_EQ(noNamespace.exitCode, 4);
    EXPECT_EQ(noNamespace.err,
        QStringLiteral("rivora: NoParserAccepted: -: an Atom feed element without the Atom namespace "
                       "http://www.w3.org/2005/Atom\n"));
    EXPECT_EQ(server.paths, QStringList());
}

// --discover lists a page's feeds and icons; --probe asks for the six common
// paths, once each, only when the page advertises no feed.
TEST_F(RivoraToolHttp, DiscoverListsWhatAPageAdvertisesAndProbesOnlyForNothing)
{
    const auto serve = [](const QByteArray &body) {
        return
            [body](QTcpSocket *socket) { TestServer::respond(socket, "200 OK", "Content-Type: text/html\r\n", body); };
    };
    // The icon's address is relative to the page and its attributes have no quotes, as HTML
    // allows. There is no alternate link, so probing has a reason to start.
    server.routes[QStringLiteral("/blog/plain.html")] =
        serve("<!DOCTYPE html><link rel=\"shortcut icon\" sizes=16x16 href=favicon.png><p>Nothing to follow");
    // A page at a feed's path is no feed.
    server.routes[QStringLiteral("/rss")] = serve("<html><body>not a feed</body></html>");
    const QString plain = server.url(QStringLiteral("/blog/plain.html"));

    const ToolRun probed = runTool({QStringLiteral("--discover"), QStringLiteral("--probe"), plain});
    // A feed was found only by probing, and that is enough for status 0. The title in the output
    // is read from the feed, as the page names none.
    EXPECT_EQ(probed.exitCode, 0);
    EXPECT_EQ(probed.out,
        QStringLiteral("feed\t%1\tapplication/rss+xml\tRivora Sample News\nicon\t%2\tshortcut icon\t16x16\n")
            .arg(server.url(QStringLiteral("/feed.xml")), server.url(QStringLiteral("/blog/favicon.png"))));
    EXPECT_EQ(probed.err, QStringLiteral(""));
    // The page first, then the common paths in a fixed order, taken from the root of the server
    // and not from "/blog/". All six are asked for even though "/feed.xml" is found before the
    // last. "/rss" answers with a page and is therefore not listed.
    EXPECT_EQ(server.paths,
        QStringList({QStringLiteral("/blog/plain.html"), QStringLiteral("/feed"), QStringLiteral("/rss"),
            QStringLiteral("/rss.xml"), QStringLiteral("/atom.xml"), QStringLiteral("/feed.xml"),
            QStringLiteral("/index.xml")}));
    // Holds for the page as well as for the probes: each request names JSON Feed among the types
    // it accepts.
    for (const TestSupport::Request &request : server.requests)
        EXPECT_TRUE(request.headers.value("accept").contains("application/feed+json")) << request.path.toStdString();

    server.paths.clear();
    const ToolRun unprobed = runTool({QStringLiteral("--discover"), plain});
    // Without --probe no feed is found, which is a failure with status 4. The icon is still
    // printed, so the output can be of use although the run failed.
    EXPECT_EQ(unprobed.exitCode, 4);
    EXPECT_EQ(unprobed.out,
        QStringLiteral("icon\t%1\tshortcut icon\t16x16\n").arg(server.url(QStringLiteral("/blog/favicon.png"))));
    EXPECT_EQ(unprobed.err, QStringLiteral("rivora: %1: no feed found\n").arg(plain));

    const ToolRun advertised = runTool({QStringLiteral("--discover"), QStringLiteral("--probe"),
        QStringLiteral("--json"), server.url(QStringLiteral("/page.html"))});
    EXPECT_EQ(advertised.exitCode, 0);
    const QJsonObject listed = QJsonDocument::fromJson(advertised.out.toUtf8()).object();
    // Here the title "F" is the one in the page's link element, and the feed itself is not loaded
    // to get it.
    EXPECT_EQ(listed.value(QStringLiteral("feeds")).toArray(),
        QJsonArray({QJsonObject{{QStringLiteral("url"), server.url(QStringLiteral("/feed.xml"))},
            {QStringLiteral("type"), QStringLiteral("application/rss+xml")},
            {QStringLiteral("title"), QStringLiteral("F")}}}));
    EXPECT_EQ(listed.value(QStringLiteral("probed")).toArray(), QJsonArray());
    // Two entries since the record was cleared, one page for each run. --probe was given in the
    // second run but had no effect, because the page advertises a feed.
    EXPECT_EQ(server.paths, QStringList({QStringLiteral("/blog/plain.html"), QStringLiteral("/page.html")}));
}

} // namespace

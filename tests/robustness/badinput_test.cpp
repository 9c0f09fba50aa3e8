// Hostile and damaged documents through the public entry point: what the
// caller gets back for each, and that nothing outside the input is read.
#include "readall.h"
#include "testsupport.h"

#include "documentsource.h"
#include "parsercollection.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryFile>
#include <QTextCodec>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// What one parse gave: the feed, null if it was refused, the error code, and the messages logged
// on the way.
struct Outcome {
    FeedPtr feed;
    ErrorCode error;
    QStringList log;
    // Every value and dump the feed hands out.
    QString texts;
};

// Parses the bytes and reads the whole result. The capture starts before parse(), and the log is
// copied last, so it also holds messages logged while the feed is read. The braced initialisers
// run from left to right, which takes the error straight after the parse and before the reading. A
// refused document passes a null feed to readEverything().
Outcome parseBytes(const QByteArray &bytes)
{
    TestSupport::LogCapture log;
    const FeedPtr feed = parse(DocumentSource(bytes, QStringLiteral("http://example.org/feed.xml")));
    Outcome outcome{feed, parserCollection()->lastError(), QStringList(), TestSupport::readEverything(feed)};
    outcome.log = log.messages();
    return outcome;
}

QByteArray rss(const QByteArray &channel, const QByteArray &doctype = QByteArray())
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype + "<rss version=\"2.0\">\n<channel>\n" + channel
        + "\n</channel>\n</rss>\n";
}

QByteArray billionLaughs()
{
    QByteArray doctype = "<!DOCTYPE rss [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        // The first level refers to the plain "lol" entity, and level i to the one numbered i - 1.
        const QByteArray previous = i == 1 ? QByteArray("lol") : "lol" + QByteArray::number(i - 1);
        doctype += "<!ENTITY lol" + QByteArray::number(i) + " \"" + ("&" + previous + ";").repeated(10) + "\">\n";
    }
    return rss("<title>&lol9;</title>", doctype + "]>\n");
}

} // namespace

TEST(BadInput, BillionLaughsIsRefused)
{
    const Outcome outcome = parseBytes(billionLaughs());
    EXPECT_FALSE(outcome.feed);
    EXPECT_EQ(outcome.error, MalformedXml);
    EXPECT_EQ(outcome.log,
        QStringList(QStringLiteral("entity references expanding by more than 1048576 characters on line 16")));
}

// Each expansion is small enough for Qt; only the whole would be gigabytes.
TEST(BadInput, ManyReferencesToOneLongEntityAreRefused)
{
    // 4000 characters times 100000 references make 400 million, while the limit of 1048576 is
    // passed after about 263 of them.
    const QByteArray doctype = "<!DOCTYPE rss [<!ENTITY a \"" + QByteArray(4000, 'a') + "\">]>\n";
    const Outcome outcome = parseBytes(rss("<title>" + QByteArray("&a;").repeated(100000) + "</title>", doctype));
    EXPECT_FALSE(outcome.feed);
    EXPECT_EQ(outcome.error, MalformedXml);
    EXPECT_EQ(outcome.log,
        QStringList(QStringLiteral("entity references expanding by more than 1048576 characters on line 5")));
}

TEST(BadInput, ExternalEntitiesAreNeverRead)
{
    const QByteArray marker = "MARKER-7f3c-from-a-local-file";
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/rivora-secret-XXXXXX.txt"));
    ASSERT_TRUE(file.open());
    file.write(marker + "\n");
    file.close();
    const QByteArray path = QFile::encodeName(file.fileName());
    const QByteArray uri = "file://" + path;

    // The reference stays unexpanded in the DOM, so the title holds only
    // what surrounds it; an undeclared one keeps its text.
    struct Case {
        const char *name;
        QByteArray xml;
        ErrorCode error;
        QString title;
    };
    const QByteArray secret = "<!ENTITY secret SYSTEM \"" + uri + "\">";
    auto subset = [](const QByteArray &root, const QByteArray &declarations) {
        return "<!DOCTYPE " + root + " [" + declarations + "]>\n";
    };
    const QByteArray atom =
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>&secret;</title><entry><content "
        "type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\">&secret;</div></content></entry></feed>";
    const QByteArray rdf =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
        "<channel rdf:about=\"http://example.org/\"><title>&secret;</title><items><rdf:Seq>"
        "<rdf:li rdf:resource=\"http://example.org/1\"/></rdf:Seq></items></channel>"
        "<item rdf:about=\"http://example.org/1\"><title>&secret;</title>"
        "<description rdf:parseType=\"Literal\">&secret;</description></item></rdf:RDF>";
    const Case cases[] = {
        {"general entity by file URI", rss("<title>&secret;</title>", subset("rss", secret)), Success,
            QStringLiteral("")},
        {"general entity by path",
            rss("<title>&secret;</title><description>[&secret;]</description>",
                subset("rss", "<!ENTITY secret SYSTEM \"" + path + "\">")),
            Success, QStringLiteral("")},
        {"nested in an internal entity",
            rss("<title>&wrap;</title>", subset("rss", secret + "<!ENTITY wrap \"(&secret;)\">")), Success,
            QStringLiteral("()")},
        {"public identifier",
            rss("<title>&secret;</title>", subset("rss", "<!ENTITY secret PUBLIC \"-//X//Y//EN\" \"" + uri + "\">")),
            Success, QStringLiteral("")},
        {"parameter entity", rss("<title>t</title>", subset("rss", "<!ENTITY % ext SYSTEM \"" + uri + "\">\n%ext;\n")),
            Success, QStringLiteral("t")},
        {"external subset", rss("<title>&secret;</title>", "<!DOCTYPE rss SYSTEM \"" + uri + "\">\n"), Success,
            QStringLiteral("&amp;secret;")},
        {"in an attribute value",
            rss("<title>t</title><image><url a=\"&secret;\">u</url></image>", subset("rss", secret)), MalformedXml,
            QString()},
        {"atom", subset("feed", secret) + atom, Success, QStringLiteral("")},
        {"rdf", subset("rdf:RDF", secret) + rdf, Success, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = parseBytes(c.xml);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(!outcome.feed, c.error != Success);
        EXPECT_FALSE(outcome.texts.contains(QString::fromLatin1(marker)));
        if (outcome.feed) {
            EXPECT_STR(outcome.feed->title(), c.title);
        }
        TestSupport::LogCapture log;
        EXPECT_FALSE(DocumentSource(c.xml, QString()).asDomDocument().toByteArray().contains(marker));
    }
}

TEST(BadInput, NestingHundredThousandDeepIsRefused)
{
    const QByteArray deep = QByteArray("<div>").repeated(100000) + QByteArray("</div>").repeated(100000);
    const Outcome outcome = parseBytes(rss("<title>t</title>\n<description>" + deep + "</description>"));
    EXPECT_FALSE(outcome.feed);
    EXPECT_EQ(outcome.error, MalformedXml);
    EXPECT_EQ(outcome.log, QStringList(QStringLiteral("elements nested deeper than 2048 levels on line 5")));
}

// Just under the limit every format still reads the document, however its
// code walks the tree.
TEST(BadInput, NestingAtTheLimitIsRead)
{
    // The 8 levels leave room for the elements around the nested ones, of which there are at most
    // four: rss, channel, item and description.
    const int depth = DocumentSource::maximumDepth - 8;
    const QByteArray open = QByteArray("<div>").repeated(depth);
    const QByteArray close = QByteArray("</div>").repeated(depth);
    const QByteArray xhtml = QByteArray("<div xmlns=\"http://www.w3.org/1999/xhtml\">").repeated(depth);
    // The nesting sits in the item's content and, except for Atom 0.3, also in an unknown element
    // foo, so that code handling foreign elements meets the same depth.
    const struct {
        const char *name;
        QByteArray xml;
    } cases[] = {
        {"rss2",
            rss("<title>t</title><item><title>i</title><description>" + open + "x" + close + "</description><foo>"
                + open + close + "</foo></item>")},
        {"atom",
            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>t</title><entry><title>i</title><content "
            "type=\"xhtml\">"
                + xhtml + "x" + close + "</content><foo>" + open + close + "</foo></entry></feed>"},
        {"atom 0.3",
            "<feed version=\"0.3\" xmlns=\"http://purl.org/atom/ns#\"><title>t</title><entry><title>i</title>"
            "<content type=\"application/xhtml+xml\" mode=\"xml\">"
                + xhtml + "x" + close + "</content></entry></feed>"},
        {"rdf",
            "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" xmlns=\"http://purl.org/rss/1.0/\">"
            "<channel rdf:about=\"http://example.org/\"><title>t</title></channel><item "
            "rdf:about=\"http://example.org/1\">"
            "<title>i</title><description rdf:parseType=\"Literal\">"
                + open + "x" + close
                + "</description>"
                  "<foo>"
                + open + close + "</foo></item></rdf:RDF>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = parseBytes(c.xml);
        EXPECT_EQ(outcome.error, Success);
        // The -1 stands for a missing feed, so that case fails without dereferencing null and the
        // loop goes on to the next format.
        EXPECT_EQ(outcome.feed ? outcome.feed->items().size() : -1, 1);
    }
}

TEST(BadInput, MillionAttributesAreRefused)
{
    // The names a0 to a999999 are all different, because a repeated attribute would make the
    // document malformed by itself and hide the check on the number.
    QByteArray attributes;
    for (int i = 0; i < 1000000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    const Outcome outcome = parseBytes(rss("<title>t</title>\n<item" + attributes + "><title>i</title></item>"));
    EXPECT_FALSE(outcome.feed);
    EXPECT_EQ(outcome.error, MalformedXml);
    EXPECT_EQ(outcome.log, QStringList(QStringLiteral("element with more than 1024 attributes on line 5")));
}

TEST(BadInput, FiftyMegabyteTextNode)
{
    // 52428800 bytes of plain ASCII, so the byte count equals the number of characters compared at
    // the end.
    const int size = 50 * 1024 * 1024;
    const Outcome outcome = parseBytes(
        rss("<title>t</title><item><title>i</title><description>" + QByteArray(size, 'x') + "</description></item>"));
    EXPECT_EQ(outcome.error, Success);
    ASSERT_TRUE(outcome.feed);
    ASSERT_EQ(outcome.feed->items().size(), 1);
    EXPECT_EQ(outcome.feed->items().first()->description().size(), size);
}

// Qt decodes what it cannot read as U+FFFD and keeps going.
TEST(BadInput, InvalidUtf8BecomesReplacementCharacters)
{
    // 0xC3 needs a continuation byte and "(" is none, so it becomes one U+FFFD and the bracket
    // stays. 0xFF gives one more, and the three-byte sequence cut off after 0xE2 0x82 gives two.
    // The literal is split because c and d are hex digits and would otherwise be taken into the
    // escapes before them.
    const Outcome outcome = parseBytes(rss("<title>a\xC3(b\xFF"
                                           "c\xE2\x82"
                                           "d</title>"));
    EXPECT_EQ(outcome.error, Success);
    ASSERT_TRUE(outcome.feed);
    EXPECT_EQ(outcome.feed->title(), QStringLiteral("a\uFFFD(b\uFFFDc\uFFFD\uFFFDd"));
}

TEST(BadInput, Utf16WithByteOrderMark)
{
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<rss version=\"2.0\"><channel>"
                       "<title>Caf\u00E9&nbsp;\u4E2D</title><item><title>x</title></item></channel></rss>");
    const struct {
        const char *codec;
        QByteArray bom;
    } encodings[] = {{"UTF-16LE", QByteArray("\xFF\xFE")}, {"UTF-16BE", QByteArray("\xFE\xFF")}};
    for (const auto &encoding : encodings) {
        SCOPED_TRACE(encoding.codec);
        // IgnoreHeader keeps the encoder from writing a byte order mark of its own, so the one put
        // in front below is the only one.
        const QScopedPointer<QTextEncoder> encoder(
            QTextCodec::codecForName(encoding.codec)->makeEncoder(QTextCodec::IgnoreHeader));
        const Outcome outcome = parseBytes(encoding.bom + encoder->fromUnicode(text));
        EXPECT_EQ(outcome.error, Success);
        ASSERT_TRUE(outcome.feed);
        // Undeclared references are repaired in ASCII-compatible encodings
        // only; Qt drops this one.
        EXPECT_EQ(outcome.feed->title(), QStringLiteral("Caf\u00E9\u4E2D"));
    }
}

// Qt's parser lets NUL characters through in content but not at the end of
// the document.
TEST(BadInput, NulBytes)
{
    // Built with an explicit length, since a C string would end at the NUL; the expected title
    // below passes its length of 3 for the same reason.
    const QByteArray nul(1, '\0');
    {
        const Outcome outcome = parseBytes(rss("<title>a" + nul + "b</title>"));
        EXPECT_EQ(outcome.error, Success);
        ASSERT_TRUE(outcome.feed);
        EXPECT_EQ(outcome.feed->title(), QString::fromUtf8("a\0b", 3));
    }
    // A NUL before the XML declaration is refused just like those after the root element.
    for (const QByteArray &xml : {nul + rss("<title>t</title>"), rss("<title>t</title>") + nul + nul}) {
        const Outcome outcome = parseBytes(xml);
        EXPECT_FALSE(outcome.feed);
        EXPECT_EQ(outcome.error, MalformedXml);
    }
}

// A truncated document is malformed; only the whole one gives a feed.
TEST(BadInput, EveryPrefixOfRealLookingFeeds)
{
    for (const char *name : {"podcast_rss2.xml", "blog_atom.xml", "news_rdf.xml"}) {
        SCOPED_TRACE(name);
        const QByteArray whole = TestSupport::fixture(QStringLiteral("robustness/fixtures/") + QLatin1String(name));
        ASSERT_FALSE(whole.isEmpty());
        // Cutting only trailing white space leaves a whole document. For a file of 1000 bytes
        // ending in one line break, lengths 0 to 998 must fail, and 999 and 1000 must give a feed.
        // This relies on the fixtures ending with the root's closing tag and having no white space
        // in front.
        const int complete = whole.trimmed().size();
        for (int length = 0; length <= whole.size(); ++length) {
            const Outcome outcome = parseBytes(whole.left(length));
            if (length < complete) {
                // Asserts rather than expects, so the test stops at the first wrong length instead
                // of reporting thousands.
                ASSERT_FALSE(outcome.feed) << length;
                ASSERT_EQ(outcome.error, MalformedXml) << length;
            } else {
                ASSERT_TRUE(outcome.feed) << length;
                ASSERT_EQ(outcome.error, Success) << length;
            }
        }
    }
}

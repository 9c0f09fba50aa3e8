/*
 * Tests how a feed address is found in a web page, from the complete search down to its parts. The
 * page cases run raw bytes and a page address through discoverFeedURL and compare the encoded
 * result. They fix the preferences between competing links and the way relative addresses are
 * joined to the page's. Further tests cover the clean-up of the page text and the pre-scan in
 * LinkPattern, which must find the same links as a plain regular expression search. The last test
 * feeds in large repetitive pages that a naive search could not finish in reasonable time.
 */
#include "feeddiscovery_p.h"
#include "testsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <random>

using namespace Rivora;

namespace {

struct DiscoveryCase {
    // Also becomes part of the generated test's name, so it must be unique and consist of ASCII
    // letters and digits.
    const char *name;
    QByteArray page;
    // Read as UTF-8, unlike the page bytes, so that a case can use an international host name.
    const char *pageUrl;
    const char *expected; // FullyEncoded form; "" for an empty URL
};

// GoogleTest finds this overload through the namespace of its argument. Without it a failure would
// print the raw bytes of the struct instead of the case name.
void PrintTo(const DiscoveryCase &c, std::ostream *os)
{
    *os << c.name;
}

class FeedDiscoveryCases : public ::testing::TestWithParam<DiscoveryCase>
{
};

// The title stands between type and href, so the link is found only if other attributes may
// separate the two.
const char *const typedHead = R"(<html><head><link rel="stylesheet" href="/style.css">
<link rel="alternate" type="application/rss+xml" title="News" href="%1">
</head><body></body></html>)";

QByteArray typedPage(const char *href)
{
    // The single arg() call does not scan the inserted text again, so hrefs may contain sequences
    // such as "%20". A second chained arg() would take them for place markers.
    return QString::fromLatin1(typedHead).arg(QLatin1String(href)).toLatin1();
}

// Root-relative hrefs replace the page's path, bare names are appended to it. The page's query and
// fragment survive unless the href brings its own: "feed?x=%41" on "/d?p=2#f" gives
// "/d/feed?x=A#f", with the query replaced and the fragment kept. Anchors count only if absolute,
// on the page's host and with a lower-case feed ending. Pages with a zero byte need an explicit
// length, since the plain constructor would stop there. The split literal in the international
// host keeps the following "c" out of the hexadecimal escape.
const DiscoveryCase discoveryCases[] = {
    {"TypedAbsoluteHref", typedPage("http://feeds.example.com/news.xml"), "http://example.org/blog/",
        "http://feeds.example.com/news.xml"},
    {"TypedRootRelativeHref", typedPage("/feed/rss"), "https://example.org/blog/page.html?x=1#top",
        "https://example.org/feed/rss?x=1#top"},
    {"TypedSchemeRelativeHref", typedPage("//cdn.example.net/f.rss"), "https://example.org/blog",
        "https://cdn.example.net/f.rss"},
    // Appended to the whole path: a file name in the page path becomes a
    // directory step.
    {"TypedBareFileOnDirectoryPath", typedPage("feed.xml"), "http://example.org/blog",
        "http://example.org/blog/feed.xml"},
    {"TypedBareFileOnFilePath", typedPage("feed.xml"), "http://example.org/blog/index.html",
        "http://example.org/blog/index.html/feed.xml"},
    {"TypedPathIsDecodedBeforeAppending", typedPage("f%20x.xml"), "http://example.org/a%20b",
        "http://example.org/a%20b/f%20x.xml"},
    // The href's own query and fragment are kept, not turned into path text.
    {"TypedRootRelativeHrefWithQuery", typedPage("/index.php?format=feed&amp;type=rss#n"),
        "http://example.org/blog?p=2", "http://example.org/index.php?format=feed&amp;type=rss#n"},
    {"TypedBareFileWithQuery", typedPage("feed?x=%41"), "http://example.org/d?p=2#f",
        "http://example.org/d/feed?x=A#f"},
    {"UpperCaseAttributes",
        "<LINK REL=\"ALTERNATE\" TYPE=\"APPLICATION/RSS+XML\" HREF=\"http://example.org/Feed.XML\">",
        "http://example.org/", "http://example.org/Feed.XML"},
    {"SingleQuotedHref", "<link rel='alternate' type=\"application/rss+xml\" href='/rss'>", "http://example.org/",
        "http://example.org/rss"},
    {"UntypedAtomLink", "<link rel=\"alternate\" type=\"application/atom+xml\" href=\"/atom.xml\">",
        "http://example.org/x/", "http://example.org/atom.xml"},
    {"UntypedServiceFeed", "<link rel=\"service.feed\" href=\"http://example.org/s.atom\" title=\"x\">",
        "http://example.org/", "http://example.org/s.atom"},
    // Line breaks inside the tag are simplified away before matching.
    {"TagAcrossLines", "<link\r\n  rel=\"alternate\"\n\ttype=\"application/rss+xml\"\n  href=\"/lines.rss\">",
        "http://example.org/", "http://example.org/lines.rss"},
    {"TypedWinsOverEarlierUntyped",
        "<link rel=\"alternate\" type=\"text/html\" href=\"/other\">"
        "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"t\" href=\"/typed.rss\">",
        "http://example.org/", "http://example.org/typed.rss"},
    {"AnchorOnOtherHostSkipped",
        "<body><a href=\"http://other.example.com/feed.xml\">x</a> <a href=\"http://example.org/news.rdf\">y</a>",
        "http://example.org/index.html", "http://example.org/news.rdf"},
    {"AnchorHostDecoded", "<a href=\"http://xn--bcher-kva.example/f.rss\">x</a>",
        "http://b\xc3\xbc"
        "cher.example/",
        "http://xn--bcher-kva.example/f.rss"},
    {"AnchorUpperCaseTagAndAttribute", "<A HREF=\"http://example.org/a.rss\">x</A>", "http://example.org/",
        "http://example.org/a.rss"},
    {"AnchorExtensionIsCaseSensitive",
        "<a href=\"http://example.org/A.XML\">x</a><a href=\"http://example.org/b.Rss\">y</a>", "http://example.org/",
        ""},
    {"AnchorsOnlyRelativeOrForeign",
        "<a href=\"/feed.xml\">x</a> <a href=\"feed.rss\">y</a> <a href=\"http://elsewhere.example/f.rdf\">z</a>",
        "http://example.org/", ""},
    {"AnchorWithoutFeedEnding", "<a href=\"http://example.org/page.html\">x</a>", "http://example.org/", ""},
    {"ZeroByteBeforeLink", QByteArray("<html>\0<link rel=\"alternate\" href=\"/f.xml\">", 44), "http://example.org/",
        ""},
    {"ZeroByteAfterLink", QByteArray("<link rel=\"alternate\" href=\"/f.xml\">\0junk", 41), "http://example.org/",
        "http://example.org/f.xml"},
    // Latin-1 bytes pass through as characters.
    {"Latin1Href", "<link rel=\"alternate\" href=\"/caf\xe9.xml\">", "http://example.org/",
        "http://example.org/caf%C3%A9.xml"},
    // An empty href advertises nothing; the anchor below is used instead.
    {"EmptyHrefFallsThrough",
        "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"\"><a href=\"http://example.org/x.xml\">",
        "http://example.org/", "http://example.org/x.xml"},
    // JSON Feeds: the untyped pattern takes a link whose rel comes first; the
    // JSON Feed type finds the others, after every other way has failed.
    {"JsonFeedRelFirst", "<link rel=\"alternate\" type=\"application/feed+json\" href=\"/feed.json\">",
        "http://example.org/", "http://example.org/feed.json"},
    {"JsonFeedHrefFirst", "<LINK href='/feed.json' TYPE=\"Application/Feed+JSON\" rel=alternate/>",
        "http://example.org/blog/", "http://example.org/feed.json"},
    {"JsonFeedUnquotedAttributes", "<link type=application/feed+json href=https://example.org/f.json>",
        "http://example.org/", "https://example.org/f.json"},
    {"JsonFeedAfterAnchors",
        "<link href=\"/feed.json\" type=\"application/feed+json\"><a href=\"http://example.org/a.rss\">x</a>",
        "http://example.org/", "http://example.org/a.rss"},
    {"JsonFeedOtherTypeOrNoHref",
        "<link href=\"/a.json\" type=\"application/json\"><link type=\"application/feed+json\" href=\"\">"
        "<linkx type=\"application/feed+json\" href=\"/b.json\"><link type=\"application/feed+json\" href=\"/c.json",
        "http://example.org/", ""},
    {"NothingAdvertised", "<html><body><p>No feed here.</p></body></html>", "http://example.org/", ""},
    {"EmptyPage", "", "http://example.org/", ""},
};

TEST_P(FeedDiscoveryCases, FindsTheAdvertisedFeed)
{
    const DiscoveryCase &c = GetParam();
    const QUrl result = discoverFeedURL(c.page, QUrl(QString::fromUtf8(c.pageUrl)));
    // The fully encoded form is plain ASCII, with the host in its xn-- spelling and other
    // characters percent-encoded, so the expected values do not depend on the encoding of this
    // source.
    EXPECT_EQ(result.toString(QUrl::FullyEncoded), QString::fromLatin1(c.expected));
    // Tells a truly empty URL from one that merely prints as nothing.
    EXPECT_EQ(result.isEmpty(), *c.expected == '\0');
}

// Names each generated test after its case instead of its index, so a single page can be selected
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Pages, FeedDiscoveryCases, ::testing::ValuesIn(discoveryCases),
    [](const ::testing::TestParamInfo<DiscoveryCase> &info) { return std::string(info.param.name); });

TEST(FeedDiscoveryText, CutsAtZeroDecodesLatin1AndSimplifies)
{
    // The no-break space A0 counts as white space, so together with the blank after it it shrinks
    // to one space. Everything from the zero byte on is dropped, including the "d".
    EXPECT_EQ(FeedDiscovery::pageText(QByteArray(" \r\n a\t\tb\xe9\xa0 c \0 d", 17)), QStringLiteral("a b\u00e9 c"));
    EXPECT_EQ(FeedDiscovery::pageText(QByteArray()), QStringLiteral(""));
}

TEST(FeedDiscoveryPatterns, PreScanReadsEveryPattern)
{
    for (const QString &pattern : {FeedDiscovery::typedFeedLinkPattern(), FeedDiscovery::untypedFeedLinkPattern(),
             FeedDiscovery::anchorPattern()}) {
        SCOPED_TRACE(pattern.toStdString());
        EXPECT_TRUE(QRegularExpression(pattern).isValid());
        // An edit that moves a pattern outside the supported subset would still give right results
        // through the fallback, only without the pre-scan, so nothing but this check would show
        // it.
        EXPECT_TRUE(FeedDiscovery::LinkPattern(pattern).isScanned());
    }
    // Constructs outside the subset fall back to the plain search.
    for (const char *pattern : {"a+", "(?:ab)*", "\\d", "[\\w]", "^a", "a|b", "(?=a)"}) {
        SCOPED_TRACE(pattern);
        const FeedDiscovery::LinkPattern fallback{QString::fromLatin1(pattern)};
        EXPECT_FALSE(fallback.isScanned());
    }
}

// The pre-scanned search must give exactly what the plain unanchored search
// gives; texts made of the patterns' own tokens reach their corners.
TEST(FeedDiscoveryPatterns, SameMatchesAsThePlainSearch)
{
    // The tokens are joined without separators. Whole fragments make real matches likely, while
    // single letters, mixed case, near misses such as "servicefeed" and characters like "~" or E9
    // break matches at awkward places.
    const char *const tokens[] = {"rel", "REL", "=", "\"", "'", "alternate", "ALTERNATE", "service.feed",
        "service-feed", "servicefeed", "type", "\"application/rss+xml\"", "\"application/RSS+XML\"", "href", "HREF",
        "<a ", "<A ", "<a", ">", " ", "s", "S", "a", "x", "/f.xml", "<link rel=\"alternate\" ",
        "type=\"application/rss+xml\" ", "href=\"/f.xml\">", "//h/g.rss", "http://e.org/h.rdf", "-", "~", "$", "0",
        "\xe9", "\xa0", "\t"};
    const int tokenCount = int(sizeof(tokens) / sizeof(tokens[0]));
    // The fixed seed, together with plain modulo instead of a library distribution, gives the same
    // pages on every platform, so a failure can be repeated.
    std::mt19937 random(20261222);
    const QString patterns[] = {
        FeedDiscovery::typedFeedLinkPattern(), FeedDiscovery::untypedFeedLinkPattern(), FeedDiscovery::anchorPattern()};
    int matched = 0;
    for (const QString &pattern : patterns) {
        // Serves as the reference. The case option has to agree with how LinkPattern matches, or
        // the upper-case tokens would make the two differ.
        const QRegularExpression plain(pattern, QRegularExpression::CaseInsensitiveOption);
        const FeedDiscovery::LinkPattern scanned(pattern);
        for (int round = 0; round < 4000; ++round) {
            QByteArray page;
            const int length = 1 + int(random() % 40);
            for (int i = 0; i < length; ++i)
                page += tokens[random() % tokenCount];
            // Both searches get the cleaned text, the form in which tabs and runs of blanks have
            // already become single spaces.
            const QString text = FeedDiscovery::pageText(page);
            QStringList expected;
            QRegularExpressionMatchIterator it = plain.globalMatch(text);
            // The first capture group is the link itself, so both the order and the content of the
            // matches are compared.
            while (it.hasNext())
                expected.append(it.next().captured(1));
            SCOPED_TRACE(text.toStdString());
            ASSERT_EQ(scanned.links(text, true), expected);
            // With false the search stops at the first link; mid(0, 1) is that one-element list,
            // or an empty list if nothing matched.
            ASSERT_EQ(scanned.links(text, false), expected.mid(0, 1));
            // Counts pages with at least one match, not single matches, over all three patterns
            // and their 12000 pages.
            matched += expected.isEmpty() ? 0 : 1;
        }
    }
    // The generator must actually produce matches for the comparison to mean anything.
    EXPECT_GT(matched, 500);
}

TEST(FeedDiscoveryHostilePage, LongRunsFinishAndStillFindALateLink)
{
    // Each of these keeps an unanchored search busy for many minutes at this size.
    const char *const units[] = {"rel=alternate ", "rel=alternate type=\"application/rss+xml\"xx ", "<a <a href",
        "<link type=application/feed+json ", "<link x=\"\" "};
    // Each unit begins something that looks like a link but never completes it, so every
    // repetition is a new starting point that leads nowhere.
    for (const char *unit : units) {
        SCOPED_TRACE(unit);
        QByteArray page;
        while (page.size() < 300 * 1000)
            page += unit;
        // With nothing to find, the search cannot stop early and has to give up on every start. No
        // time is measured; a slow search shows itself by the test not finishing.
        EXPECT_TRUE(discoverFeedURL(page, QUrl(QStringLiteral("http://example.org/"))).isEmpty());
        // A search that kept its speed by giving up after some amount of text would pass the check
        // above but miss this link at the very end.
        page += "<link rel=\"alternate\" href=\"/late.xml\">";
        EXPECT_EQ(discoverFeedURL(page, QUrl(QStringLiteral("http://example.org/"))),
            QUrl(QStringLiteral("http://example.org/late.xml")));
    }
}

} // namespace

/*
 * Runs small HTML pages, given as raw bytes, through the page reader and compares the feeds it
 * finds with a plain text of one line per feed. Two parameterized tests share the table of pages:
 * one asks PageDiscovery directly, the other sends the same page through a Loader, with a
 * retriever that answers from memory, and expects the first feed of the list. Further tests cover
 * icons, default-constructed values and the check that tells HTML from feeds and other data. The
 * moc output is included at the end because the Q_OBJECT class is declared in this source file.
 */
#include "pagediscovery.h"

#include "dataretriever.h"
#include "documentsource.h"
#include "loader.h"
#include "testsupport.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Hands over its bytes at once, as served with a charset.
class PageRetriever : public DataRetriever
{
    Q_OBJECT

public:
    // Both arrays are kept as members because the loader asks for them later, through retrieve()
    // and charsetHint().
    PageRetriever(const QByteArray &bytes, const QByteArray &charset)
        : m_bytes(bytes)
        , m_charset(charset)
    {
    }

    // The signal is emitted inside the call, so a receiver has to be connected before it. The URL
    // is ignored: the page's address reaches the loader through loadFrom() alone.
    void retrieve(const QUrl &) override { emit dataRetrieved(m_bytes, true); }
    int errorCode() const override { return 0; }
    void abort() override {}
    // Stands in for the charset a server would name. The Windows1252ByHint page declares nothing
    // in its markup, so its accents come out right in the loader test only if this value is used.
    QByteArray charsetHint() const override { return m_charset; }

private:
    QByteArray m_bytes;
    QByteArray m_charset;
};

// One line per feed: "url type title", the URL fully encoded.
QString describe(const QList<DiscoveredLink> &links)
{
    // Type and title are written even when empty, so an untitled feed's line ends in a space and
    // one with neither ends in two. The expected texts carry those trailing spaces, and trimming
    // them would break the comparison. All three values go into a single arg() call, so percent
    // escapes in the URL are not taken for placeholders.
    QStringList lines;
    for (const DiscoveredLink &link : links)
        lines << QStringLiteral("%1 %2 %3").arg(link.url().toString(QUrl::FullyEncoded), link.type(), link.title());
    return lines.join(QLatin1Char('\n'));
}

// One page with the address it was loaded from and what should be found in it. Bytes and expected
// text are kept in different encodings: the page may be in any charset, the expectation is read as
// UTF-8.
struct PageCase {
    // Becomes part of the generated test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char *name;
    // A hex escape in a literal swallows every hex digit after it. Where a letter from a to f
    // follows, the literal is split, as between \x93 and Caf, which would otherwise be read as one
    // oversized escape.
    QByteArray page;
    const char *pageUrl;
    const char *charsetHint;
    // In the format of describe(), one line per feed in the expected order; empty when the page
    // offers no feed.
    const char *feeds;
};

// GoogleTest finds this through the argument's namespace and prints the name in its messages.
// Without it the parameter would be shown as a dump of the struct's bytes.
void PrintTo(const PageCase &c, std::ostream *os)
{
    *os << c.name;
}

// The href is pasted unescaped into a double-quoted attribute, so callers write it as HTML: a
// query's & is given as &amp; and comes back as a plain & in the expected URL.
QByteArray rssLink(const char *href)
{
    return QByteArray("<!DOCTYPE html><html><head><link rel=\"alternate\" type=\"application/rss+xml\" href=\"") + href
        + "\"></head><body></body></html>";
}

// An example of the resolving: for the page /blog/post/?p=2 the directory is /blog/post/, so
// "../feed" leads to /blog/feed and the page's own query is dropped. For /blog without a final
// slash the directory is the root, hence /feed.xml. In BrokenHtml the last link is cut off before
// its closing bracket and is not expected, while the one inside misnested markup is.
const PageCase pageCases[] = {
    // Relative hrefs resolve against the page's directory, as a browser's do.
    {"FileNameInPagePath", rssLink("feed.xml"), "http://example.org/blog/index.html", "",
        "http://example.org/blog/feed.xml application/rss+xml "},
    {"TrailingSlash", rssLink("feed.xml"), "http://example.org/blog/", "",
        "http://example.org/blog/feed.xml application/rss+xml "},
    {"NoTrailingSlash", rssLink("feed.xml"), "http://example.org/blog", "",
        "http://example.org/feed.xml application/rss+xml "},
    {"DotSegmentsAndQuery", rssLink("../feed?format=rss&amp;x=1"), "http://example.org/blog/post/?p=2", "",
        "http://example.org/blog/feed?format=rss&x=1 application/rss+xml "},
    {"SchemeRelative", rssLink("//feeds.example.net/f"), "https://example.org/", "",
        "https://feeds.example.net/f application/rss+xml "},
    {"BaseHref",
        "<html><head><base href=\"http://cdn.example.net/site/\"><link rel=alternate type=application/rss+xml "
        "href=feed.xml></head></html>",
        "http://example.org/blog/index.html", "", "http://cdn.example.net/site/feed.xml application/rss+xml "},
    // A relative base resolves against the page; the first base with an href
    // counts, even after the links.
    {"RelativeBaseHrefAfterTheLink",
        "<html><head><link rel=alternate type=application/rss+xml href=feed.xml><base target=_top>"
        "<base href=\"/en/\"><base href=\"/de/\"></head></html>",
        "http://example.org/blog/index.html", "", "http://example.org/en/feed.xml application/rss+xml "},
    {"HreflangBeforeHref",
        "<html><head><link rel=\"alternate\" hreflang=\"en\" type=\"application/rss+xml\" href=\"/en/feed\">"
        "</head></html>",
        "http://example.org/hl.html", "", "http://example.org/en/feed application/rss+xml "},
    {"LanguageAndHtmlAlternatesAreNoFeeds",
        "<html><head><link rel=\"alternate\" hreflang=\"de\" href=\"/de/\">"
        "<link rel=\"alternate\" type=\"text/html\" href=\"/print.html\">"
        "<link rel=\"alternate stylesheet\" type=\"text/css\" href=\"/dark.css\"></head></html>",
        "http://example.org/", "", ""},
    {"AttributeOrderCaseAndQuotes",
        "<html><head><LINK HREF='/a.atom' Title='Atom &amp; more' TYPE=\"Application/Atom+XML\" REL=\"Alternate\">"
        "<link type=application/rss+xml;charset=utf-8 rel=ALTERNATE href=/r.xml title=News></head></html>",
        "http://example.org/", "",
        "http://example.org/a.atom application/atom+xml Atom & more\n"
        "http://example.org/r.xml application/rss+xml News"},
    // Every kind of feed link in document order, each URL once.
    {"SeveralFeeds",
        "<html><head><link rel=alternate type=application/rss+xml href=/rss title=RSS>"
        "<link rel=alternate type=application/atom+xml href=/atom title=Atom>"
        "<link rel=alternate type=application/rss+xml href=/rss title=Again>"
        "<link rel=alternate type=application/feed+json href=/feed.json title=JSON>"
        "<link rel=alternate type=application/json href=/alt.json>"
        "<link rel=feed type=application/json href=/not-alternate.json>"
        "<link rel=\"feed\" type=application/rdf+xml href=/index.rdf>"
        "<link rel=alternate type=application/rss+xml href=\"  \"></head></html>",
        "http://example.org/", "",
        "http://example.org/rss application/rss+xml RSS\n"
        "http://example.org/atom application/atom+xml Atom\n"
        "http://example.org/feed.json application/feed+json JSON\n"
        "http://example.org/alt.json application/json \n"
        "http://example.org/index.rdf application/rdf+xml "},
    {"LinkInBody",
        "<html><head></head><body><p>Text<link rel=alternate type=application/rss+xml href=/body.xml></p></body>"
        "</html>",
        "http://example.org/", "", "http://example.org/body.xml application/rss+xml "},
    // Markup in comments, scripts and titles is text, not links.
    {"CommentsAndScripts",
        "<html><head><!-- <link rel=\"alternate\" type=\"application/rss+xml\" href=\"/comment.xml\"> -->"
        "<script>document.write('<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/script.xml\">')"
        "</script><title><link rel=alternate type=application/rss+xml href=/title.xml></title>"
        "<link rel=alternate type=application/rss+xml href=/real.xml></head></html>",
        "http://example.org/", "", "http://example.org/real.xml application/rss+xml "},
    {"BrokenHtml",
        "<html><head><title>t</title></span><div><p><b><link rel=alternate type=application/rss+xml "
        "href=/broken.xml></div></td></table><link rel=alternate type=application/atom+xml href=/cut.xml",
        "http://example.org/", "", "http://example.org/broken.xml application/rss+xml "},
    // The path is written in UTF-8 escapes, as a browser sends it.
    {"Windows1252ByMeta",
        "<html><head><meta charset=\"windows-1252\"><link rel=alternate type=application/rss+xml "
        "title=\"Caf\xe9\" href=\"/caf\xe9.xml?q=\xe9\"></head></html>",
        "http://example.org/", "", "http://example.org/caf%C3%A9.xml?q=%C3%A9 application/rss+xml Caf\u00e9"},
    {"Windows1252ByHint",
        "<html><head><link rel=alternate type=application/rss+xml title=\"\x93"
        "Caf\xe9\x94\" href=\"/caf\xe9\"></head>"
        "</html>",
        "http://example.org/", "windows-1252",
        "http://example.org/caf%C3%A9 application/rss+xml \u201cCaf\u00e9\u201d"},
    {"Utf8WithoutDeclaration",
        "<html><head><link rel=alternate type=application/rss+xml title=\"Caf\xc3\xa9\" href=\"/caf\xc3\xa9\"></head>"
        "</html>",
        "http://example.org/", "", "http://example.org/caf%C3%A9 application/rss+xml Caf\u00e9"},
    // Ordinary links count only when nothing is advertised and when their
    // type or path names a feed; those on the page's host come first.
    {"AnchorsWhenNothingIsAdvertised",
        "<html><body><a href=\"/about\">About</a><a href=\"/sitemap.xml\">Map</a>"
        "<a href=\"http://other.example.net/feed\">Friend</a><a href=\"/blog/feed/\">Blog <b>feed</b></a>"
        "<a href=\"/x.rss\" title=\"Posts\">RSS</a><a type=\"application/atom+xml\" href=\"/updates\">Updates</a>"
        "<a href=\"/blog/feed/\">Again</a><a href=\"/index.xml\">Index</a></body></html>",
        "http://example.org/", "",
        "http://example.org/blog/feed/  Blog feed\n"
        "http://example.org/x.rss  Posts\n"
        "http://example.org/updates application/atom+xml Updates\n"
        "http://example.org/index.xml  Index\n"
        "http://other.example.net/feed  Friend"},
    {"AnchorsIgnoredBesideALink",
        "<html><head><link rel=alternate type=application/atom+xml href=/atom></head><body>"
        "<a href=\"/x.rss\">RSS</a></body></html>",
        "http://example.org/", "", "http://example.org/atom application/atom+xml "},
};

// Holds no state; it ties both tests below to the same parameter type, so that each runs once for
// every row of the table.
class PageDiscoveryCases : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(PageDiscoveryCases, FeedsAsABrowserResolvesThem)
{
    const PageCase &c = GetParam();
    const PageDiscovery page(c.page, QUrl(QString::fromUtf8(c.pageUrl)), QByteArray(c.charsetHint));
    // A page without a feed is still a page: this holds for the rows that expect an empty list as
    // well.
    EXPECT_FALSE(page.isNull());
    // Comparing the whole list as one text checks number, order, duplicates, types and titles
    // together, so a surplus feed fails as surely as a lost one.
    EXPECT_EQ(describe(page.feeds()), QString::fromUtf8(c.feeds));
}

// The loader follows the first feed of the same list.
TEST_P(PageDiscoveryCases, LoaderOffersTheFirstFeed)
{
    const PageCase &c = GetParam();
    // A value no page can yield. Where no feed is expected the result is an empty URL, and
    // starting from an empty one would let the test pass even if the signal never came.
    QUrl discovered(QStringLiteral("unset:"));
    Loader *loader = Loader::create();
    // Connected before the load starts, since the signal arrives while loadFrom() is still
    // running. The URL is copied out inside the handler, from the loader the signal hands over, so
    // the loader need not be touched afterwards.
    QObject::connect(loader, &Loader::loadingComplete, [&discovered](Loader *done, FeedPtr, ErrorCode error) {
        // The page itself is no feed, so the load ends in an error even when a feed was
        // discovered; the address comes along with that error.
        EXPECT_NE(error, Success);
        discovered = done->discoveredFeedURL();
    });
    // The retriever reports at once, so the load is over on return.
    loader->loadFrom(QUrl(QString::fromUtf8(c.pageUrl)), new PageRetriever(c.page, QByteArray(c.charsetHint)));
    const QString first = QString::fromUtf8(c.feeds).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(discovered.toString(QUrl::FullyEncoded), first);
}

// Names each run after its row instead of its index, as in
// Pages/PageDiscoveryCases.LoaderOffersTheFirstFeed/BaseHref, so that a single page can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Pages, PageDiscoveryCases, ::testing::ValuesIn(pageCases),
    [](const ::testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

// Of the five links three are icons: the stylesheet has another rel, and the last icon has an
// empty href, which would otherwise resolve to the base itself.
TEST(PageDiscoveryIcons, EveryIconRelWithSizesAgainstTheBase)
{
    const PageDiscovery page(QByteArray("<html><head><base href=\"https://static.example.net/\">"
                                        "<link rel=\"shortcut icon\" href=\"/favicon.ico\">"
                                        "<link rel=stylesheet href=/s.css>"
                                        "<link rel=icon type=image/png sizes=\"32x32\" href=\"i/32.png\">"
                                        "<link rel=apple-touch-icon sizes=180x180 href=\"i/touch.png\">"
                                        "<link rel=icon href=\"\"></head></html>"),
        QUrl(QStringLiteral("http://example.org/blog/")));
    EXPECT_EQ(page.baseUrl(), QUrl(QStringLiteral("https://static.example.net/")));
    QStringList icons;
    // The brackets keep empty fields visible, so a missing size cannot be mistaken for a missing
    // type. The rel is expected as written, with both words of "shortcut icon".
    for (const DiscoveredLink &icon : page.icons())
        icons << QStringLiteral("%1 [%2] [%3] [%4]")
                     .arg(icon.url().toString(QUrl::FullyEncoded), icon.rel(), icon.sizes(), icon.type());
    EXPECT_EQ(icons,
        QStringList({QStringLiteral("https://static.example.net/favicon.ico [shortcut icon] [] []"),
            QStringLiteral("https://static.example.net/i/32.png [icon] [32x32] [image/png]"),
            QStringLiteral("https://static.example.net/i/touch.png [apple-touch-icon] [180x180] []")}));
    // The other direction: neither icons nor the stylesheet may slip into the feed list.
    EXPECT_TRUE(page.feeds().isEmpty());
}

// Default-constructed values have to answer their getters with empty results, so callers may read
// them without asking isNull() first.
TEST(PageDiscoveryNull, DefaultsAreEmpty)
{
    const PageDiscovery none;
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.feeds().isEmpty());
    EXPECT_TRUE(none.icons().isEmpty());
    EXPECT_TRUE(none.baseUrl().isEmpty());
    const DiscoveredLink link;
    EXPECT_TRUE(link.isNull());
    EXPECT_TRUE(link.url().isEmpty());
    // Stricter than isEmpty(): a title that was never there is a null string, not an empty one.
    EXPECT_TRUE(link.title().isNull());
}

struct HtmlCase {
    const char *name;
    QByteArray bytes;
    bool html;
};

// What counts is how the document starts: an html doctype, or html, head or body as its root
// element. Html inside the CDATA of an RSS feed does not count, and a doctype named "htmlx" must
// not match by its beginning.
TEST(PageDiscoveryIsHtml, OnlyHtmlDocumentsArePages)
{
    // The two long rows repeat a broken fragment 4000 times, about 60,000 bytes of page and
    // 100,000 of feed. Their errors must not change the answer that the root element has already
    // given.
    const HtmlCase cases[] = {
        {"Doctype", "<!DOCTYPE html><title>x</title><p>no root", true},
        {"DoctypeAfterBomDeclarationAndComment",
            "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- c --><!doctype HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">",
            true},
        {"HtmlRoot", "<html><head><link rel=alternate href=/x></head>", true},
        {"XhtmlRoot", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body/></html>", true},
        {"HeadRoot", "<HEAD><link rel=alternate type=application/rss+xml href=/x>", true},
        {"BodyRoot", "<body><p>x</p>", true},
        {"BrokenAtom",
            "<feed xmlns=\"http://www.w3.org/2005/Atom\"><link rel=\"alternate\" href=\"http://example.org/\"/>"
            "<entry><title>x</entry>",
            false},
        {"AtomWithoutNamespace", "<feed><link rel=\"alternate\" type=\"application/atom+xml\" href=\"/a\"/></feed>",
            false},
        {"BrokenRssWithHtmlInside", "<rss><channel><description><![CDATA[<html><a href=/feed>]]></channel>", false},
        {"OtherDoctype", "<!DOCTYPE htmlx><feed/>", false},
        {"Json", "{\"version\": \"x\"}", false},
        // Named by the root at their start, however long.
        {"LongBrokenPage", "<html><head><title>t</title>" + QByteArray("<p>a &amp b<br>").repeated(4000), true},
        {"LongBrokenFeed", "<rss><channel>" + QByteArray("<item><title>a & b</item>").repeated(4000), false},
        {"Empty", "", false},
    };
    for (const HtmlCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must not depend on whether the source is set to recover from broken markup,
        // so each row runs with both settings.
        for (const bool recovery : {false, true}) {
            // A new source for each pass, so that nothing kept from the first reading can help the
            // second.
            DocumentSource source(c.bytes, QStringLiteral("http://example.org/"));
            source.setRecovery(recovery);
            EXPECT_EQ(PageDiscovery::isHtml(source), c.html);
            // The check leaves the source's own settings alone.
            EXPECT_EQ(source.recovery(), recovery);
        }
    }
}

} // namespace

#include "pagediscovery_test.moc"

// Every place that completes a relative URL keeps the document's escapes and
// its non-ASCII characters as written.

#include "documentsource.h"
#include "elementwrapper.h"
#include "enclosure.h"
#include "feed.h"
#include "pagediscovery.h"
#include "image.h"
#include "item.h"
#include "parsercollection.h"
#include "person.h"
#include "sanitizer.h"
#include "testsupport.h"
#include "url_p.h"

#include "atom/content.h"
#include "atom/entry.h"
#include "atom/feeddocument.h"
#include "atom/generator.h"

#include <QDomDocument>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The base of every row: an xml:base for Atom, the channel link for RSS 2.0,
// the page's URL for discovery.
const char *const base = "http://example.com/a%20b/";

// One reference with the three forms it may take. They differ by design: resolution by the URL
// rules, a plain joining of texts, and the ASCII form of a QUrl.
struct UrlCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char *name;
    const char *reference;
    const char *resolved; // xml:base and every Atom accessor
    const char *rss2; // the channel link joined as text
    const char *discovered; // QUrl::FullyEncoded form of the discovered URL
};

// The joined column shows that no resolving takes place: the base ends in a slash and "/x%20y"
// begins with one, so two appear, and "../up/./" stays. The literal for the host is split after
// \xbc because the "c" that follows is a hex digit and would be read as part of the escape.
const UrlCase cases[] = {
    {"EncodedSpaces", "sound%20file.mp3", "http://example.com/a%20b/sound%20file.mp3",
        "http://example.com/a%20b/sound%20file.mp3", "http://example.com/a%20b/sound%20file.mp3"},
    {"AbsolutePathAndQuery", "/x%20y/z?q=a%20b", "http://example.com/x%20y/z?q=a%20b",
        "http://example.com/a%20b//x%20y/z?q=a%20b", "http://example.com/x%20y/z?q=a%20b"},
    {"EncodedSlash", "a%2Fb/c.xml", "http://example.com/a%20b/a%2Fb/c.xml", "http://example.com/a%20b/a%2Fb/c.xml",
        "http://example.com/a%20b/a%2Fb/c.xml"},
    {"EncodedPercent", "100%25.xml", "http://example.com/a%20b/100%25.xml", "http://example.com/a%20b/100%25.xml",
        "http://example.com/a%20b/100%25.xml"},
    {"EncodedAmpersandInQuery", "p?x=a%26b&y=%3D", "http://example.com/a%20b/p?x=a%26b&y=%3D",
        "http://example.com/a%20b/p?x=a%26b&y=%3D", "http://example.com/a%20b/p?x=a%26b&y=%3D"},
    {"NonAsciiPath", "caf\xc3\xa9/na\xc3\xafve.xml", "http://example.com/a%20b/caf\xc3\xa9/na\xc3\xafve.xml",
        "http://example.com/a%20b/caf\xc3\xa9/na\xc3\xafve.xml", "http://example.com/a%20b/caf%C3%A9/na%C3%AFve.xml"},
    {"NonAsciiHost",
        "//b\xc3\xbc"
        "cher.example/x%20y.xml",
        "http://b\xc3\xbc"
        "cher.example/x%20y.xml",
        "http://example.com/a%20b///b\xc3\xbc"
        "cher.example/x%20y.xml",
        "http://xn--bcher-kva.example/x%20y.xml"},
    {"Fragment", "page.xml#part%20two", "http://example.com/a%20b/page.xml#part%20two",
        "http://example.com/a%20b/page.xml#part%20two", "http://example.com/a%20b/page.xml#part%20two"},
    {"DotSegments", "../up/./here%2F.xml", "http://example.com/up/here%2F.xml",
        "http://example.com/a%20b/../up/./here%2F.xml", "http://example.com/up/here%2F.xml"},
};

// GoogleTest finds this function through the type's namespace, so it has to stay next to UrlCase.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const UrlCase &c, std::ostream *os)
{
    *os << c.name;
}

// The reference as XML text.
QByteArray escaped(const char *reference)
{
    // Only the ampersand is replaced, which is enough as long as no reference in the table holds a
    // "<" or a quote. "a%26b&y" becomes "a%26b&amp;y"; the %26 is untouched.
    return QByteArray(reference).replace('&', "&amp;");
}

// Decodes the table's bytes as UTF-8. Both helpers return the text without XML escaping, so a test
// that builds markup goes through escaped() or adds the entities itself.
class UrlCompletion : public ::testing::TestWithParam<UrlCase>
{
protected:
    QString reference() const { return QString::fromUtf8(GetParam().reference); }
    QString resolved() const { return QString::fromUtf8(GetParam().resolved); }
};

// Puts the same reference into seven places of a feed with a single entry. The caller must have
// escaped it already, and it sits in single-quoted attributes, so it may not hold such a quote.
QByteArray atomFeed(const QByteArray &ref)
{
    return "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='" + QByteArray(base) + "'><title>t</title>" + "<icon>"
        + ref + "</icon><logo>" + ref + "</logo><generator uri='" + ref + "'>g</generator>"
        + "<entry><title>e</title><id>urn:e</id><link href='" + ref + "'/>"
        + "<link rel='enclosure' type='audio/mpeg' length='1' href='" + ref + "'/>" + "<author><name>a</name><uri>"
        + ref + "</uri></author><content type='audio/mpeg' src='" + ref + "'/></entry></feed>";
}

} // namespace

TEST_P(UrlCompletion, ResolveUrl)
{
    EXPECT_STR(resolveUrl(QString::fromLatin1(base), reference()), resolved());
}

// Covers two paths: a relative xml:base on a child, which is completed by that of its parent, and
// a reference completed directly against the root. The first travels through XML and is escaped,
// the second is passed as plain text.
TEST_P(UrlCompletion, XmlBase)
{
    const QByteArray xml =
        "<r xml:base='" + QByteArray(base) + "'><e xml:base='" + escaped(GetParam().reference) + "'/></r>";
    const QDomElement root = DocumentSource(xml, QString()).asDomDocument().documentElement();
    EXPECT_STR(ElementWrapper(root.firstChildElement()).xmlBase(), resolved());
    EXPECT_STR(ElementWrapper(root).completeURI(reference()), resolved());
}

TEST_P(UrlCompletion, AtomAccessors)
{
    const QByteArray xml = atomFeed(escaped(GetParam().reference));
    // The source's own URL is on another host than the xml:base, so completing against the wrong
    // one shows in the result.
    const DocumentSource source(xml, QStringLiteral("http://example.org/feed"));
    const QDomElement root = source.asDomDocument().documentElement();
    const Atom::FeedDocument document(root);
    EXPECT_STR(document.icon(), resolved());
    EXPECT_STR(document.logo(), resolved());
    EXPECT_STR(document.generator().uri(), resolved());
    // The size is checked before front() is called, which has no valid result on an empty list.
    ASSERT_EQ(document.entries().size(), 1);
    const Atom::Entry entry = document.entries().front();
    EXPECT_STR(entry.content().src(), resolved());

    // Parses the same source again through the general interface, so the values have to survive
    // the step from the Atom classes to the common ones. The Atom logo arrives there as the feed's
    // image.
    const FeedPtr feed = Rivora::parse(source);
    ASSERT_TRUE(feed);
    EXPECT_STR(feed->icon()->url(), resolved());
    EXPECT_STR(feed->image()->url(), resolved());
    ASSERT_EQ(feed->items().size(), 1);
    const ItemPtr item = feed->items().front();
    EXPECT_STR(item->link(), resolved());
    // Exactly one: the content's src, though it has the same audio type and URL, must not count as
    // a second enclosure.
    ASSERT_EQ(item->enclosures().size(), 1);
    EXPECT_STR(item->enclosures().front()->url(), resolved());
    ASSERT_EQ(item->authors().size(), 1);
    EXPECT_STR(item->authors().front()->uri(), resolved());
}

TEST_P(UrlCompletion, Rss2ItemLink)
{
    const QByteArray xml = "<rss version='2.0'><channel><title>t</title><link>" + QByteArray(base)
        + "</link><item><title>i</title><link>" + escaped(GetParam().reference) + "</link></item></channel></rss>";
    const FeedPtr feed = Rivora::parse(DocumentSource(xml, QStringLiteral("http://example.org/feed")));
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->items().size(), 1);
    EXPECT_STR(feed->items().front()->link(), QString::fromUtf8(GetParam().rss2));
}

// The reference goes in without escaping, so a bare ampersand in the href has to come through as
// part of the query.
TEST_P(UrlCompletion, Discovery)
{
    // The page's bytes are UTF-8, as most pages are.
    const QByteArray page = "<html><head><link rel=\"alternate\" type=\"application/rss+xml\" title=\"t\" href=\""
        + QByteArray(GetParam().reference) + "\"></head></html>";
    const QList<DiscoveredLink> found = PageDiscovery(page, QUrl(QString::fromLatin1(base))).feeds();
    ASSERT_EQ(found.size(), 1);
    // Compared in encoded form, where the letters outside ASCII become %C3%A9 in a path and an
    // xn-- name in a host.
    EXPECT_EQ(found.first().url().toString(QUrl::FullyEncoded), QString::fromUtf8(GetParam().discovered));
}

// The ampersand is an entity on the way in and must be one again on the way out, so the expected
// URL is escaped before the comparison. The rel attribute isn't in the input; the sanitizer adds
// it.
TEST_P(UrlCompletion, SanitizedLink)
{
    const QString html =
        QStringLiteral("<a href=\"") + QString::fromUtf8(escaped(GetParam().reference)) + QStringLiteral("\">a</a>");
    EXPECT_STR(sanitizeHtml(html, QString::fromLatin1(base)),
        QStringLiteral("<a href=\"") + QString(resolved()).replace(QLatin1Char('&'), QLatin1String("&amp;"))
            + QStringLiteral("\" rel=\"nofollow noopener\">a</a>"));
}

// Runs the six tests for each of the nine rows, 54 in all. The lambda puts the row's name in place
// of its index, so a failure reads "Cases/UrlCompletion.XmlBase/EncodedSlash".
INSTANTIATE_TEST_SUITE_P(Cases, UrlCompletion, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<UrlCase> &info) { return std::string(info.param.name); });

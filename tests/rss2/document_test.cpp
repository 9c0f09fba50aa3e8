/*
 * Checks the RSS 2.0 document class from XML text to accessors, unhandled elements, format
 * guesses, dump and visitor. The helpers turn a string into a DOM through DocumentSource and wrap
 * it with fromXML(), so many tests state only the inside of a channel and the expected values. Two
 * rules recur: an element that is present but empty blocks the fallback that a missing one allows,
 * and the guess about CDATA and markup is made once and then kept in a cache that copies share.
 * The dump tests compare whole texts, so a change in line order or escaping shows up there.
 */
#include "rss2/document.h"
#include "constants.h"
#include "documentsource.h"
#include "documentvisitor.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

RSS2::Document documentOf(const QByteArray &xml)
{
    return RSS2::Document::fromXML(DocumentSource(xml, QString()).asDomDocument());
}

// Declares the dc prefix, so content may use dc: elements; any other prefix has to be declared
// inside the content. The content goes in as it is, so a less-than sign meant as text must come
// already escaped.
RSS2::Document channelOf(const QByteArray &content)
{
    return documentOf(
        "<rss version=\"2.0\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel>" + content + "</channel></rss>");
}

// Titles are not escaped, which lets a caller pass a CDATA section or an entity reference as raw
// XML.
QByteArray itemsWithTitles(const QList<QByteArray> &titles)
{
    QByteArray items;
    for (const QByteArray &title : titles)
        items += "<item><title>" + title + "</title></item>";
    return items;
}

struct FormatInfo {
    bool isCDATA;
    bool containsMarkup;
};

FormatInfo titleInfo(const RSS2::Document &document)
{
    // Both flags start as true, so a getter that left them alone would fail the tests that expect
    // false.
    FormatInfo info = {true, true};
    document.getItemTitleFormatInfo(&info.isCDATA, &info.containsMarkup);
    return info;
}

FormatInfo descriptionInfo(const RSS2::Document &document)
{
    FormatInfo info = {true, true};
    document.getItemDescriptionFormatInfo(&info.isCDATA, &info.containsMarkup);
    return info;
}

} // namespace

TEST(RSS2DocumentFromXML, NeedsRssThenChannelByLiteralName)
{
    // The names are compared as written, prefix and case included: x:rss is refused although its
    // local name is rss. Processing instructions before either element do no harm.
    const struct {
        const char *xml;
        bool valid;
    } cases[] = {
        {"<rss><channel/></rss>", true},
        {"<rss version=\"0.91\"><channel><title>t</title></channel></rss>", true},
        {"<?rss x?><rss><?channel y?><channel/></rss>", true},
        {"<rss/>", false},
        {"<RSS><channel/></RSS>", false},
        {"<x:rss xmlns:x=\"urn:x\"><channel/></x:rss>", false},
        {"<rss><x:channel xmlns:x=\"urn:x\"/></rss>", false},
        {"<rss><item/></rss>", false},
        {"<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><channel/></rdf:RDF>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(documentOf(c.xml).isValid(), c.valid);
    }
}

TEST(RSS2DocumentFromXML, InvalidDocumentAnswersEmptily)
{
    // The root is right but has no channel, which is enough to make the document invalid. Its
    // accessors must still answer, with null strings, zeros, empty lists and null records.
    const RSS2::Document document = documentOf("<rss version=\"2.0\"/>");
    EXPECT_FALSE(document.isValid());
    EXPECT_STR(document.title(), QString());
    EXPECT_STR(document.description(), QString());
    EXPECT_EQ(document.pubDate(), 0u);
    EXPECT_EQ(document.ttl(), 0);
    EXPECT_TRUE(document.items().isEmpty());
    EXPECT_TRUE(document.categories().isEmpty());
    EXPECT_TRUE(document.unhandledElements().isEmpty());
    EXPECT_TRUE(document.image().isNull());
    EXPECT_TRUE(document.cloud().isNull());
    EXPECT_TRUE(document.textInput().isNull());
    EXPECT_EQ(titleInfo(document).isCDATA, false);
    EXPECT_EQ(titleInfo(document).containsMarkup, false);
    EXPECT_STR(document.debugInfo(),
        QStringLiteral("### Document: ###################\n"
                       "### Document end ################\n"));
    EXPECT_FALSE(RSS2::Document().isValid());
}

TEST(RSS2DocumentAccessors, FallbacksOnlyWhenAbsent)
{
    // None of the three RSS elements is present, so the dc: values are used. 08:00 UTC on 5 April
    // 2021 is 1617609600.
    const RSS2::Document fallbacks = channelOf("<dc:language>de</dc:language><dc:rights>CC0</dc:rights>"
                                               "<dc:date>2021-04-05T08:00:00Z</dc:date>");
    EXPECT_STR(fallbacks.language(), QStringLiteral("de"));
    EXPECT_STR(fallbacks.copyright(), QStringLiteral("CC0"));
    EXPECT_EQ(fallbacks.pubDate(), 1617609600u);

    // An empty element still counts as present and blocks the fallback: pubDate gives 0 although
    // dc:date holds a readable date.
    const RSS2::Document empties = channelOf("<language/><copyright></copyright><pubDate/>"
                                             "<dc:language>de</dc:language><dc:rights>CC0</dc:rights>"
                                             "<dc:date>2021-04-05T08:00:00Z</dc:date>");
    EXPECT_STR(empties.language(), QStringLiteral(""));
    EXPECT_STR(empties.copyright(), QStringLiteral(""));
    EXPECT_EQ(empties.pubDate(), 0u);

    // 10:00 at +0200 is 08:00 UTC, hence 1617609600, and the dc:date of 2000 is ignored.
    // lastBuildDate is one hour later, 3600 seconds more.
    const RSS2::Document both = channelOf("<pubDate>Mon, 05 Apr 2021 10:00:00 +0200</pubDate>"
                                          "<dc:date>2000-01-01T00:00:00Z</dc:date>"
                                          "<lastBuildDate>Mon, 05 Apr 2021 09:00:00 GMT</lastBuildDate>");
    EXPECT_EQ(both.pubDate(), 1617609600u);
    EXPECT_EQ(both.lastBuildDate(), 1617613200u);
}

TEST(RSS2DocumentAccessors, PlainTextFields)
{
    // The channel title is decoded and trimmed but stays plain text, while the description comes
    // out as HTML. Its text holds no markup, so the line break becomes a br element and the
    // less-than sign is escaped again; the greater-than sign is left bare.
    const RSS2::Document document = channelOf("<title> A &amp; B </title><link> http://e/ </link>"
                                              "<description>Line one\nline 1 &lt; 2 &gt; 0</description>"
                                              "<managingEditor>ed@e</managingEditor><webMaster>wm@e</webMaster>"
                                              "<generator>gen 1.0</generator><docs>http://e/docs</docs>");
    EXPECT_STR(document.title(), QStringLiteral("A & B"));
    EXPECT_STR(document.link(), QStringLiteral("http://e/"));
    EXPECT_STR(document.description(), QStringLiteral("Line one<br/>line 1 &lt; 2 > 0"));
    EXPECT_STR(document.managingEditor(), QStringLiteral("ed@e"));
    EXPECT_STR(document.webMaster(), QStringLiteral("wm@e"));
    EXPECT_STR(document.generator(), QStringLiteral("gen 1.0"));
    EXPECT_STR(document.docs(), QStringLiteral("http://e/docs"));

    EXPECT_STR(
        channelOf("<description>&lt;p&gt;Hi&lt;/p&gt; </description>").description(), QStringLiteral("<p>Hi</p>"));
    EXPECT_STR(channelOf("<description/>").description(), QStringLiteral(""));
}

TEST(RSS2DocumentAccessors, Ttl)
{
    // Zero stands for both a missing and an unreadable value; a negative number is passed on
    // unchanged.
    const struct {
        const char *content;
        int ttl;
    } cases[] = {
        {"<ttl>60</ttl>", 60},
        {"<ttl> 15 </ttl>", 15},
        {"<ttl>abc</ttl>", 0},
        {"", 0},
        {"<ttl>-5</ttl>", -5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(channelOf(c.content).ttl(), c.ttl);
    }
}

TEST(RSS2DocumentAccessors, SkipHoursKeepsEveryNumber)
{
    // 25 is no hour of the day but is kept, x is dropped since it is not a number, and the two 7s
    // fall together in the set. An hour directly in the channel, outside skipHours, does not
    // count.
    const QSet<int> expected = {25, 7};
    EXPECT_EQ(channelOf("<skipHours><hour>25</hour><hour>x</hour><hour>7</hour><hour>7</hour></skipHours>").skipHours(),
        expected);
    EXPECT_TRUE(channelOf("").skipHours().isEmpty());
    EXPECT_TRUE(channelOf("<hour>3</hour>").skipHours().isEmpty());
}

TEST(RSS2DocumentAccessors, SkipDaysMatchesExactNames)
{
    // Case and spaces matter: monday and the Sunday with a space in front match no name, so only
    // Friday is left.
    const QSet<RSS2::Document::Weekday> friday = {RSS2::Document::Friday};
    EXPECT_EQ(
        channelOf("<skipDays><day>monday</day><day> Sunday</day><day>Friday</day></skipDays>").skipDays(), friday);
    const QSet<RSS2::Document::Weekday> all = {RSS2::Document::Monday, RSS2::Document::Tuesday,
        RSS2::Document::Wednesday, RSS2::Document::Thursday, RSS2::Document::Friday, RSS2::Document::Saturday,
        RSS2::Document::Sunday};
    EXPECT_EQ(channelOf("<skipDays><day>Sunday</day><day>Saturday</day><day>Friday</day><day>Thursday</day>"
                        "<day>Wednesday</day><day>Tuesday</day><day>Monday</day></skipDays>")
                  .skipDays(),
        all);
    EXPECT_TRUE(channelOf("").skipDays().isEmpty());
}

TEST(RSS2DocumentAccessors, TextInputPrefersCamelCase)
{
    // The lower-case element comes first, so the result shows that spelling decides and not
    // document order. Lower case is read only when textInput is missing.
    const RSS2::Document both = channelOf("<textinput><name>lower</name></textinput>"
                                          "<textInput><name>camel</name></textInput>");
    EXPECT_STR(both.textInput().name(), QStringLiteral("camel"));
    EXPECT_STR(channelOf("<textinput><name>lower</name></textinput>").textInput().name(), QStringLiteral("lower"));
}

TEST(RSS2DocumentAccessors, RecordsAndCategories)
{
    // The dc:category must not be counted, hence two. The two real ones are not neighbours, so the
    // search has to go past other elements.
    const RSS2::Document document = channelOf("<category>a</category><image><url>http://e/i</url></image>"
                                              "<cloud port=\"80\"/><category domain=\"d\">b</category>"
                                              "<dc:category>no</dc:category>");
    const QList<RSS2::Category> categories = document.categories();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_STR(categories[0].category(), QStringLiteral("a"));
    EXPECT_STR(categories[1].domain(), QStringLiteral("d"));
    EXPECT_STR(document.image().url(), QStringLiteral("http://e/i"));
    EXPECT_EQ(document.cloud().port(), 80);
}

TEST(RSS2DocumentUnhandled, ReportsUnknownForeignAndCategories)
{
    // Elements with an accessor of their own, such as title, ttl, cloud, item and the dc:language
    // fallback, are left out, and so are text and comments. category is the exception:
    // categories() reads it, yet it is listed here as well.
    const RSS2::Document document =
        channelOf("<title>t</title><category>c</category><dc:language>x</dc:language>"
                  "<atom:link xmlns:atom=\"http://www.w3.org/2005/Atom\" href=\"h\"/><dc:creator>me</dc:creator>"
                  "<rating>r</rating><item/><ttl>1</ttl>text<!-- comment --><textinput/><cloud/>");
    const QList<QDomElement> unhandled = document.unhandledElements();
    QStringList names;
    for (const QDomElement &element : unhandled)
        names << element.namespaceURI() + QLatin1Char('|') + element.localName();
    EXPECT_EQ(names,
        QStringList({QStringLiteral("|category"), QStringLiteral("http://www.w3.org/2005/Atom|link"),
            QStringLiteral("http://purl.org/dc/elements/1.1/|creator"), QStringLiteral("|rating")}));
}

TEST(RSS2DocumentItems, ShareOneDocumentInOrder)
{
    // The relative links a and b are completed with the channel's link, which stands outside the
    // items, so an item depends on its channel and not on its own element alone. dc:item is not an
    // item, hence two.
    const RSS2::Document document = channelOf("<link>http://e/</link><item><link>a</link></item>"
                                              "<title>x</title><item><link>b</link></item><dc:item/>");
    const QList<RSS2::Item> items = document.items();
    ASSERT_EQ(items.size(), 2);
    EXPECT_STR(items[0].link(), QStringLiteral("http://e/a"));
    EXPECT_STR(items[1].link(), QStringLiteral("http://e/b"));
    EXPECT_TRUE(channelOf("<title>x</title>").items().isEmpty());
}

TEST(RSS2DocumentFormatInfo, CdataIsReadFromTheFirstItemOnly)
{
    // Only the first node of the first item's title decides. In x followed by CDATA that node is
    // plain text, and an empty or missing title gives false without a look at the second item.
    const struct {
        const char *name;
        QByteArray items;
        bool isCDATA;
    } cases[] = {
        {"first item in CDATA", itemsWithTitles({"<![CDATA[a]]>", "b"}), true},
        {"second item only", itemsWithTitles({"a", "<![CDATA[b]]>"}), false},
        {"text before the CDATA", itemsWithTitles({"x<![CDATA[a]]>"}), false},
        {"empty title", itemsWithTitles({"", "<![CDATA[b]]>"}), false},
        {"no title", "<item/><item><title><![CDATA[b]]></title></item>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(titleInfo(channelOf(c.items)).isCDATA, c.isCDATA);
    }
}

TEST(RSS2DocumentFormatInfo, MarkupIsReadFromTheFirstTenItems)
{
    // Ten plain titles push the marked-up one to place eleven, where it is not read. Put at index
    // 9, the tenth place, it is found.
    QList<QByteArray> titles;
    for (int i = 0; i < 10; ++i)
        titles << "plain";
    EXPECT_FALSE(
        titleInfo(channelOf(itemsWithTitles(titles + QList<QByteArray>{"&lt;b&gt;x&lt;/b&gt;"}))).containsMarkup);
    titles[9] = "&lt;b&gt;x&lt;/b&gt;";
    EXPECT_TRUE(titleInfo(channelOf(itemsWithTitles(titles))).containsMarkup);
    // Entity references count as markup, and the texts are joined without separator.
    EXPECT_TRUE(titleInfo(channelOf(itemsWithTitles({"&amp;amp;"}))).containsMarkup);
    // The parser turns the two titles into a lone ampersand and the letters amp with a semicolon,
    // which form an entity reference only when joined.
    EXPECT_TRUE(titleInfo(channelOf(itemsWithTitles({"&amp;", "amp;"}))).containsMarkup);
    EXPECT_FALSE(titleInfo(channelOf(itemsWithTitles({"a &lt; b"}))).containsMarkup);
}

TEST(RSS2DocumentFormatInfo, DescriptionsAreGuessedSeparately)
{
    const RSS2::Document document = channelOf("<item><title>plain</title><description><![CDATA[<p>x</p>]]>"
                                              "</description></item>");
    const FormatInfo title = titleInfo(document);
    EXPECT_FALSE(title.isCDATA);
    EXPECT_FALSE(title.containsMarkup);
    const FormatInfo description = descriptionInfo(document);
    EXPECT_TRUE(description.isCDATA);
    EXPECT_TRUE(description.containsMarkup);
}

TEST(RSS2DocumentFormatInfo, NoItemsWritesFalse)
{
    const RSS2::Document document = channelOf("<title>x</title>");
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        const FormatInfo title = titleInfo(document);
        EXPECT_FALSE(title.isCDATA);
        EXPECT_FALSE(title.containsMarkup);
        const FormatInfo description = descriptionInfo(document);
        EXPECT_FALSE(description.isCDATA);
        EXPECT_FALSE(description.containsMarkup);
    }
}

TEST(RSS2DocumentFormatInfo, GuessIsSharedByCopiesAndKeptAfterDomChanges)
{
    // The copy is made before any guess exists, so for the original to keep the old answer below,
    // the guess has to live in data that both share.
    const RSS2::Document document = channelOf(itemsWithTitles({"<![CDATA[a]]>"}));
    const RSS2::Document copy = document;
    // Null out pointers still fill the cache.
    copy.getItemTitleFormatInfo(nullptr, nullptr);

    // Turn the first title into plain text with markup: the cached guess stays.
    QDomElement title = document.items().first().element().firstChildElement(QStringLiteral("title"));
    // QDomElement is a handle on a shared node, so this changes the DOM under the document itself.
    title.removeChild(title.firstChild());
    title.appendChild(title.ownerDocument().createTextNode(QStringLiteral("<b>x</b>")));

    bool isCDATA = false;
    document.getItemTitleFormatInfo(&isCDATA, nullptr);
    EXPECT_TRUE(isCDATA);
    bool containsMarkup = true;
    // Reading the title between the calls must not renew the guess; false is still the answer for
    // the old CDATA text a.
    document.items().first().title();
    document.getItemTitleFormatInfo(nullptr, &containsMarkup);
    EXPECT_FALSE(containsMarkup);

    // A document made afresh from the same DOM guesses anew.
    const RSS2::Document fresh = RSS2::Document::fromXML(title.ownerDocument());
    EXPECT_FALSE(titleInfo(fresh).isCDATA);
    EXPECT_TRUE(titleInfo(fresh).containsMarkup);
}

TEST(RSS2DocumentDump, WholeChannel)
{
    // Values that are missing have no line, such as the titles of these items, yet the "guid is
    // PL" line is printed even where no guid line stands.
    const RSS2::Document document = RSS2::Document::fromXML(
        DocumentSource(TestSupport::fixture(QStringLiteral("rss2/fixtures/rss092_cloud_source.xml")), QString())
            .asDomDocument());
    EXPECT_STR(document.debugInfo(), QStringLiteral(R"(### Document: ###################
title: #Station Log#
description: #Notes from the station#
link: #http://station.example.net/log#
### Cloud: ###################
domain: #rpc.example.net#
port: #80#
path: #/RPC2#
registerProcedure: #pleaseNotify#
protocol: #xml-rpc#
### Cloud end ################
### Category: ###################
category: #Weather#
domain: #http://station.example.net/topics#
### Category end ################
### Item: ###################
description: #Wind from the north, force 4.#
guid is PL: #true#
### Source: ###################
source: #Other Station#
url: #http://other.example.com/feed.xml#
### Source end ################
### Category: ###################
category: #Wind#
domain: #http://station.example.net/topics#
### Category end ################
### Enclosure: ###################
url: #http://station.example.net/wind.wav#
type: #audio/wav#
length: #12216320#
### Enclosure end ################
### Item end ################
### Item: ###################
description: #Calm.#
guid is PL: #true#
### Item end ################
### Document end ################
)"));
}

TEST(RSS2DocumentDump, ChannelLinesInOrderWithRecords)
{
    const RSS2::Document document = RSS2::Document::fromXML(
        DocumentSource(TestSupport::fixture(QStringLiteral("rss2/fixtures/rss091_channel.xml")), QString())
            .asDomDocument());
    EXPECT_STR(document.debugInfo(), QStringLiteral(R"(### Document: ###################
title: #Harbour Notes#
description: #Tides &amp; ships, daily#
link: #http://harbour.example.org/#
language: #en-gb#
copyright: #Copyright 2002, Harbour Office#
managingEditor: #editor@harbour.example.org (Ann Editor)#
webMaster: #web@harbour.example.org#
pubDate: #Mon Jun 3 09:39:21 2002#
lastBuildDate: #Mon Jun 3 09:00:00 2002#
### TextInput: ###################
title: #Search#
link: #http://harbour.example.org/search#
description: #Search the notes#
name: #q#
### TextInput end ################
### Image: ###################
title: #Harbour Notes#
link: #http://harbour.example.org/#
description: #The harbour logo#
url: #http://harbour.example.org/logo.gif#
width: #120#
height: #31#
### Image end ################
### Item: ###################
title: #High tide at 5 &lt; 6#
link: #http://harbour.example.org/2002/06/03/tide#
description: #The tide came in.
Then it went out.#
guid is PL: #true#
### Item end ################
### Item: ###################
title: #Ferry &quot;Gull&quot; delayed#
link: #http://harbour.example.org/2002/06/03/ferry#
guid is PL: #true#
### Item end ################
### Document end ################
)"));
    // The skip values are not part of the dump, so they are checked through their accessors.
    const QSet<int> hours = {1, 2};
    EXPECT_EQ(document.skipHours(), hours);
    const QSet<RSS2::Document::Weekday> days = {RSS2::Document::Saturday, RSS2::Document::Sunday};
    EXPECT_EQ(document.skipDays(), days);
}

TEST(RSS2DocumentDump, EmptyValuesKeepTheirLines)
{
    // An empty title keeps its line, but a date that cannot be read has none, the same as a
    // missing one.
    EXPECT_STR(channelOf("<title/><pubDate>not a date</pubDate><webMaster></webMaster>").debugInfo(),
        QStringLiteral("### Document: ###################\n"
                       "title: ##\n"
                       "webMaster: ##\n"
                       "### Document end ################\n"));
}

namespace {

// Overrides the one hook for RSS 2.0 documents and records what it was given. The pointer is not
// owned and is valid only while the visited document lives.
class RSS2DocumentCatcher : public DocumentVisitor
{
public:
    bool visitRSS2Document(RSS2::Document *document) override
    {
        seen = document;
        return true;
    }
    RSS2::Document *seen = nullptr;
};

} // namespace

TEST(RSS2DocumentVisitor, ReachesTheRSS2Hook)
{
    RSS2::Document document = channelOf("<title>x</title>");
    DocumentVisitor plain;
    EXPECT_FALSE(plain.visit(&document));
    RSS2DocumentCatcher catcher;
    // Visiting through the base pointer makes sure the hook is found from the real type of the
    // object, and the address check below that it gets the object itself, not a copy.
    SpecificDocument *base = &document;
    EXPECT_TRUE(catcher.visit(base));
    EXPECT_EQ(catcher.seen, &document);
}

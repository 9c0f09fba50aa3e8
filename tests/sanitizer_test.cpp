/*
 * Feeds fixed inputs to the functions that clean HTML and URLs or turn HTML into plain text, and
 * compares each result with exact text. Most inputs sit in tables: two drive parameterised suites,
 * one test per row, and the others are looped over inside a test with a trace naming the row.
 * sanitizeHtml and sanitizeUrl are called as a user of them would call them, while
 * boundHtmlNesting, the step that trims markup ahead of the HTML parser, is also called directly.
 * The tests share only constant tables, so they can run in any order.
 */
#include "sanitizer.h"
#include "sanitizer_p.h"
#include "tools.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Rivora;

// One row of a table. The parameterised suites and the plain loops share it, and its pointers
// refer to string literals, so copying a row into a gtest parameter is cheap and leaves nothing
// dangling.
struct SanitizeCase {
    // In the two parameterised tables this becomes part of the gtest test name, so it must be
    // unique there and hold only letters, digits and underscores. The tables inside tests use it
    // for SCOPED_TRACE alone and may have spaces, as in "implied tbody".
    const char *name;
    // Read as UTF-8 up to the terminating NUL, so a NUL within the input has to be written as a
    // reference such as &#0;.
    const char *html;
    // The exact output, also in UTF-8. It is nullptr in benignCases, where the input serves as the
    // expected text and this field is not read.
    const char *expected;
};

// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SanitizeCase. Without it a failing parameter would be printed as the raw bytes of three
// pointers.
void PrintTo(const SanitizeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty on purpose: it only ties the parameter type to a suite name. SanitizeBenign takes the same
// type, and a fixture for each keeps the two tables from running through each other's test body.
class SanitizeHostile : public ::testing::TestWithParam<SanitizeCase>
{
};

// Elements go in two ways: blink and x-card lose their tags but keep their text, while script,
// iframe, form and svg go with their content. Several rows depend on exact tokenizer rules. In
// "<scr<script>ipt>" the first tag is an unknown element named "scr<script", so "ipt>alert(1)" is
// left as text. In ScriptHiddenByEscape the first </script> closes only the inner script of the
// "<!--" section, the second ends the element, and "-->z" is text. A CDATA section in HTML is a
// comment up to the first ">", which leaves "]]>".
const SanitizeCase hostileCases[] = {
    {"Script", "<p>a<script>alert(1)</script>b</p>", "<p>ab</p>"},
    {"ScriptSplitByScript", "<scr<script>ipt>alert(1)</script>", "ipt&gt;alert(1)"},
    {"ScriptUnclosed", "x<script>alert(1)", "x"},
    {"ScriptNested", "<script><script>alert(1)</script></script>y", "y"},
    {"ScriptHiddenByEscape", "<script><!--<script></script>alert(1)</script>-->z", "--&gt;z"},
    {"ScriptUpperCase", "<SCRIPT SRC=//evil.example/x.js></SCRIPT>w", "w"},
    {"ImageOnError", "<img src=\"x.png\" onerror=\"alert(1)\">", "<img src=\"x.png\">"},
    {"ImageOnErrorUnquoted", "<IMG SRC=x ONERROR=alert(1)//>", "<img src=\"x\">"},
    {"UnknownElementEvent", "<blink onmouseover=\"alert(1)\">hi</blink>", "hi"},
    {"CustomElementEvent", "<x-card onclick=alert(1) title=t>card</x-card>", "card"},
    {"JavascriptLink", "<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptUpperCase", "<a href=\"JaVaScRiPt:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptDecimalEntities", "<a href=\"&#106;&#97;&#118;&#97;script:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptHexEntities", "<a href=\"&#x6A;avascript&#x3A;alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptEntitiesNoSemicolon", "<a href=\"&#106&#97&#118&#97script:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptNamedColon", "<a href=\"javascript&colon;alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptTab", "<a href=\"java\tscript:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptEncodedTab", "<a href=\"java&#9;script:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptNewline", "<a href=\"java\nscript:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptEncodedNewline", "<a href=\"java&NewLine;script:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptLeadingSpaces", "<a href=\"   javascript:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptLeadingControl", "<a href=\"&#1;&#20;javascript:alert(1)\">x</a>", "<a>x</a>"},
    {"JavascriptInnerNul", "<a href=\"java&#0;script:alert(1)\">x</a>", "<a>x</a>"},
    {"UnknownScheme", "<a href=\"feed:javascript:alert(1)\">x</a><a href=\"x-y:z\">y</a>", "<a>x</a><a>y</a>"},
    {"JavascriptInImage", "<img src=\"javascript:alert(1)\" alt=\"a\">", "<img alt=\"a\">"},
    {"JavascriptInCite", "<blockquote cite=\"javascript:alert(1)\">q</blockquote>", "<blockquote>q</blockquote>"},
    {"Vbscript", "<a href=\"vbscript:msgbox(1)\">x</a>", "<a>x</a>"},
    {"DataHtmlLink", "<a href=\"data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==\">x</a>", "<a>x</a>"},
    {"DataHtmlImage", "<img src=\"data:text/html,&lt;script&gt;alert(1)&lt;/script&gt;\">", "<img>"},
    {"DataImageOnlyInImage", "<a href=\"data:image/png;base64,AAAA\">x</a>", "<a>x</a>"},
    {"StyleExpression", "<div style=\"width: expression(alert(1))\">x</div>", "<div>x</div>"},
    {"StyleUrlJavascript", "<p style=\"background:url(javascript:alert(1))\" class=c id=i>x</p>", "<p>x</p>"},
    {"StyleElement", "<style>body{background:url(javascript:alert(1))}</style>t", "t"},
    {"Iframe", "<iframe src=\"https://evil.example/\">fallback</iframe>a", "a"},
    {"IframeSrcdoc", "<iframe srcdoc=\"&lt;script&gt;alert(1)&lt;/script&gt;\"></iframe>", ""},
    {"ObjectAndEmbed", "<object data=\"x.swf\"><param name=a value=b><embed src=\"x.swf\">alt</object>z", "z"},
    {"EmbedAlone", "<embed src=\"javascript:alert(1)\">e", "e"},
    {"Form", "<form action=\"https://evil.example/\"><input name=q><button>Go</button></form>after", "after"},
    {"FormControlsAlone", "<select><option>o</option></select><textarea>t</textarea><button>b</button>c", "c"},
    {"MetaRefresh", "<meta http-equiv=\"refresh\" content=\"0;url=javascript:alert(1)\">m", "m"},
    {"BaseAndLink", "<base href=\"https://evil.example/\"><link rel=stylesheet href=\"x.css\">l", "l"},
    {"SvgOnload", "<svg onload=\"alert(1)\"><circle r=\"1\"/></svg>s", "s"},
    {"SvgScript", "<svg><script>alert(1)</script><a xlink:href=\"javascript:alert(1)\">x</a></svg>", ""},
    {"SvgBreakout", "<svg><p><img src=x onerror=alert(1)></p></svg>after", "after"},
    {"MathHref", "<math href=\"javascript:alert(1)\"><mi>click</mi></math>", ""},
    {"MathStyleMutation", "<math><mtext><table><mglyph><style><img src=x onerror=alert(1)>", ""},
    {"MathAnnotation",
        "<math><annotation-xml encoding=\"text/html\"><img src=x onerror=alert(1)></annotation-xml></math>", ""},
    {"Noscript", "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></p></noscript>n", "n"},
    {"Template", "<template><img src=x onerror=alert(1)></template>t", "t"},
    {"XmpShowsItsText", "<xmp><img src=x onerror=alert(1)></xmp>", "&lt;img src=x onerror=alert(1)&gt;"},
    {"TitleShowsItsText", "<title></title><img src=x onerror=alert(1)></title>", "<img src=\"x\">"},
    {"CommentHidesScript", "<!--<script>alert(1)</script>-->ok", "ok"},
    {"ConditionalComment", "<!--[if IE]><script>alert(1)</script><![endif]-->ok", "ok"},
    {"CommentEndsAtBang", "<!-- --!><img src=x onerror=alert(1)>-->", "<img src=\"x\">--&gt;"},
    {"CommentAbruptEnd", "<!--><img src=x onerror=alert(1)>", "<img src=\"x\">"},
    {"BogusComment", "<?xml-stylesheet href=\"javascript:alert(1)\"?><!x>y", "y"},
    {"Cdata", "<![CDATA[<img src=x onerror=alert(1)>]]>", "]]&gt;"},
    {"UnclosedAtEnd", "<p>one<b>two<a href=\"https://example.org/\">three",
        "<p>one<b>two<a href=\"https://example.org/\" rel=\"nofollow noopener\">three</a></b></p>"},
    {"UnterminatedTagAtEnd", "ok<img src=x onerror=alert(1)", "ok"},
    {"UnterminatedAttributeAtEnd", "ok<a href=\"https://example.org/>x", "ok"},
    {"AttributeValueBreaksOut", "<img alt='\"><script>alert(1)</script>'>",
        "<img alt=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\">"},
    {"TargetAndRelReplaced", "<a href=\"https://example.org/\" target=_blank rel=opener>x</a>",
        "<a href=\"https://example.org/\" rel=\"nofollow noopener\">x</a>"},
    {"TextEscaped", "a < b && c > d \"q\" 'a' &amp;lt;", "a &lt; b &amp;&amp; c &gt; d \"q\" 'a' &amp;lt;"},
    {"NamespacedAttribute", "<a xlink:href=\"javascript:alert(1)\" xml:lang=en>x</a>", "<a>x</a>"},
};

// Checks each row twice, by the exact text and by a verdict on the output that does not depend on
// what the table expects.
TEST_P(SanitizeHostile, WritesOnlyTheSafePart)
{
    const SanitizeCase &c = GetParam();
    // No base is passed, so a relative address such as x.png is expected back as it was written.
    const QString output = sanitizeHtml(QString::fromUtf8(c.html));
    EXPECT_STR(output, QString::fromUtf8(c.expected));
    // An empty answer means no violation was reported. When there is one, the comparison shows its
    // text in the failure message.
    EXPECT_STR(sanitizedHtmlViolation(output), QString());
}

// Names each test after its row, as in Table/SanitizeHostile.WritesOnlyTheSafePart/Script, where
// gtest would otherwise use the row's index. A single case can then be picked with a filter, and
// adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Table, SanitizeHostile, ::testing::ValuesIn(hostileCases),
    [](const ::testing::TestParamInfo<SanitizeCase> &info) { return std::string(info.param.name); });

// Takes rows that are already in the sanitiser's output form, in contrast to SanitizeHostile,
// whose rows carry their expected text.
class SanitizeBenign : public ::testing::TestWithParam<SanitizeCase>
{
};

// Written as the sanitiser writes them, so they come out byte for byte.
const SanitizeCase benignCases[] = {
    {"Paragraphs", "<p>Hello <b>bold</b>, <strong>strong</strong> and <i>it</i>.</p><p>Second</p>", nullptr},
    {"Link", "<p><a href=\"https://example.org/a?b=1&amp;c=2\" title=\"T\" rel=\"nofollow noopener\">link</a></p>",
        nullptr},
    {"Image", "<img src=\"https://example.org/i.png\" alt=\"An image\" width=\"10\" height=\"20\">", nullptr},
    {"Table",
        "<table><caption>C</caption><thead><tr><th>H</th><th>I</th></tr></thead>"
        "<tbody><tr><td colspan=\"2\">cell</td></tr></tbody></table>",
        nullptr},
    {"Lists", "<ul><li>one</li><li>two</li></ul><ol><li>x</li></ol><dl><dt>t</dt><dd>d</dd></dl>", nullptr},
    {"QuoteAndCode",
        "<blockquote cite=\"https://example.org/q\"><p>Q</p></blockquote><pre><code>a &lt; b\n  c</code></pre>",
        nullptr},
    {"Figure", "<figure><img src=\"https://example.org/i.png\" alt=\"\"><figcaption>Cap</figcaption></figure>",
        nullptr},
    {"Media",
        "<video controls=\"\" poster=\"https://example.org/p.jpg\"><source src=\"https://example.org/v.mp4\" "
        "type=\"video/mp4\"></video><audio src=\"https://example.org/a.ogg\" controls=\"\"></audio>",
        nullptr},
    {"InlineMarks",
        "<h2 lang=\"en\" dir=\"ltr\">T</h2><abbr title=\"HyperText\">HTML</abbr> x<sub>2</sub> y<sup>3</sup> "
        "<time datetime=\"2024-01-02\">Jan 2</time><br><q>q</q>",
        nullptr},
    {"Mail", "<a href=\"mailto:jane@example.org\" rel=\"nofollow noopener\">Jane</a>", nullptr},
    {"DataImage", "<img src=\"data:image/png;base64,iVBORw0KGgo=\">", nullptr},
    {"NonAscii", "<p>caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\xc2\xa0</p>", nullptr},
    {"PreKeepsLeadingNewline", "<pre>\n\nindented</pre>", nullptr},
};

// A new row has to be in normal form already: links carry rel="nofollow noopener", boolean
// attributes are written as controls="", and tables spell out their tbody. PreKeepsLeadingNewline
// needs its two newlines because the parser drops the first one after <pre>. One is left in the
// tree, and the writer has to add another for the output to match.
TEST_P(SanitizeBenign, ComesOutUnchanged)
{
    const QString html = QString::fromUtf8(GetParam().html);
    EXPECT_STR(sanitizeHtml(html), html);
}

INSTANTIATE_TEST_SUITE_P(Table, SanitizeBenign, ::testing::ValuesIn(benignCases),
    [](const ::testing::TestParamInfo<SanitizeCase> &info) { return std::string(info.param.name); });

// The counterpart of SanitizeBenign: harmless markup that is not in normal form, with the form it
// must take.
TEST(SanitizeHtml, NormalisesWhatTheParserRepairs)
{
    // In the misnested row </b> also ends the <i> inside it, so the parser opens a second <i>
    // around "y". In the entities row &lt; is decoded and then escaped again on output, while the
    // other references come out as plain characters. That row's expected text is split into two
    // literals because the A after \xa0 is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    const SanitizeCase cases[] = {
        {"implied tbody", "<table><tr><td>x</td></tr></table>", "<table><tbody><tr><td>x</td></tr></tbody></table>"},
        {"implied paragraph ends", "<p>a<p>b<ul><li>c<li>d</ul>", "<p>a</p><p>b</p><ul><li>c</li><li>d</li></ul>"},
        {"misnested", "<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
        {"boolean and unquoted", "<video controls src=v.mp4></video>", "<video controls=\"\" src=\"v.mp4\"></video>"},
        {"entities decoded", "&eacute;&nbsp;&#x41;&lt;",
            "\xc3\xa9\xc2\xa0"
            "A&lt;"},
        {"newline after pre eaten", "<pre>\nx</pre>", "<pre>x</pre>"},
        {"plain text", "Just text", "Just text"},
        {"control characters go", "a&#x4;b&#x7f;c<img alt=\"&#1;d\">", "abc<img alt=\"d\">"},
    };
    for (const SanitizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = sanitizeHtml(QString::fromUtf8(c.html));
        EXPECT_STR(output, QString::fromUtf8(c.expected));
        // A second pass must change nothing. Output that the parser repaired again would give its
        // reader another tree than the one that was checked.
        EXPECT_STR(sanitizeHtml(output), output);
    }
}

// Input with no characters, and input whose only element is dropped together with its content,
// both end as text of length zero.
TEST(SanitizeHtml, NullAndEmpty)
{
    EXPECT_STR(sanitizeHtml(QString()), QString());
    EXPECT_STR(sanitizeHtml(QStringLiteral("")), QStringLiteral(""));
    EXPECT_STR(sanitizeHtml(QStringLiteral("<script>x</script>")), QStringLiteral(""));
}

// A base turns relative addresses into absolute ones, and the scheme rules still hold afterwards.
TEST(SanitizeHtml, ResolvesAgainstTheBase)
{
    // The last segment, post.html, is replaced when a relative path is resolved: pic.png becomes
    // /blog/pic.png and ../about becomes /about. A fragment keeps the whole base, and an address
    // starting with // takes only its scheme.
    const QString base = QStringLiteral("https://example.org/blog/post.html");
    // The last two rows show that a base does not rescue a refused address. "java script:" has a
    // space where a scheme cannot have one, so it could be taken for a relative path and resolved
    // below /blog/. It is expected to lose its href instead.
    const SanitizeCase cases[] = {
        {"relative path", "<img src=\"pic.png\">", "<img src=\"https://example.org/blog/pic.png\">"},
        {"parent", "<a href=\"../about\">a</a>",
            "<a href=\"https://example.org/about\" rel=\"nofollow noopener\">a</a>"},
        {"protocol relative", "<a href=\"//cdn.example.net/x\">a</a>",
            "<a href=\"https://cdn.example.net/x\" rel=\"nofollow noopener\">a</a>"},
        {"fragment", "<a href=\"#top\">a</a>",
            "<a href=\"https://example.org/blog/post.html#top\" rel=\"nofollow noopener\">a</a>"},
        {"absolute stays", "<a href=\"http://other.example/\">a</a>",
            "<a href=\"http://other.example/\" rel=\"nofollow noopener\">a</a>"},
        {"javascript still refused", "<a href=\" JAVA&#x0A;SCRIPT:alert(1)\">a</a>", "<a>a</a>"},
        {"space inside a scheme", "<a href=\"java script:alert(1)\">a</a>", "<a>a</a>"},
    };
    for (const SanitizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STR(sanitizeHtml(QString::fromUtf8(c.html), base), QString::fromUtf8(c.expected));
    }
    // Resolving against a base of another scheme makes the URL refused.
    EXPECT_STR(sanitizeHtml(QStringLiteral("<img src=\"a.png\" alt=\"\">"), QStringLiteral("file:///tmp/feed.xml")),
        QStringLiteral("<img alt=\"\">"));
}

// The scheme check of links and images, for URLs that stand alone.
TEST(SanitizeUrl, KeepsOnlyWhatALinkOrImageMayBe)
{
    const QString base = QStringLiteral("https://example.org/blog/feed.xml");
    // This table has its own row type because the base and the use vary from row to row, and
    // because a QString can be null where a refused address is expected.
    const struct {
        const char *name;
        QString url;
        // Null means there is nothing to resolve against. A relative address then comes back as it
        // is, as pic.png does.
        QString base;
        // Matters for data: addresses. The same PNG data is kept as an ImageUrl and refused as a
        // LinkUrl, while data:text/html is refused even as an image.
        UrlUse use;
        // Null stands for a refused address. The row with a null url expects null although it has
        // a base, where plain resolution of an empty reference would give the base itself.
        QString expected;
    } cases[] = {
        {"http", QStringLiteral("http://example.org/a"), base, LinkUrl, QStringLiteral("http://example.org/a")},
        {"mailto", QStringLiteral("mailto:ann@example.org"), QString(), LinkUrl,
            QStringLiteral("mailto:ann@example.org")},
        {"javascript", QStringLiteral("javascript:alert(1)"), base, LinkUrl, QString()},
        {"javascript split and padded", QStringLiteral(" JAVA\nSCRIPT:alert(1)"), base, ImageUrl, QString()},
        {"vbscript", QStringLiteral("vbscript:msgbox"), QString(), LinkUrl, QString()},
        {"file", QStringLiteral("file:///etc/passwd"), base, LinkUrl, QString()},
        {"relative resolved", QStringLiteral("../pic.png"), base, ImageUrl,
            QStringLiteral("https://example.org/pic.png")},
        {"relative without a base", QStringLiteral("pic.png"), QString(), ImageUrl, QStringLiteral("pic.png")},
        {"trimmed", QStringLiteral("\thttps://example.org/x \n"), QString(), LinkUrl,
            QStringLiteral("https://example.org/x")},
        {"data image as an image", QStringLiteral("data:image/png;base64,AAAA"), QString(), ImageUrl,
            QStringLiteral("data:image/png;base64,AAAA")},
        {"data image as a link", QStringLiteral("data:image/png;base64,AAAA"), QString(), LinkUrl, QString()},
        {"data html as an image", QStringLiteral("data:text/html,<script>"), QString(), ImageUrl, QString()},
        {"null", QString(), base, LinkUrl, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString url = sanitizeUrl(c.url, c.base, c.use);
        EXPECT_STR(url, c.expected);
        // QString compares a null string equal to an empty one, so the null result that marks a
        // refusal needs a check of its own.
        EXPECT_EQ(url.isNull(), c.expected.isNull());
    }
}
// Nesting past the limits is flattened before the HTML parser sees it.
TEST(SanitizeHtml, DeepNestingIsFlattened)
{
    // Taken from the limits and not written as a number, so the test follows when the limit is
    // changed.
    const int depth = SanitizerLimits::MaxDepth;
    const QString deep = QStringLiteral("<div>").repeated(100000) + QStringLiteral("x");
    // The first MaxDepth <div>s stay and get their end tags. The deeper ones go, but the "x"
    // within them is kept and lands in the innermost <div> that remains.
    EXPECT_STR(sanitizeHtml(deep),
        QStringLiteral("<div>").repeated(depth) + QStringLiteral("x") + QStringLiteral("</div>").repeated(depth));

    // Closed elements do not count, nor do paragraphs and items the parser
    // ends by itself.
    const QString wide = QStringLiteral("<div><p>a<p>b<ul><li>c<li>d</ul></div>").repeated(1000);
    // Each block leaves two <p> and two <li> without end tags. If these stayed in the count, a
    // thousand blocks would add up to 4000 open elements. The output must hold all the blocks in
    // full.
    EXPECT_STR(
        sanitizeHtml(wide), QStringLiteral("<div><p>a</p><p>b</p><ul><li>c</li><li>d</li></ul></div>").repeated(1000));

    // Formatting elements such as <b> have a limit of their own besides the one on depth. The
    // parser may open them again in later blocks, so each one left open can cost more than one
    // element.
    const int formatting = SanitizerLimits::MaxFormatting;
    const QString bold = QStringLiteral("<b>").repeated(1000) + QStringLiteral("x");
    EXPECT_STR(sanitizeHtml(bold),
        QStringLiteral("<b>").repeated(formatting) + QStringLiteral("x") + QStringLiteral("</b>").repeated(formatting));
}

// Formatting elements the parser closed are opened again as copies wherever
// text follows; where those copies would outgrow the parser's memory budget,
// formatting elements go and their text stays.
TEST(SanitizeHtml, CopiedFormattingElementsStayWithinTheBudget)
{
    // The titles differ so that no two <b>s are alike, since the parser keeps at most three
    // identical ones in its list of elements to reopen. Left alone, paragraph n would reopen the n
    // - 1 earlier <b>s, about 200 million copies over 20000 paragraphs.
    QString soup;
    for (int i = 0; i < 20000; ++i)
        soup += QStringLiteral("<p><b title=%1>x</p>").arg(i);
    // Every <b> is gone, those of the first few paragraphs too, so the choice is not made
    // paragraph by paragraph as the budget runs out.
    EXPECT_STR(sanitizeHtml(soup), QStringLiteral("<p>x</p>").repeated(20000));

    // A few such copies are kept.
    EXPECT_STR(sanitizeHtml(QStringLiteral("<p><b>x</p><p>y</p>")), QStringLiteral("<p><b>x</b></p><p><b>y</b></p>"));
}

// Markup in text that holds no tags does not count towards the depth: the
// two <div>s after it are kept.
TEST(SanitizeHtml, DepthCountsOnlyRealTags)
{
    // Ten more than the limit. If the scan took these for open elements, the depth would be used
    // up and the two <div>s appended below would be flattened.
    const QString divs = QStringLiteral("<div>").repeated(SanitizerLimits::MaxDepth + 10);
    // Each row hides the <div>s from the tokenizer in another way, or uses elements that do not
    // stay open. In "script hiding its end" the first </script> leaves the outer script open, so
    // the <div>s are still script text. The bogus comments take a single <div> each, as they end
    // at the first ">". A self-closing <g/> counts as closed because it is inside svg.
    const struct {
        const char *name;
        QString html;
    } cases[] = {
        {"script", QStringLiteral("<script>") + divs + QStringLiteral("</script>")},
        {"script hiding its end", QStringLiteral("<script><!--<script></script>") + divs + QStringLiteral("</script>")},
        {"style", QStringLiteral("<style>") + divs + QStringLiteral("</style>")},
        {"textarea", QStringLiteral("<textarea>") + divs + QStringLiteral("</textarea>")},
        {"title", QStringLiteral("<title>") + divs + QStringLiteral("</title >")},
        {"comment", QStringLiteral("<!--") + divs + QStringLiteral("-->")},
        {"bogus comment",
            QStringLiteral("<!") + divs.left(5) + QStringLiteral("><?") + divs.left(5) + QStringLiteral(">")},
        {"attribute value", QStringLiteral("<img alt=\"") + divs + QStringLiteral("\">")},
        {"closed", divs + QStringLiteral("</div>").repeated(SanitizerLimits::MaxDepth + 10)},
        {"voids", QStringLiteral("<br><img><hr>").repeated(SanitizerLimits::MaxDepth)},
        {"self-closing svg",
            QStringLiteral("<svg>") + QStringLiteral("<g/>").repeated(SanitizerLimits::MaxDepth)
                + QStringLiteral("</svg>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = sanitizeHtml(c.html + QStringLiteral("<div><div>x"));
        // Only the end is compared, because what stays in front differs from row to row. The
        // message is cut to 80 characters since some outputs run to the length of the whole input.
        EXPECT_TRUE(output.endsWith(QLatin1String("<div><div>x</div></div>"))) << output.right(80).toStdString();
    }
}

TEST(SanitizeHtml, AttributesPastTheLimitAreCut)
{
    // Grows into an unfinished <img tag with exactly MaxAttributes attributes, a0=v, a1=v and so
    // on, so whatever is appended is the first to pass the limit.
    QByteArray tag("<img");
    for (int i = 0; i < SanitizerLimits::MaxAttributes; ++i)
        tag += " a" + QByteArray::number(i) + "=v";
    // The extra attributes go up to the end of the tag, and the space in front of the end stays.
    // The next check shows that the slash of a self-closing tag stays as well.
    EXPECT_EQ(boundHtmlNesting(tag + " alt=late src=x>"), tag + " >");
    EXPECT_EQ(boundHtmlNesting(tag + " alt=late src=x />"), tag + " />");
    // The limit counts attributes as they are written, before the names are filtered. The
    // permitted alt is lost after the a0, a1 and so on, although none of those reaches the output
    // either.
    EXPECT_STR(sanitizeHtml(QString::fromUtf8(tag + " alt=late>")), QStringLiteral("<img>"));
    // A tag the end cuts off, which the tokenizer drops, goes before the
    // parser reads its attributes.
    EXPECT_EQ(boundHtmlNesting("<p>x</p><a <A hre <a title=\"y"), QByteArray("<p>x</p>"));
    // The same cut seen from outside: an unfinished tag gives no element, although its alt and src
    // could be read.
    EXPECT_STR(sanitizeHtml(QStringLiteral("<p>x</p><img alt=a src=b")), QStringLiteral("<p>x</p>"));
    // Nothing to cut leaves the input as it is.
    const QByteArray plain("<p title=a>x</p><script>if (a<b) x()</script>");
    // The "<b" in the script is code and must not be taken for the start of a tag.
    EXPECT_EQ(boundHtmlNesting(plain), plain);
}

} // namespace

// The using-directive in the unnamed namespace above still applies here, which is why
// htmlToPlainText needs no qualifier.
TEST(HtmlToPlainText, MarkupRemovedReferencesDecoded)
{
    // References are decoded once, so &amp;amp; gives &amp; and not a bare ampersand. Cells of a
    // row are joined by a space and rows by a line break. No-break spaces collapse like other
    // white space: b&nbsp;&nbsp;c becomes "b c". In <pre> the line break is kept, but runs of
    // spaces still shrink to one.
    const struct {
        const char *html;
        const char *expected;
    } cases[] = {
        // References to markup characters are text, not tags.
        {"Using &lt;vector&gt; in C++", "Using <vector> in C++"},
        {"a &lt; b and c &gt; d", "a < b and c > d"},
        {"a < b and c > d", "a < b and c > d"},
        {"AT&amp;T &amp;amp; more", "AT&T &amp; more"},
        // Every HTML5 name, those without semicolon the parser takes, and
        // characters above U+FFFF.
        {"&eacute;t&eacute; &hellip; &NotNestedGreaterGreater; &Afr; &#x1F605; &#128517; &copy 2024",
            "\u00e9t\u00e9 \u2026 \u2aa2\u0338 \U0001D504 \U0001F605 \U0001F605 \u00a9 2024"},
        {"&unknown; &amp", "&unknown; &"},
        // Block elements and <br> end lines; other tags give their text alone.
        {"<p>One <b>bold</b> <a href=\"x\">link</a></p><p>Two</p>", "One bold link\nTwo"},
        {"line one<br>line two<br/><br />line three", "line one\nline two\nline three"},
        {"<ul><li>a</li><li>b <i>c</i></li></ul>after", "a\nb c\nafter"},
        {"<h1>Title</h1>text<div>in a div</div>", "Title\ntext\nin a div"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><th>3</th></tr></table>", "1 2\n3"},
        {"in<span>line</span>d", "inlined"},
        // White space collapsed within lines, blank lines dropped, trimmed.
        {"  one\n\t two   three \r\n", "one two three"},
        {"<p>  a  </p>\n\n<p>\n</p><p>b&nbsp;&nbsp;c</p>", "a\nb c"},
        {"<pre>x  = 1\n  y = 2</pre>", "x = 1\ny = 2"},
        // What the sanitiser drops gives no text; comments neither.
        {"a<script>alert('x')</script><style>p{}</style>b<!-- c -->", "ab"},
        {"<svg><text>s</text></svg>t", "t"},
        {"<b>unclosed <i>tags", "unclosed tags"},
        {"<", "<"},
        {"", ""},
    };
    for (const auto &c : cases) {
        // The rows have no names, so the input itself identifies a failing one.
        SCOPED_TRACE(c.html);
        EXPECT_STR(htmlToPlainText(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected));
    }
    EXPECT_STR(htmlToPlainText(QString()), QString());
}

// The input is far beyond the limits on both depth and formatting, so this checks that flattening
// loses tags and never text.
TEST(HtmlToPlainText, DeepNestingStaysBounded)
{
    // Deeper than the parser is given: the text survives, nothing recurses.
    const int depth = 100000;
    const QString html = QStringLiteral("<div>").repeated(depth) + QStringLiteral("x")
        + QStringLiteral("<b>").repeated(depth) + QStringLiteral("y");
    // The many <div>s in front of "x" leave no blank lines, and <b> does not break a line, so both
    // letters share one.
    EXPECT_STR(htmlToPlainText(html), QStringLiteral("xy"));
}

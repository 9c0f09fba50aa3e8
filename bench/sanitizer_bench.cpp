// sanitizeHtml() against the HTML parser alone (a fragment parse and the
// parser's own free), per megabyte of HTML: on the HTML fields of the real
// feeds of the corpus, one field at a time; on one generated megabyte of
// article markup; and on hostile megabytes, where the parser alone is
// measured on a slice only, since it is quadratic there.
#include "documentsource.h"
#include "feed.h"
#include "item.h"
#include "parsercollection.h"
#include "sanitizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <vector>

namespace {

// The list is a function-local static that starts empty: loadCorpus() fills it once and both
// corpus benchmarks read it, so loading has to finish before the benchmarks run.
std::vector<QString> &corpusFields()
{
    static std::vector<QString> fields;
    return fields;
}

// The titles, descriptions and contents of every feed of corpus/real.
void loadCorpus(const QString &dir)
{
    const QDir real(dir + QStringLiteral("/real"));
    for (const QString &name : real.entryList(QDir::Files, QDir::Name)) {
        QFile file(real.filePath(name));
        // A file that cannot be opened is passed over silently, like one that parse() turns down
        // below, so the "fields" counter is the place to see how much was really loaded.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const Rivora::FeedPtr feed = Rivora::parse(Rivora::DocumentSource(file.readAll(), name));
        if (!feed)
            continue;
        // The feed's own title and description go in even when empty, while the item fields below
        // are filtered, so the timed loops may include a few empty strings.
        corpusFields().push_back(feed->title());
        corpusFields().push_back(feed->description());
        for (const Rivora::ItemPtr &item : feed->items()) {
            for (const QString &field : {item->title(), item->description(), item->content()}) {
                if (!field.isEmpty())
                    corpusFields().push_back(field);
            }
        }
    }
}

QString articles(int bytes)
{
    const QString block = QStringLiteral(
        "<h2>Section title</h2><p>Some <b>bold</b> and <i>italic</i> text with a "
        "<a href=\"https://example.org/path?a=1&amp;b=2\" title=\"A link\">link</a> and an image "
        "<img src=\"/images/picture.png\" alt=\"A picture\" width=\"320\" height=\"200\">.</p>"
        "<ul><li>First point</li><li>Second point with <code>code</code></li></ul>"
        "<table><tr><th>Name</th><th>Value</th></tr><tr><td>alpha</td><td>1</td></tr></table>"
        "<blockquote><p>A quotation &mdash; with entities &amp; more.</p></blockquote>"
        "<p onclick=\"track()\" style=\"color:red\">Tracked <span class=\"x\">text</span><script>ads()</script></p>"
        "<!-- a comment --><div><p>Closing words, caf\u00e9.</p></div>\n");
    // The block is measured in UTF-8 because the accented letter is one QChar but two bytes. The
    // added 1 covers the remainder of the division, so the result is always longer than the bytes
    // asked for and holds at least one block.
    return block.repeated(bytes / block.toUtf8().size() + 1);
}

QString repeated(const char *unit, int bytes)
{
    const QString text = QString::fromLatin1(unit);
    // The division rounds down, so the text never exceeds the request: "<div>" has 5 characters,
    // and 65536 / 5 gives 13107 copies or 65535 characters. The unit must be non-empty and
    // Latin-1.
    return text.repeated(bytes / text.size());
}

const int megabyte = 1024 * 1024;

void parseAlone(const QByteArray &utf8)
{
    GumboOptions options = kGumboDefaultOptions;
    // With a limit of zero the parser records no errors, so malformed input is not charged for
    // building an error list.
    options.max_errors = 0;
    // The input is parsed as the inside of a div, not as a whole document.
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    // Marks the tree as used so that the parse cannot be optimised away. It has to come before the
    // output is freed, since root is read from it.
    benchmark::DoNotOptimize(output->root);
    // Takes the same options as the parse because they carry the deallocator that matches the
    // allocator used there.
    gumbo_destroy_output(&options, output);
}

void BM_CorpusParserAlone(benchmark::State &state)
{
    std::vector<QByteArray> fields;
    qint64 bytes = 0;
    for (const QString &field : corpusFields()) {
        // Converting here, ahead of the timed loop, keeps the cost of UTF-8 encoding out of the
        // parser's figure.
        fields.push_back(field.toUtf8());
        bytes += fields.back().size();
    }
    for (auto _ : state) {
        for (const QByteArray &field : fields)
            parseAlone(field);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["fields"] = double(fields.size());
}

void BM_CorpusSanitize(benchmark::State &state)
{
    qint64 bytes = 0;
    // This encoding serves the byte count alone and is not timed; counting UTF-8 bytes gives the
    // same total as the parser benchmark, so the two rates can be compared.
    for (const QString &field : corpusFields())
        bytes += field.toUtf8().size();
    for (auto _ : state) {
        for (const QString &field : corpusFields())
            benchmark::DoNotOptimize(Rivora::sanitizeHtml(field, QStringLiteral("https://example.org/feed.xml")));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Inputs by index: articles, deep <div>s, open <b>s with attributes,
// one tag with a megabyte of attributes, comments and bogus comments.
QString input(int which, int bytes)
{
    switch (which) {
    case 0:
        return articles(bytes);
    case 1:
        return repeated("<div>", bytes);
    case 2:
        return repeated("<p><b a=1 b=2 c=3>x</p>", bytes);
    case 3:
        // The repeated part alone fills the request: for 65536 it is 32768 copies of " a", and the
        // tag around it brings the text to 65539 characters.
        return QStringLiteral("<p") + repeated(" a", bytes) + QStringLiteral(">");
    default:
        return repeated("<!-- c --><!x>", bytes);
    }
}

// Indexed by the same number as the cases of input(), so a new input needs its name at the
// matching position here.
const char *const inputNames[] = {"articles", "deep_divs", "formatting_soup", "attribute_flood", "comments"};

void BM_ParserAlone(benchmark::State &state)
{
    const QByteArray utf8 = input(int(state.range(0)), int(state.range(1))).toUtf8();
    state.SetLabel(inputNames[state.range(0)]);
    for (auto _ : state)
        parseAlone(utf8);
    state.SetBytesProcessed(state.iterations() * utf8.size());
}

void BM_Sanitize(benchmark::State &state)
{
    const QString html = input(int(state.range(0)), int(state.range(1)));
    state.SetLabel(inputNames[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(Rivora::sanitizeHtml(html, QStringLiteral("https://example.org/feed.xml")));
    // Counts UTF-8 bytes, not QChars, to match BM_ParserAlone.
    state.SetBytesProcessed(state.iterations() * html.toUtf8().size());
}

} // namespace

BENCHMARK(BM_CorpusParserAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorpusSanitize)->Unit(benchmark::kMillisecond);
// The parser alone is quadratic on the hostile inputs: a slice of them.
BENCHMARK(BM_ParserAlone)
    ->Args({0, megabyte})
    ->Args({1, 64 * 1024})
    ->Args({2, megabyte})
    ->Args({3, 64 * 1024})
    ->Args({4, megabyte})
    ->Unit(benchmark::kMillisecond);
// Inputs 1 and 3 are sixteen times larger here than for the parser alone, so compare those by
// throughput and not by time per iteration.
BENCHMARK(BM_Sanitize)
    ->Args({0, megabyte})
    ->Args({1, megabyte})
    ->Args({2, megabyte})
    ->Args({3, megabyte})
    ->Args({4, megabyte})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    loadCorpus(QStringLiteral(RIVORA_CORPUS_DIR));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

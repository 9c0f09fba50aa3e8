// Feed-link discovery over hostile pages, each 10 MB: long runs of a link's
// pieces that never make one, and markup the HTML5 parser must repair.
#include "pagediscovery.h"

#include <QByteArray>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

constexpr int pageSize = 10 * 1024 * 1024;

QByteArray repeated(const char *unit, const char *tail = "")
{
    QByteArray page;
    page.reserve(pageSize + 256);
    while (page.size() < pageSize)
        page += unit;
    page += tail;
    return page;
}

void discover(benchmark::State &state, const QByteArray &page, bool expectFound)
{
    const QUrl pageUrl(QStringLiteral("http://example.org/page"));
    for (auto _ : state) {
        const QList<Rivora::DiscoveredLink> found = Rivora::PageDiscovery(page, pageUrl).feeds();
        if (found.isEmpty() == expectFound)
            state.SkipWithError("unexpected discovery result");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}

const char *const lateLink = "<link rel=\"alternate\" type=\"application/rss+xml\" href=\"/late.xml\">";

void BM_RelAlternateRuns(benchmark::State &state)
{
    discover(state, repeated("rel=alternate "), false);
}

void BM_TypedLinkWithoutHref(benchmark::State &state)
{
    discover(state, repeated("rel=alternate type=\"application/rss+xml\"xx "), false);
}

void BM_QuotesAndBrackets(benchmark::State &state)
{
    discover(state, repeated("rel=\"alternate\" '\"<>< a <a \"rel= "), false);
}

void BM_AnchorsWithoutHref(benchmark::State &state)
{
    discover(state, repeated("<a <A hre <a "), false);
}

// The same as one tag that ends.
void BM_AnchorsWithoutHrefClosed(benchmark::State &state)
{
    discover(state, repeated("<a <A hre <a ", ">"), false);
}

void BM_AnchorsToForeignFeeds(benchmark::State &state)
{
    discover(state, repeated("<a href=\"http://other.example/f.xml\">x</a> "), false);
}

// The link comes after megabytes of near misses.
void BM_LateLinkAfterRuns(benchmark::State &state)
{
    discover(state, repeated("rel=alternate type=\"application/rss+xml\"xx ", lateLink), true);
}

// One tag whose unquoted href spans the whole page.
void BM_OneTagSpanningThePage(benchmark::State &state)
{
    QByteArray page("<link rel=\"alternate\" type=\"application/rss+xml\" title=\"t\" href=");
    page += repeated("x", ">");
    discover(state, page, true);
}

// Elements nested as deep as the page is long, never closed.
void BM_UnclosedNesting(benchmark::State &state)
{
    discover(state, repeated("<div><span>", lateLink), true);
}

// An ordinary page of about 50 KB with the link in its head.
void BM_OrdinaryPage(benchmark::State &state)
{
    QByteArray page("<html><head><title>Blog</title><link rel=\"stylesheet\" href=\"/s.css\">"
                    "<link rel=\"alternate\" type=\"application/rss+xml\" title=\"Blog\" href=\"/feed.xml\">"
                    "</head><body>");
    while (page.size() < 50 * 1024)
        page += "<p>Some <a href=\"/post/1.html\">text</a> and more text.</p>\n";
    page += "</body></html>";
    discover(state, page, true);
}

} // namespace

BENCHMARK(BM_RelAlternateRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedLinkWithoutHref)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotesAndBrackets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorsWithoutHref)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorsWithoutHrefClosed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnchorsToForeignFeeds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LateLinkAfterRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTagSpanningThePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnclosedNesting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryPage)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

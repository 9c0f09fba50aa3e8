// Cost of recovery next to the strict parse, on a large generated feed and
// on the same feed damaged the ways the web damages feeds.
//
//   strict/wellformed      DocumentSource::asDomDocument(), recovery off: the
//                          pre-scan and Qt's DOM parse;
//   recovery/wellformed    the same with recovery on: the character and
//                          prefix pass first (the cost every feed pays in the
//                          rivora tool);
//   strict/broken          the strict parse of the damaged feed, which fails;
//   repairpass/broken      the markup repair pass alone over the decoded
//                          damaged feed;
//   recovery/broken        the whole recovered parse of the damaged feed: the
//                          failed parse, the repair and the parse of its
//                          result;
//   strict/repaired        the strict parse of the repair's result alone.
//
//   recovery_bench --feed=FILE [benchmark flags]   (FILE: feedgen.py's
//                                                   rss2-16000.xml, say)

#include "documentsource.h"
#include "xml/xmlcharset_p.h"
#include "xml/xmlrepair_p.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

QByteArray wellFormed;
QByteArray broken;

// Every twentieth item gets one kind of damage in turn, and the feed is cut
// short in its last item: the damage of real broken feeds, spread through a
// large one.
QByteArray damaged(const QByteArray &feed)
{
    static const char *const damages[] = {
        "<title>AT&T news</title>",
        "<description><p>left open<br></description>",
        "<dc:subject>undeclared</dc:subject>",
        "<title>Caf\xe9 cr\xe8me</title>",
        "<enclosure url=http://example.org/a.mp3 length=\"1\" length=\"2\" type=audio/mpeg/>",
        "<title>&#X41;\x01</title>",
        "<title>1 < 2</title>",
    };
    QByteArray out;
    out.reserve(feed.size() + feed.size() / 20);
    int copied = 0;
    int items = 0;
    for (int at = feed.indexOf("<item>"); at >= 0; at = feed.indexOf("<item>", at + 6)) {
        if (items++ % 20 != 0)
            continue;
        out.append(feed.constData() + copied, at + 6 - copied);
        out.append(damages[(items / 20) % (sizeof(damages) / sizeof(damages[0]))]);
        copied = at + 6;
    }
    out.append(feed.constData() + copied, feed.size() - copied);
    const int last = out.lastIndexOf("<item>");
    out.truncate(last + (out.size() - last) / 2);
    return out;
}

void parseSource(benchmark::State &state, const QByteArray &bytes, bool recovery, bool expectParsed)
{
    for (auto _ : state) {
        Rivora::DocumentSource source(bytes, QString());
        source.setRecovery(recovery);
        const bool parsed = !source.asDomDocument().isNull();
        if (parsed != expectParsed)
            state.SkipWithError("unexpected outcome");
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void strictWellFormed(benchmark::State &state)
{
    parseSource(state, wellFormed, false, true);
}

void recoveryWellFormed(benchmark::State &state)
{
    parseSource(state, wellFormed, true, true);
}

void strictBroken(benchmark::State &state)
{
    parseSource(state, broken, false, false);
}

void repairPassBroken(benchmark::State &state)
{
    const QByteArray text = Rivora::decodeXml(broken, QByteArray(), true).utf8;
    for (auto _ : state) {
        const Rivora::XmlRepair repair = Rivora::repairXml(text, true);
        benchmark::DoNotOptimize(repair.text.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void recoveryBroken(benchmark::State &state)
{
    parseSource(state, broken, true, true);
}

// The strict parse of what the repair made, for the share of the DOM in
// recovery/broken.
void strictRepaired(benchmark::State &state)
{
    parseSource(state, Rivora::repairXml(Rivora::decodeXml(broken, QByteArray(), true).utf8, true).text, false, true);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Every broken parse logs its warning; they are not what is measured.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const char *path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--feed=", 7) == 0)
            path = argv[i] + 7;
    }
    QFile file(QString::fromLocal8Bit(path ? path : ""));
    if (!path || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: recovery_bench --feed=FILE [benchmark flags]\n");
        return 2;
    }
    wellFormed = file.readAll();
    broken = damaged(wellFormed);

    benchmark::RegisterBenchmark("strict/wellformed", strictWellFormed)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("recovery/wellformed", recoveryWellFormed)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("strict/broken", strictBroken)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("repairpass/broken", repairPassBroken)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("recovery/broken", recoveryBroken)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("strict/repaired", strictRepaired)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

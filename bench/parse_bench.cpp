// Parsing cost of whole feeds, next to the DOM parse every reader pays.
//
// For each generated feed file (feedgen.py) two cases run:
//   floor/<format>/<items>  QDomDocument::setContent(bytes, true) alone, or
//                           QJsonDocument::fromJson(bytes) for JSON Feed;
//   whole/<format>/<items>  DocumentSource + parse + every accessor of the
//                           neutral feed and of everything reachable from it.
// and once for all of them:
//   threads/threads:<n>     the whole job on n threads at once (1, 2, 4, 8),
//                           each thread parsing the smallest feed of every
//                           format in turn; items_per_second counts feeds.
// The whole-job case also parses the floor once per iteration with the clock
// paused and reports the ratio of the two, so noise from other work on the
// machine hits both sides of the ratio alike. Peak memory comes from a fresh
// process per case (this executable run with --once), because a benchmark
// process only ever grows.
//
//   parse_bench --feeds=DIR [benchmark flags]
//   parse_bench --once floor|whole FILE     one run in a fresh process, prints
//                                           "peak_kb items checksum job_ns"

#include "documentsource.h"
#include "parsercollection.h"
#include "readall.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Checksum {
    quint64 value = 0;
    void add(quint64 v) { value = value * 1099511628211ULL + v; }
    void add(const QString &s) { add(s.isNull() ? 0x9e37 : quint64(s.size()) + 1); }
    // What readAll() hands out.
    void operator()(qint64 v) { add(quint64(v)); }
    void operator()(const QString &s) { add(s); }
    void extensions(const QMultiMap<QString, QDomElement> &elements) { add(quint64(elements.size())); }
};

// The whole job: returns the number of items read, or -1 when no feed came out.
// Never inlined, so that callgrind can count it alone (--toggle-collect).
Q_NEVER_INLINE int runWholeJob(const QByteArray &bytes, const QString &url, Checksum &sum)
{
    const Rivora::DocumentSource source(bytes, url);
    return Rivora::TestSupport::readAll<Rivora::TestSupport::ReadDepth::Accessors>(Rivora::parse(source), sum);
}

// The floor: the DOM parse with namespace processing, or the JSON parse,
// which the library must do.
Q_NEVER_INLINE bool runFloor(const QByteArray &bytes, bool json)
{
    if (json)
        return QJsonDocument::fromJson(bytes).isObject();
    QDomDocument document;
    return document.setContent(bytes, true);
}

struct FeedFile {
    std::string format;
    int items = 0;
    QString path;
    QByteArray bytes;
    bool json() const { return format == "jsonfeed"; }
};

const char *selfPath = nullptr;

QString urlFor(const FeedFile &file)
{
    return QStringLiteral("https://news.example.org/") + QString::fromStdString(file.format) + QStringLiteral(".xml");
}

long peakKilobytesOfThisProcess()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Runs this executable with --once in a new process and returns its peak
// resident set in kilobytes (its own VmHWM: the count of a spawned child would
// otherwise start from the parent's high-water mark), or -1.
long peakKilobytes(const char *mode, const QString &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // A case that fails shows as an error in the benchmark itself.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray pathBytes = QFile::encodeName(path);
    char *argv[] = {const_cast<char *>(selfPath), const_cast<char *>("--once"), const_cast<char *>(mode),
        const_cast<char *>(pathBytes.constData()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, selfPath, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string output;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, size_t(n));
    close(fds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::strtol(output.c_str(), nullptr, 10);
}

struct Peaks {
    long floor = -1;
    long whole = -1;
};

const Peaks &peaksFor(const FeedFile &file)
{
    static std::map<QString, Peaks> cache;
    auto it = cache.find(file.path);
    if (it == cache.end()) {
        Peaks peaks;
        peaks.floor = peakKilobytes("floor", file.path);
        peaks.whole = peakKilobytes("whole", file.path);
        it = cache.emplace(file.path, peaks).first;
    }
    return it->second;
}

void setCommonCounters(benchmark::State &state, const FeedFile &file, long peakKb)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * file.bytes.size());
    state.counters["items"] = file.items;
    // Seconds per item.
    state.counters["per_item"] = benchmark::Counter(
        double(file.items), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
}

void floorCase(benchmark::State &state, const FeedFile *file)
{
    // Measured warm, as in a reader that parses feed after feed: the first
    // run in a process pays for growing the heap.
    runFloor(file->bytes, file->json());
    for (auto _ : state) {
        if (!runFloor(file->bytes, file->json())) {
            state.SkipWithError("not well-formed");
            return;
        }
    }
    setCommonCounters(state, *file, peaksFor(*file).floor);
}

void wholeCase(benchmark::State &state, const FeedFile *file)
{
    using Clock = std::chrono::steady_clock;
    const QString url = urlFor(*file);
    double floorSeconds = 0;
    double wholeSeconds = 0;
    Checksum warmUp;
    runWholeJob(file->bytes, url, warmUp);
    for (auto _ : state) {
        state.PauseTiming();
        const Clock::time_point floorStart = Clock::now();
        runFloor(file->bytes, file->json());
        floorSeconds += std::chrono::duration<double>(Clock::now() - floorStart).count();
        state.ResumeTiming();

        const Clock::time_point wholeStart = Clock::now();
        Checksum sum;
        const int items = runWholeJob(file->bytes, url, sum);
        wholeSeconds += std::chrono::duration<double>(Clock::now() - wholeStart).count();
        benchmark::DoNotOptimize(sum.value);
        if (items != file->items) {
            state.SkipWithError(items < 0 ? "no feed came out" : "wrong number of items");
            return;
        }
    }
    const Peaks &peaks = peaksFor(*file);
    setCommonCounters(state, *file, peaks.whole);
    state.counters["ratio"] = floorSeconds > 0 ? wholeSeconds / floorSeconds : 0;
    state.counters["peak_ratio"] = peaks.floor > 0 ? double(peaks.whole) / double(peaks.floor) : 0;
}

void threadsCase(benchmark::State &state, const std::vector<const FeedFile *> *feeds)
{
    Checksum sum;
    for (auto _ : state) {
        for (const FeedFile *file : *feeds) {
            if (runWholeJob(file->bytes, urlFor(*file), sum) != file->items) {
                state.SkipWithError("wrong number of items");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(sum.value);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(feeds->size()));
}

int runOnce(const char *mode, const char *path)
{
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    Checksum sum;
    int items = 0;
    const auto start = std::chrono::steady_clock::now();
    if (std::strcmp(mode, "floor") == 0) {
        items = runFloor(bytes, QFile::decodeName(path).endsWith(QLatin1String(".json"))) ? 0 : -1;
    } else {
        items = runWholeJob(bytes, QStringLiteral("https://news.example.org/feed.xml"), sum);
    }
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    if (items < 0) {
        std::fprintf(stderr, "%s failed on %s\n", mode, path);
        return 1;
    }
    std::printf("%ld %d %llu %lld\n", peakKilobytesOfThisProcess(), items, static_cast<unsigned long long>(sum.value),
        static_cast<long long>(nanoseconds));
    return 0;
}

// Files named <format>-<items>.xml (.json for JSON Feed), in the order rss2,
// atom, rdf, jsonfeed, xhtml and by size.
std::vector<FeedFile> loadFeeds(const QString &dir)
{
    static const QRegularExpression name(QStringLiteral("^(rss2|atom|rdf|jsonfeed|xhtml)-(\\d+)\\.(?:xml|json)$"));
    const std::vector<std::string> order = {"rss2", "atom", "rdf", "jsonfeed", "xhtml"};
    std::vector<FeedFile> files;
    const QStringList entries = QDir(dir).entryList(QDir::Files, QDir::Name);
    for (const std::string &format : order) {
        std::vector<FeedFile> ofFormat;
        for (const QString &entry : entries) {
            const QRegularExpressionMatch match = name.match(entry);
            if (!match.hasMatch() || match.captured(1).toStdString() != format)
                continue;
            FeedFile file;
            file.format = format;
            file.items = match.captured(2).toInt();
            file.path = QDir(dir).absoluteFilePath(entry);
            QFile input(file.path);
            if (!input.open(QIODevice::ReadOnly))
                continue;
            file.bytes = input.readAll();
            ofFormat.push_back(file);
        }
        std::sort(
            ofFormat.begin(), ofFormat.end(), [](const FeedFile &a, const FeedFile &b) { return a.items < b.items; });
        files.insert(files.end(), ofFormat.begin(), ofFormat.end());
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    selfPath = "/proc/self/exe";
    static char resolved[4096];
    const ssize_t length = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
    if (length > 0) {
        resolved[length] = '\0';
        selfPath = resolved;
    }

    if (argc == 4 && std::strcmp(argv[1], "--once") == 0)
        return runOnce(argv[2], argv[3]);

    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);

    QString feedDir = qEnvironmentVariable("RIVORA_BENCH_FEEDS");
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--feeds=", 8) == 0)
            feedDir = QFile::decodeName(argv[i] + 8);
        else
            rest.push_back(argv[i]);
    }
    if (feedDir.isEmpty()) {
        std::fprintf(stderr, "usage: %s --feeds=DIR [benchmark flags]  (files from bench/feedgen.py)\n", argv[0]);
        return 2;
    }
    static const std::vector<FeedFile> files = loadFeeds(feedDir);
    if (files.empty()) {
        std::fprintf(stderr, "no <format>-<items>.xml files in %s\n", qPrintable(feedDir));
        return 2;
    }
    for (const FeedFile &file : files) {
        const std::string suffix = file.format + "/" + std::to_string(file.items);
        benchmark::RegisterBenchmark(("floor/" + suffix).c_str(), floorCase, &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("whole/" + suffix).c_str(), wholeCase, &file)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    static std::vector<const FeedFile *> smallest;
    for (const FeedFile &file : files) {
        if (smallest.empty() || smallest.back()->format != file.format)
            smallest.push_back(&file);
    }
    benchmark::RegisterBenchmark("threads", threadsCase, &smallest)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Threads(1)
        ->Threads(2)
        ->Threads(4)
        ->Threads(8);

    int benchArgc = int(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    if (benchmark::ReportUnrecognizedArguments(benchArgc, rest.data()))
        return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

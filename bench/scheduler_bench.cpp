// The tool's scheduler with many waiting sources: every transfer ends as
// soon as it starts, so what is measured is the scheduling itself.
//   one-host  N sources on one host (two at a time), eight jobs
//   spread    N sources on 1,000 hosts, eight jobs
// scheduler_bench [N ...] (5000 20000 100000 by default); prints the CPU
// time of each run.
#include "network/scheduler_p.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Seconds of CPU to schedule and run count transfers on hosts hosts.
double run(int count, int hosts)
{
    Scheduler scheduler(8, 2);
    QEventLoop loop;
    int ended = 0;
    int started = 0;
    int mostRunning = 0;
    const double begin = cpuSeconds();
    for (int i = 0; i < count; ++i) {
        const QString host = QStringLiteral("host%1.example").arg(i % hosts);
        scheduler.request(host, [&, host] {
            ++started;
            mostRunning = qMax(mostRunning, scheduler.running());
            QTimer::singleShot(0, [&, host] {
                scheduler.release(host);
                if (++ended == count)
                    loop.quit();
            });
        });
    }
    loop.exec();
    const double seconds = cpuSeconds() - begin;
    if (started != count || mostRunning > 8 || (hosts == 1 && mostRunning > 2)) {
        std::fprintf(stderr, "scheduler_bench: %d of %d started, %d at once\n", started, count, mostRunning);
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.append(std::atoi(argv[i]));
    if (counts.isEmpty())
        counts = {5000, 20000, 100000};
    std::printf("%-10s %10s %12s\n", "case", "sources", "CPU seconds");
    for (int count : counts) {
        std::printf("%-10s %10d %12.3f\n", "one-host", count, run(count, 1));
        std::printf("%-10s %10d %12.3f\n", "spread", count, run(count, 1000));
    }
    return 0;
}

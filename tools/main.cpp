// rivora: shows feeds from files, standard input or the web, as summaries,
// JSON or the library's dumps.
#include "discover.h"
#include "fetch.h"
#include "options.h"
#include "report.h"
#include "scheduler.h"
#include "sources.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Warnings of the parse (a page that is not XML, say) are not the user's
// business: the one error line says what happened.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "rivora: %s\n", message.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rivora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIVORA_TOOL_VERSION));

    Options options;
    QList<Source> sources;
    int status = parseCommandLine(QCoreApplication::arguments(), &options);
    if (status < 0)
        status = collectSources(options, &sources);
    if (status >= 0)
        return status;

    Cache cache(options.cacheDir);
    QString problem;
    if (!options.cacheDir.isEmpty() && !cache.open(&problem)) {
        const QString refusal = folderRefusal(options.cacheDir);
        return usageError(
            QStringLiteral("--cache: %1: %2").arg(problem, refusal.isEmpty() ? QStringLiteral("refused") : refusal));
    }
    Scheduler scheduler(options.jobs, Options::jobsPerHost);
    if (options.discover)
        return runDiscover(options, sources.value(0));
    const FetchContext context{&options, &scheduler, options.cacheDir.isEmpty() ? nullptr : &cache};
    Report report(options, sources);
    std::vector<std::unique_ptr<Fetch>> fetches;
    for (int i = 0; i < sources.size(); ++i) {
        fetches.emplace_back(new Fetch(sources.at(i), context, [&report, i](const FetchResult &result) {
            report.add(i, result);
            if (report.complete())
                QCoreApplication::exit(0);
        }));
        fetches.back()->start();
    }
    // A run whose sources all finished at once has nothing to wait for.
    if (!report.complete())
        QCoreApplication::exec();
    return report.finish();
}

// rivora: shows feeds from files, standard input or the web, as summaries,
// JSON or the library's dumps.
#include "discover.h"
#include "fetch.h"
#include "options.h"
#include "sources.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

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

    if (options.discover)
        return runDiscover(options, sources.value(0));
    return fetchSources(options, sources);
}

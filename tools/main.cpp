// rivora: shows a feed from a file, standard input or the web, as a summary,
// JSON or the library's dumps.
#include "feedoutput.h"
#include "retrievers.h"

#include <rivora/feed.h>
#include <rivora/loader.h>
#include <rivora/specificdocument.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace {

// Exit statuses, as documented in --help and the README.
enum ExitStatus { ExitSuccess = 0, ExitUsage = 2, ExitRetrieval = 3, ExitNotAFeed = 4, ExitFeedNotFollowed = 5 };

const char *const exitStatusHelp = "Exit status:\n"
                                   "  0  the feed was shown\n"
                                   "  2  usage error (unknown option, bad value, missing or extra SOURCE)\n"
                                   "  3  retrieval failed (unreadable file, network error, HTTP error status,\n"
                                   "     refused or too many redirects, --timeout, --max-bytes)\n"
                                   "  4  not a feed (MalformedXml, NoParserAccepted, InvalidDocument)\n"
                                   "  5  the source is a page that advertises a feed, which was not loaded\n"
                                   "     (--no-follow, or the feed URL is not http or https)\n";

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void writeError(const QString &line)
{
    const QByteArray bytes = QStringLiteral("rivora: %1\n").arg(line).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString errorName(Rivora::ErrorCode error)
{
    switch (error) {
    case Rivora::Success:
        return QStringLiteral("Success");
    case Rivora::Aborted:
        return QStringLiteral("Aborted");
    case Rivora::RetrieverError:
        return QStringLiteral("RetrieverError");
    case Rivora::MalformedXml:
        return QStringLiteral("MalformedXml");
    case Rivora::NoParserAccepted:
        return QStringLiteral("NoParserAccepted");
    case Rivora::InvalidDocument:
        return QStringLiteral("InvalidDocument");
    }
    return QString::number(int(error));
}

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

enum class Output { Summary, Json, Dump, Specific };

struct Options {
    Output output = Output::Summary;
    bool follow = true;
    int timeoutMs = 30000;
    qint64 maxBytes = 64 * 1024 * 1024;
};

// One run of the tool: a load, and at most one more for a discovered feed.
class Run
{
public:
    Run(const Options &options)
        : m_options(options)
    {
    }

    // The source as given: a path, "-" or an http(s) URL.
    void start(const QString &source, const QUrl &url, bool web)
    {
        m_source = source;
        Rivora::Loader *loader = Rivora::Loader::create();
        QObject::connect(loader, &Rivora::Loader::loadingComplete,
            [this](
                Rivora::Loader *done, Rivora::FeedPtr feed, Rivora::ErrorCode error) { complete(done, feed, error); });
        Rivora::DataRetriever *retriever = nullptr;
        if (web)
            retriever = new HttpRetriever(m_options.timeoutMs, m_options.maxBytes, &m_report);
        else
            retriever = new FileRetriever(m_options.maxBytes, &m_report);
        loader->loadFrom(url, retriever);
    }

private:
    void finish(int status) { QCoreApplication::exit(status); }

    void complete(Rivora::Loader *loader, const Rivora::FeedPtr &feed, Rivora::ErrorCode error)
    {
        if (error == Rivora::Success && feed) {
            QByteArray output;
            switch (m_options.output) {
            case Output::Summary:
                output = feedSummary(feed).toUtf8();
                break;
            case Output::Json:
                output = feedJson(feed);
                break;
            case Output::Dump:
                output = feed->debugInfo().toUtf8();
                break;
            case Output::Specific:
                output = feed->specificDocument()->debugInfo().toUtf8();
                break;
            }
            writeOut(output);
            finish(ExitSuccess);
            return;
        }
        if (error == Rivora::RetrieverError) {
            writeError(QStringLiteral("RetrieverError: %1: %2 (retriever error %3)")
                           .arg(m_source, m_report.reason.isEmpty() ? QStringLiteral("failed") : m_report.reason)
                           .arg(loader->retrieverError()));
            finish(ExitRetrieval);
            return;
        }
        // A success without a feed cannot be shown; it is reported as invalid.
        const QString name = errorName(error == Rivora::Success ? Rivora::InvalidDocument : error);
        const QUrl discovered = loader->discoveredFeedURL();
        if (discovered.isEmpty()) {
            writeError(QStringLiteral("%1: %2").arg(name, m_source));
            finish(ExitNotAFeed);
            return;
        }
        const QString feedUrl = discovered.toString(QUrl::FullyEncoded);
        writeError(QStringLiteral("%1 advertises the feed %2").arg(m_source, feedUrl));
        if (m_followed) {
            // Discovery is followed once only.
            writeError(QStringLiteral("%1: %2").arg(name, m_source));
            finish(ExitNotAFeed);
        } else if (!m_options.follow) {
            writeError(QStringLiteral("%1: %2 (not following the feed: --no-follow)").arg(name, m_source));
            finish(ExitFeedNotFollowed);
        } else if (!isWebUrl(discovered)) {
            writeError(QStringLiteral("%1: %2 (not following the feed: not an http or https URL)").arg(name, m_source));
            finish(ExitFeedNotFollowed);
        } else {
            m_followed = true;
            // Started afresh from the event loop, once this loader is gone.
            QTimer::singleShot(0, [this, discovered, feedUrl] { start(feedUrl, discovered, true); });
        }
    }

    Options m_options;
    RetrievalReport m_report;
    QString m_source;
    bool m_followed = false;
};

// Warnings of the parse (a page that is not XML, say) are not the user's
// business: the one error line says what happened.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "rivora: %s\n", message.toLocal8Bit().constData());
        std::abort();
    }
}

int usageError(const QString &message)
{
    writeError(message);
    writeError(QStringLiteral("try 'rivora --help'"));
    return ExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's DOM keeps attributes in a hash; a fixed seed makes serialised
    // XHTML content, and so the output, the same on every run.
    qSetGlobalQHashSeed(0);
    qInstallMessageHandler(quietMessages);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rivora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(RIVORA_TOOL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Shows a news feed (RSS 0.9x/2.0, RSS 1.0/0.90, Atom) from a file, standard input or the web.\n"
                       "SOURCE is a file path, - for standard input, or an http:// or https:// URL. When SOURCE is\n"
                       "an HTML page that advertises a feed, the feed URL is printed on standard error and the feed\n"
                       "is loaded instead, once, if it is an http or https URL.\n\n")
        + QLatin1String(exitStatusHelp));
    const QCommandLineOption helpOption(
        QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit."));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"), QStringLiteral("Print the whole format-neutral model as JSON."));
    const QCommandLineOption dumpOption(QStringLiteral("dump"), QStringLiteral("Print the feed's debug dump."));
    const QCommandLineOption specificOption(
        QStringLiteral("specific"), QStringLiteral("Print the debug dump of the format-specific document."));
    const QCommandLineOption noFollowOption(
        QStringLiteral("no-follow"), QStringLiteral("Do not load a feed that an HTML page advertises."));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"),
        QStringLiteral("Give up an HTTP transfer after <seconds> (default 30)."), QStringLiteral("seconds"));
    const QCommandLineOption maxBytesOption(QStringLiteral("max-bytes"),
        QStringLiteral("Refuse sources larger than <bytes> (default 67108864)."), QStringLiteral("bytes"));
    parser.addOptions({helpOption, versionOption, jsonOption, dumpOption, specificOption, noFollowOption, timeoutOption,
        maxBytesOption});
    parser.addPositionalArgument(QStringLiteral("SOURCE"), QStringLiteral("File path, - or http(s) URL."));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        writeOut(parser.helpText().toUtf8());
        return ExitSuccess;
    }
    if (parser.isSet(versionOption)) {
        writeOut(QByteArrayLiteral("rivora " RIVORA_TOOL_VERSION "\n"));
        return ExitSuccess;
    }

    Options options;
    const int outputs =
        int(parser.isSet(jsonOption)) + int(parser.isSet(dumpOption)) + int(parser.isSet(specificOption));
    if (outputs > 1)
        return usageError(QStringLiteral("--json, --dump and --specific exclude each other"));
    if (parser.isSet(jsonOption))
        options.output = Output::Json;
    else if (parser.isSet(dumpOption))
        options.output = Output::Dump;
    else if (parser.isSet(specificOption))
        options.output = Output::Specific;
    options.follow = !parser.isSet(noFollowOption);
    if (parser.isSet(timeoutOption)) {
        bool ok = false;
        const double seconds = parser.value(timeoutOption).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > 24 * 3600)
            return usageError(QStringLiteral("--timeout needs a number of seconds above 0, not '%1'")
                                  .arg(parser.value(timeoutOption)));
        options.timeoutMs = qMax(1, int(seconds * 1000));
    }
    if (parser.isSet(maxBytesOption)) {
        bool ok = false;
        const qint64 bytes = parser.value(maxBytesOption).toLongLong(&ok);
        // QByteArray holds at most 2 GiB.
        if (!ok || bytes <= 0 || bytes > 0x7fffffe0LL)
            return usageError(
                QStringLiteral("--max-bytes needs a byte count above 0, not '%1'").arg(parser.value(maxBytesOption)));
        options.maxBytes = bytes;
    }

    const QStringList sources = parser.positionalArguments();
    if (sources.size() != 1)
        return usageError(
            sources.isEmpty() ? QStringLiteral("missing SOURCE") : QStringLiteral("more than one SOURCE"));
    const QString source = sources.front();

    QUrl url;
    bool web = false;
    static const QRegularExpression urlLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (source == QLatin1String("-")) {
        // An empty URL: standard input.
    } else if (urlLike.match(source).hasMatch()) {
        url = QUrl(source, QUrl::StrictMode);
        if (!isWebUrl(url))
            return usageError(QStringLiteral("only http:// and https:// URLs are read, not '%1'").arg(source));
        if (!url.isValid() || url.host().isEmpty())
            return usageError(QStringLiteral("not a valid URL: '%1'").arg(source));
        web = true;
    } else {
        url = QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath());
    }

    Run run(options);
    run.start(source, url, web);
    return QCoreApplication::exec();
}

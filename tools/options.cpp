/*
 * Turns the command line into an Options value, or into an exit status when the run should end at
 * once. The options are declared first, as their texts also make up the help; then the arguments
 * are parsed, help and version are answered, and the values are checked and stored one after
 * another. Checks that involve several options come after the values they compare have been
 * stored. The first problem found is printed and ends the parse, so the caller must not use the
 * options after a status of 0 or more.
 */
#include "options.h"

#include "console.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

// Appended to the application description, so it is printed with --help. The line breaks and
// indents are set by hand, and the numbers are plain text that has to be kept in step with the
// statuses the tool returns.
const char *const exitStatusHelp =
    "Exit status:\n"
    "  0  the feed was shown\n"
    "  2  usage error (unknown option, bad value, missing SOURCE)\n"
    "  3  retrieval failed (unreadable file, network error, HTTP error status,\n"
    "     refused or too many redirects, --timeout, --max-bytes)\n"
    "  4  not a feed (MalformedXml, NoParserAccepted, InvalidDocument)\n"
    "  5  the source is a page that advertises a feed, which was not loaded\n"
    "     (--no-follow, or the feed URL is not http or https)\n"
    "With several sources: 0 when every source was shown, not modified,\n"
    "deferred or not due, else the status of the first failing source in the order given.\n";

// The largest --jobs: each transfer holds a connection and a file descriptor.
constexpr int maximumJobs = 256;

// QByteArray holds at most 2 GiB.
constexpr qint64 maximumMaxBytes = 0x7fffffe0LL;

} // namespace

// Returns the status so that a caller can report and leave in one statement, as in "return
// usageError(...)". The message should name the option at fault, since only the pointer to the
// help is added here.
int usageError(const QString &message)
{
    writeError(message);
    writeError(QStringLiteral("try 'rivora --help'"));
    return ExitUsage;
}

// Returns -1 when the run should go on, else the status to exit with. The caller passes a default
// Options: output, timeout, size limit and jobs are written only when their option is given, so
// what was there before remains in force.
int parseCommandLine(const QStringList &arguments, Options *options)
{
    // Only supplies the numbers quoted in the help, so that these follow the real defaults. The
    // timeout is kept in milliseconds and shown in whole seconds: 30000 would read as 30.
    const Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral(
            "Shows news feeds (RSS 0.9x/2.0, RSS 1.0/0.90, Atom, JSON Feed) from files, standard input or the web.\n"
            "SOURCE is a file path, - for standard input, or an http:// or https:// URL. When SOURCE is\n"
            "an HTML page that advertises a feed, the feed URL is printed on standard error and the feed\n"
            "is loaded instead, once, if it is an http or https URL. Several sources are fetched at once\n"
            "and shown in the order given, each headed by its source.\n\n")
        + QLatin1String(exitStatusHelp));
    const QCommandLineOption helpOption(
        QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption versionOption(
        QStringList{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and exit."));
    const QCommandLineOption jsonOption(QStringLiteral("json"),
        QStringLiteral("Print the whole format-neutral model as JSON: one object, or for several sources (or a "
                       "--sources or --opml list) one array of the feeds shown, in the order given."));
    const QCommandLineOption jsonlOption(QStringLiteral("jsonl"),
        QStringLiteral("Print one JSON object per line for each source as it finishes: its outcome, error, "
                       "discovered feed, the --json model, warnings and HTTP details."));
    const QCommandLineOption dumpOption(QStringLiteral("dump"), QStringLiteral("Print the feed's debug dump."));
    const QCommandLineOption specificOption(
        QStringLiteral("specific"), QStringLiteral("Print the debug dump of the format-specific document."));
    const QCommandLineOption noFollowOption(
        QStringLiteral("no-follow"), QStringLiteral("Do not load a feed that an HTML page advertises."));
    const QCommandLineOption strictOption(QStringLiteral("strict"),
        QStringLiteral("Refuse documents that are not well-formed XML (MalformedXml) instead of repairing them."));
    const QCommandLineOption quietOption(QStringLiteral("quiet"),
        QStringLiteral("On standard error print only failures, one line each: no warnings, no discovery or not "
                       "modified lines, no progress line and no table (unless --summary)."));
    const QCommandLineOption summaryOption(QStringLiteral("summary"),
        QStringLiteral("Print the table of counts at the end even when standard error is not a terminal (where it "
                       "shows for several sources unless --quiet)."));
    const QCommandLineOption timeoutOption(QStringLiteral("timeout"),
        QStringLiteral("Give up an HTTP transfer after <seconds> (default %1).").arg(defaults.timeoutMs / 1000),
        QStringLiteral("seconds"));
    const QCommandLineOption maxBytesOption(QStringLiteral("max-bytes"),
        QStringLiteral("Refuse sources larger than <bytes> (default %1).").arg(defaults.maxBytes),
        QStringLiteral("bytes"));
    // The order of the arg() calls matters: the first fills %1 with the limit per host, the second
    // fills %2 with the default number of jobs.
    const QCommandLineOption jobsOption(QStringLiteral("jobs"),
        QStringLiteral("Run up to <N> transfers at once, %1 per host at most (default %2).")
            .arg(Options::jobsPerHost)
            .arg(defaults.jobs),
        QStringLiteral("N"));
    const QCommandLineOption opmlOption(QStringLiteral("opml"),
        QStringLiteral("Read the feeds of an OPML subscription list (every outline with an xmlUrl)."),
        QStringLiteral("file"));
    const QCommandLineOption sourcesOption(QStringLiteral("sources"),
        QStringLiteral("Read sources from <file>, one per line; lines starting with # are comments."),
        QStringLiteral("file"));
    const QCommandLineOption cacheOption(QStringLiteral("cache"),
        QStringLiteral("Remember each source in a database in <dir>, or in the PostgreSQL database "
                       "postgresql://USER@HOST:PORT/DB that many fetchers share: its validators, when it is due, "
                       "where it moved, and the items seen. Ask conditionally, report NotModified on 304, and defer "
                       "sources the server asked to wait."),
        QStringLiteral("dir"));
    const QCommandLineOption newOption(QStringLiteral("new"),
        QStringLiteral("Show only the items not seen in an earlier run, and those whose content changed (needs "
                       "--cache)."));
    const QCommandLineOption dueOption(QStringLiteral("due"),
        QStringLiteral("Fetch only the sources that are due, by Retry-After, Cache-Control max-age, Expires and the "
                       "feed's ttl, update period and skipped hours and days; report the others as NotDue (needs "
                       "--cache)."));
    const QCommandLineOption exportOpmlOption(QStringLiteral("export-opml"),
        QStringLiteral("Write the run's subscription list to <file> as OPML 2.0: titles and site links from the "
                       "feeds, moved feeds at their new URLs, the folders of --opml kept."),
        QStringLiteral("file"));
    const QCommandLineOption sanitizeOption(QStringLiteral("sanitize"),
        QStringLiteral("Make every field a page could show safe to put into one: texts through the HTML sanitiser, "
                       "URLs through its scheme check (a refused URL becomes null)."));
    const QCommandLineOption discoverOption(QStringLiteral("discover"),
        QStringLiteral("List the feeds and icons the page at SOURCE advertises, one per line (with --json, as JSON), "
                       "instead of loading a feed; exit 4 when there is none."));
    const QCommandLineOption probeOption(QStringLiteral("probe"),
        QStringLiteral("With --discover: when the page advertises no feed, try /feed, /rss, /rss.xml, /atom.xml, "
                       "/feed.xml and /index.xml on its site."));
    const QCommandLineOption plainOption(QStringLiteral("plain"),
        QStringLiteral("In --json and --jsonl give the HTML-ready texts (titles, descriptions, content, copyright, "
                       "summaries) as plain text: markup removed, references decoded."));
    // An option declared above but left out of this list would be refused by parse() as unknown.
    parser.addOptions({helpOption, versionOption, jsonOption, jsonlOption, dumpOption, specificOption, noFollowOption,
        strictOption, quietOption, summaryOption, timeoutOption, maxBytesOption, jobsOption, opmlOption, sourcesOption,
        cacheOption, newOption, dueOption, exportOpmlOption, sanitizeOption, discoverOption, probeOption, plainOption});
    // Serves the help text only: the parser does not enforce a number of sources. The arguments
    // themselves are picked up by positionalArguments() below.
    parser.addPositionalArgument(
        QStringLiteral("SOURCE"), QStringLiteral("File path, - or http(s) URL."), QStringLiteral("[SOURCE...]"));

    // Unlike process(), parse() neither prints nor exits, so errors, help and version go through
    // the tool's own output functions and return a status. It fails on an unknown option or a
    // missing value, even when --help is given too.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Answered before any value is checked, so "--help --jobs 0" shows the help and succeeds
    // although 0 jobs would be refused further down.
    if (parser.isSet(helpOption)) {
        writeOut(parser.helpText().toUtf8());
        return ExitSuccess;
    }
    if (parser.isSet(versionOption)) {
        writeOut(QByteArrayLiteral("rivora " RIVORA_TOOL_VERSION "\n"));
        return ExitSuccess;
    }

    // Counts the output formats asked for, as at most one can apply: "--json --dump" gives 2 and
    // is refused. Repeating the same option still counts once.
    const int outputs = int(parser.isSet(jsonOption)) + int(parser.isSet(jsonlOption)) + int(parser.isSet(dumpOption))
        + int(parser.isSet(specificOption));
    if (outputs > 1)
        return usageError(QStringLiteral("--json, --jsonl, --dump and --specific exclude each other"));
    // With none of the four given, output keeps its default. This has to be settled before the
    // checks of --new and --discover below, which compare it.
    if (parser.isSet(jsonOption))
        options->output = Output::Json;
    else if (parser.isSet(jsonlOption))
        options->output = Output::JsonLines;
    else if (parser.isSet(dumpOption))
        options->output = Output::Dump;
    else if (parser.isSet(specificOption))
        options->output = Output::Specific;
    // The option is negative but the field is positive, so following is on unless it is switched
    // off.
    options->follow = !parser.isSet(noFollowOption);
    options->sanitize = parser.isSet(sanitizeOption);
    options->plain = parser.isSet(plainOption);
    options->strict = parser.isSet(strictOption);
    options->quiet = parser.isSet(quietOption);
    options->summary = parser.isSet(summaryOption);
    if (parser.isSet(timeoutOption)) {
        bool ok = false;
        const double seconds = parser.value(timeoutOption).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > 24 * 3600)
            return usageError(QStringLiteral("--timeout needs a number of seconds above 0, not '%1'")
                                  .arg(parser.value(timeoutOption)));
        // Fractions are allowed, so 1.5 becomes 1500. A value under a millisecond, such as 0.0004,
        // would be cut to 0 and is raised to 1 instead.
        options->timeoutMs = qMax(1, int(seconds * 1000));
    }
    if (parser.isSet(maxBytesOption)) {
        bool ok = false;
        // Only a plain number is taken: "10M" leaves ok false and is refused. The value is read as
        // 64 bits, so that one beyond the limit can be compared with it instead of overflowing an
        // int.
        const qint64 bytes = parser.value(maxBytesOption).toLongLong(&ok);
        if (!ok || bytes <= 0 || bytes > maximumMaxBytes)
            return usageError(
                QStringLiteral("--max-bytes needs a byte count above 0, not '%1'").arg(parser.value(maxBytesOption)));
        options->maxBytes = bytes;
    }
    if (parser.isSet(jobsOption)) {
        bool ok = false;
        const int jobs = parser.value(jobsOption).toInt(&ok);
        // Zero would allow no transfer at all, so the range starts at 1. Words and fractions such
        // as "2.5" fail in toInt() and get the same message.
        if (!ok || jobs < 1 || jobs > maximumJobs)
            return usageError(QStringLiteral("--jobs needs a whole number from 1 to %1, not '%2'")
                                  .arg(maximumJobs)
                                  .arg(parser.value(jobsOption)));
        options->jobs = jobs;
    }
    // value() gives an empty string for an option that was not set, and empty means "no cache"
    // from here on. An empty argument to --cache therefore counts as no cache, and the check below
    // refuses it together with --new or --due.
    options->cacheDir = parser.value(cacheOption);
    options->onlyNew = parser.isSet(newOption);
    options->onlyDue = parser.isSet(dueOption);
    // Both options compare with what an earlier run stored, so they mean nothing without a store.
    // When both are given, the message names --new.
    if ((options->onlyNew || options->onlyDue) && options->cacheDir.isEmpty())
        return usageError(QStringLiteral("%1 needs --cache")
                              .arg(options->onlyNew ? QStringLiteral("--new") : QStringLiteral("--due")));
    // The format's own model holds every item; only the neutral feed is cut.
    if (options->onlyNew && options->output == Output::Specific)
        return usageError(QStringLiteral("--new and --specific exclude each other"));
    // These are stored as given and not opened here, so a missing or unreadable file shows up only
    // when it is used. An empty string again stands for an option that was not set.
    options->exportOpml = parser.value(exportOpmlOption);
    options->opmlFile = parser.value(opmlOption);
    options->sourcesFile = parser.value(sourcesOption);
    // The order of the command line is kept.
    options->sources = parser.positionalArguments();
    options->discover = parser.isSet(discoverOption);
    options->probe = parser.isSet(probeOption);
    if (options->probe && !options->discover)
        return usageError(QStringLiteral("--probe needs --discover"));
    // Summary stands for text here: it is the output when no format option was given.
    if (options->discover && (options->output != Output::Summary && options->output != Output::Json))
        return usageError(QStringLiteral("--discover prints text or --json only"));
    // Counts the positional arguments only, so a list from --sources or --opml cannot stand in for
    // the page: with such a list alone the count is 0 and the command is refused.
    if (options->discover && options->sources.size() != 1)
        return usageError(QStringLiteral("--discover takes one SOURCE"));
    // Negative, because 0 already means that help or version was printed and the run is over.
    // main() goes on to collect the sources only when it sees a status below 0.
    return -1;
}

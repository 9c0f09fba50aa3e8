/*
 * Turns the arguments and the entries of the list files into one list of sources without
 * duplicates. toSource() sorts a string into web URL, standard input or local path and notes a
 * refusal in the source instead of printing it. collectSources() decides what a refusal means: it
 * ends the run for an argument, stays with the entry for --sources, and skips the outline for
 * --opml.
 */
#include "sources.h"

#include "console.h"
#include "fileretriever.h"
#include "options.h"
#include "subscriptions.h"

#include <rivora/network/networkretriever.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// On failure the usage error is already printed, so callers only return ExitUsage. A reason from
// fileRefusal() goes before the system's error text.
bool readFile(const QString &option, const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString refusal = fileRefusal(path);
        usageError(QStringLiteral("%1 %2: %3").arg(option, path, refusal.isEmpty() ? file.errorString() : refusal));
        return false;
    }
    *data = file.readAll();
    return true;
}

} // namespace

Source toSource(const QString &given, bool webOnly)
{
    // The "://" is required, so "C:\feeds\a.xml" and "notes:today" count as paths.
    static const QRegularExpression urlLike(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    Source source;
    source.name = given;
    const QString notWeb = QStringLiteral("only http:// and https:// URLs are read, not '%1'").arg(given);
    if (urlLike.match(given).hasMatch()) {
        source.url = Rivora::normalizedUrl(QUrl(given, QUrl::StrictMode));
        source.web = true;
        if (!isWebUrl(source.url))
            source.refused = notWeb;
        else if (!source.url.isValid() || source.url.host().isEmpty())
            source.refused = QStringLiteral("not a valid URL: '%1'").arg(given);
    } else if (webOnly) {
        source.refused = notWeb;
    } else if (given != QLatin1String("-")) {
        // "-" keeps an empty URL: standard input.
        source.url = QUrl::fromLocalFile(QFileInfo(given).absoluteFilePath());
    }
    return source;
}

// Of two entries with the same key the first is kept, with its name and place: arguments win over
// --sources, and --sources over --opml.
int collectSources(const Options &options, QList<Source> *sources)
{
    // Sources are told apart by their normalised URL (or path), so that two
    // spellings of one feed are fetched once.
    QSet<QString> seen;
    const auto add = [&](const Source &source) {
        // Standard input has no URL and goes by its name, so "-" given twice is read once.
        const QString key = source.url.isEmpty() ? source.name : source.url.toString(QUrl::FullyEncoded);
        if (seen.contains(key))
            return;
        seen.insert(key);
        sources->append(source);
    };
    for (const QString &given : options.sources) {
        const Source source = toSource(given);
        // A bad argument is the user's mistake; a bad entry of a list is
        // reported with that source and the others are still fetched.
        if (!source.refused.isEmpty())
            return usageError(source.refused);
        add(source);
    }
    const auto warn = [&](const QString &list, const QString &warning) {
        if (!options.quiet)
            writeError(QStringLiteral("warning: %1: %2").arg(list, warning));
    };
    QString empty;
    QByteArray data;
    if (!options.sourcesFile.isEmpty()) {
        if (!readFile(QStringLiteral("--sources"), options.sourcesFile, &data))
            return ExitUsage;
        QStringList warnings;
        const QStringList entries = readSourceList(data, !options.strict, &warnings);
        for (const QString &warning : warnings)
            warn(options.sourcesFile, warning);
        // Unlike outlines, these entries may be local paths, and refused ones are added with their
        // reason.
        for (const QString &given : entries)
            add(toSource(given));
        if (entries.isEmpty())
            empty = options.sourcesFile;
    }
    if (!options.opmlFile.isEmpty()) {
        if (!readFile(QStringLiteral("--opml"), options.opmlFile, &data))
            return ExitUsage;
        QStringList urls;
        QStringList warnings;
        QString error;
        if (!readOpml(data, !options.strict, &urls, &warnings, &error))
            return usageError(QStringLiteral("--opml %1: %2").arg(options.opmlFile, error));
        for (const QString &warning : warnings)
            warn(options.opmlFile, warning);
        int taken = 0;
        for (const QString &url : urls) {
            // Only web addresses: a subscription list from elsewhere must
            // not make the tool read local files.
            const Source source = toSource(url, true);
            if (!source.refused.isEmpty()) {
                warn(options.opmlFile, QStringLiteral("skipping an outline: %1").arg(source.refused));
                continue;
            }
            add(source);
            ++taken;
        }
        // When both lists are empty, the --sources file is the one named.
        if (taken == 0 && empty.isEmpty())
            empty = options.opmlFile;
    }
    // An empty list file is an error only when nothing else gave a source; otherwise it is worth a
    // warning.
    if (sources->isEmpty())
        return usageError(
            empty.isEmpty() ? QStringLiteral("missing SOURCE") : QStringLiteral("no feeds in %1").arg(empty));
    if (!empty.isEmpty() && !options.quiet)
        writeError(QStringLiteral("warning: no feeds in %1").arg(empty));
    return -1;
}

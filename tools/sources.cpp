#include "sources.h"

#include "options.h"
#include "subscriptions.h"

#include <rivora/network/networkretriever.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

bool readFile(const QString &option, const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        usageError(QStringLiteral("%1 %2: %3").arg(option, path, file.errorString()));
        return false;
    }
    *data = file.readAll();
    return true;
}

} // namespace

bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

Source toSource(const QString &given, bool webOnly)
{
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

int collectSources(const Options &options, QList<Source> *sources)
{
    // Sources are told apart by their normalised URL (or path), so that two
    // spellings of one feed are fetched once.
    QSet<QString> seen;
    const auto add = [&](const QString &given, bool listed, bool webOnly = false) {
        const Source source = toSource(given, webOnly);
        const QString key = source.url.isEmpty() ? source.name : source.url.toString(QUrl::FullyEncoded);
        if (seen.contains(key))
            return true;
        seen.insert(key);
        // A bad argument is the user's mistake; a bad entry of a list is
        // reported with that source and the others are still fetched.
        if (!listed && !source.refused.isEmpty()) {
            usageError(source.refused);
            return false;
        }
        sources->append(source);
        return true;
    };
    for (const QString &given : options.sources) {
        if (!add(given, false))
            return ExitUsage;
    }
    QByteArray data;
    if (!options.sourcesFile.isEmpty()) {
        if (!readFile(QStringLiteral("--sources"), options.sourcesFile, &data))
            return ExitUsage;
        for (const QString &given : readSourceList(data))
            add(given, true);
    }
    if (!options.opmlFile.isEmpty()) {
        if (!readFile(QStringLiteral("--opml"), options.opmlFile, &data))
            return ExitUsage;
        QStringList urls;
        QString error;
        if (!readOpml(data, &urls, &error))
            return usageError(QStringLiteral("--opml %1: %2").arg(options.opmlFile, error));
        // Only web addresses: a subscription list from elsewhere must not
        // make the tool read local files.
        for (const QString &url : urls)
            add(url, true, true);
    }
    if (sources->isEmpty())
        return usageError(QStringLiteral("missing SOURCE"));
    return -1;
}

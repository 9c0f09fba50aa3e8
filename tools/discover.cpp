/*
 * Finds the feeds and icons that a page advertises and prints them as JSON or tab-separated text.
 * A source is loaded once, and the result decides the way: a retrieval error ends the run, a feed
 * is printed as its own link, anything that is neither feed nor page is reported, and a page
 * yields its links. If the page names no feed and probing is on, a fixed list of paths is loaded
 * from its host, one after the other. The exit code tells a retrieval failure from a missing feed.
 */
#include "discover.h"

#include "console.h"
#include "feedoutput.h"
#include "fetch.h"
#include "fileretriever.h"
#include "options.h"
#include "sources.h"

#include <rivora/documentsource.h>
#include <rivora/feed.h>
#include <rivora/loader.h>
#include <rivora/network/fetchdiagnostics.h>
#include <rivora/network/networkretriever.h>
#include <rivora/pagediscovery.h>

#include <QDomDocument>
#include <QDomElement>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Tried in this order, each once, when a page advertises nothing.
const char *const probePaths[] = {"/feed", "/rss", "/rss.xml", "/atom.xml", "/feed.xml", "/index.xml"};

// The MIME type of a feed by its format.
QString feedType(const Rivora::FeedPtr &feed)
{
    const QString format = formatName(feed);
    if (format == QLatin1String("jsonfeed"))
        return QStringLiteral("application/feed+json");
    if (format == QLatin1String("atom"))
        return QStringLiteral("application/atom+xml");
    if (format == QLatin1String("rdf"))
        return QStringLiteral("application/rdf+xml");
    // The fallback for every format not named above.
    return QStringLiteral("application/rss+xml");
}

// Success alone doesn't mean there is a feed: the pointer can still be null, so callers test both.
struct Loaded {
    Rivora::ErrorCode error = Rivora::Success;
    Rivora::FeedPtr feed;
    Rivora::DocumentSource source;
    Rivora::PageDiscovery page;
    QString reason;
    // Where the bytes came from, after redirects.
    QUrl url;
};

// One load, waited for.
Loaded load(const Options &options, const QUrl &url, bool web)
{
    Loaded result;
    // Starts as the URL asked for and is replaced only by a valid one from a network response. For
    // a file it stays as it is.
    result.url = url;
    RetrievalReport report;
    Rivora::DataRetriever *retriever = nullptr;
    if (web) {
        auto *network = new Rivora::NetworkRetriever;
        network->setTimeout(options.timeoutMs);
        network->setMaximumSize(options.maxBytes);
        network->setUserAgent(toolUserAgent());
        QObject::connect(
            network, &Rivora::NetworkRetriever::finished, [&result](const Rivora::NetworkResponse &response) {
                if (response.url.isValid())
                    result.url = response.url;
            });
        retriever = network;
    } else {
        retriever = new FileRetriever(options.maxBytes, &report);
    }
    QEventLoop loop;
    // Loading may complete inside loadFrom(), before the event loop runs. A quit() at that point
    // has no effect, and an exec() after it would wait for a signal that has already come, so the
    // flag decides whether to wait.
    bool done = false;
    Rivora::Loader *loader = Rivora::Loader::create();
    loader->setRecovery(!options.strict);
    // Connected before loadFrom(), so that an immediate completion isn't missed. The lambda may
    // capture locals by reference because load() doesn't return before it has run. It takes
    // everything out of the loader, which isn't used afterwards.
    QObject::connect(loader, &Rivora::Loader::loadingComplete,
        [&](Rivora::Loader *finished, Rivora::FeedPtr feed, Rivora::ErrorCode error) {
            result.error = error;
            result.feed = feed;
            result.source = finished->documentSource();
            result.page = finished->discovery();
            result.reason = finished->errorString();
            done = true;
            loop.quit();
        });
    loader->loadFrom(url, retriever);
    if (!done)
        loop.exec();
    return result;
}

// An empty text becomes a JSON null. URLs and the rel of an icon don't pass through here and are
// always strings.
QJsonValue text(const QString &value)
{
    return value.isEmpty() ? QJsonValue() : QJsonValue(value);
}

QString url(const Rivora::DiscoveredLink &link)
{
    return link.url().toString(QUrl::FullyEncoded);
}

void print(const Options &options, const QString &page, const QList<Rivora::DiscoveredLink> &feeds,
    const QList<Rivora::DiscoveredLink> &icons, const QStringList &probed)
{
    // All four keys are always present; with nothing found, their arrays are empty.
    if (options.output == Output::Json) {
        QJsonArray feedArray;
        for (const Rivora::DiscoveredLink &feed : feeds)
            feedArray.append(QJsonObject{{QStringLiteral("url"), url(feed)},
                {QStringLiteral("type"), text(feed.type())}, {QStringLiteral("title"), text(feed.title())}});
        QJsonArray iconArray;
        for (const Rivora::DiscoveredLink &icon : icons)
            iconArray.append(QJsonObject{{QStringLiteral("url"), url(icon)}, {QStringLiteral("rel"), icon.rel()},
                {QStringLiteral("sizes"), text(icon.sizes())}, {QStringLiteral("type"), text(icon.type())}});
        const QJsonObject object{{QStringLiteral("source"), page}, {QStringLiteral("feeds"), feedArray},
            {QStringLiteral("icons"), iconArray}, {QStringLiteral("probed"), QJsonArray::fromStringList(probed)}};
        writeOut(QJsonDocument(object).toJson(QJsonDocument::Indented));
        return;
    }
    QByteArray out;
    // Tab-separated, one link a line; empty fields stay as empty columns.
    for (const Rivora::DiscoveredLink &feed : feeds)
        out += QStringLiteral("feed\t%1\t%2\t%3\n").arg(url(feed), feed.type(), feed.title()).toUtf8();
    // The values go into a single arg() call, which replaces all markers in one pass. With chained
    // calls, the "%20" of an encoded URL could be taken for a marker by the next call.
    for (const Rivora::DiscoveredLink &icon : icons)
        out += QStringLiteral("icon\t%1\t%2\t%3\n").arg(url(icon), icon.rel(), icon.sizes()).toUtf8();
    writeOut(out);
}

} // namespace

int runDiscover(const Options &options, const Source &source)
{
    // A refused source is reported without any load.
    if (!source.refused.isEmpty()) {
        writeError(QStringLiteral("RetrieverError: %1: %2").arg(source.name, source.refused));
        return ExitRetrieval;
    }
    const Loaded loaded = load(options, source.url, source.web);
    if (loaded.error == Rivora::RetrieverError) {
        writeError(QStringLiteral("RetrieverError: %1: %2")
                       .arg(source.name, loaded.reason.isEmpty() ? QStringLiteral("failed") : loaded.reason));
        return ExitRetrieval;
    }
    // Tested before the page, so a source that is itself a feed is neither searched nor probed.
    if (loaded.error == Rivora::Success && loaded.feed) {
        // A feed advertises itself.
        print(options, source.name, {Rivora::DiscoveredLink(loaded.url, feedType(loaded.feed), loaded.feed->title())},
            {}, {});
        return ExitSuccess;
    }
    // From here on the source is no usable feed. Without a page there are no links to read either,
    // so all that remains is to say what it is.
    if (loaded.page.isNull()) {
        const QString what = Rivora::describeNonFeed(loaded.error, loaded.source, loaded.page,
            loaded.error == Rivora::MalformedXml ? Rivora::parseErrorText(loaded.source) : QString());
        // Success without a feed is reported as InvalidDocument, since a message that starts with
        // the name of success would mislead.
        const QString name =
            Rivora::errorCodeName(loaded.error == Rivora::Success ? Rivora::InvalidDocument : loaded.error);
        writeError(what.isEmpty() ? QStringLiteral("%1: %2: not an HTML page").arg(name, source.name)
                                  : QStringLiteral("%1: %2: %3").arg(name, source.name, what));
        return ExitNotAFeed;
    }
    // A copy of the page's list, to which the probes add what they find.
    QList<Rivora::DiscoveredLink> feeds = loaded.page.feeds();
    QStringList probed;
    if (feeds.isEmpty() && options.probe) {
        if (!source.web) {
            writeError(QStringLiteral("%1: not probed: not an http or https URL").arg(source.name));
        } else {
            // At the site's root, where the page came from after redirects.
            for (const char *path : probePaths) {
                // Scheme, host and port are kept and the rest is replaced: a page at
                // /blog/post?id=3#top gives /feed. A null query also drops the question mark.
                QUrl candidate = loaded.url;
                candidate.setPath(QLatin1String(path));
                candidate.setQuery(QString());
                candidate.setFragment(QString());
                // Noted before the attempt, so the list holds failed paths as well.
                probed << candidate.toString(QUrl::FullyEncoded);
                const Loaded tried = load(options, candidate, true);
                // A failed probe is passed over without a message, and a hit doesn't end the loop.
                // The link carries the probed URL, not the one it may have been redirected to.
                if (tried.error == Rivora::Success && tried.feed)
                    feeds << Rivora::DiscoveredLink(candidate, feedType(tried.feed), tried.feed->title());
            }
        }
    }
    // Printed before the check for an empty list, so icons and probed paths come out even when the
    // run ends with ExitNotAFeed.
    print(options, source.name, feeds, loaded.page.icons(), probed);
    if (feeds.isEmpty()) {
        writeError(QStringLiteral("%1: no feed found").arg(source.name));
        return ExitNotAFeed;
    }
    return ExitSuccess;
}

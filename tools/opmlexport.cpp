/*
 * Builds an OPML subscription list in memory and then writes it to disk in one go. With an input
 * list, its outlines are streamed through one by one: those that match a fetched web source are
 * rewritten from its subscription, the others are copied, so the folders survive. Web sources the
 * input did not contain follow at the end, directly under the body. The sources and subscriptions
 * must be parallel lists, since one index serves both.
 */
#include "opmlexport.h"

#include "options.h"

#include <rivora/feed.h>

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The --opml file's bytes are read as collectSources() read them; a list
// too large for that was refused before.
QByteArray readInput(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as empty: the reader then finds no outline, and the
    // sources are all written as a flat list.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds attributes only, so the caller must have just started the outline element and must end it.
// The feed's own title and link come first, then what the input list gave. With no title from
// either, text falls back to the source's name and the title attribute is left out.
void writeFeed(
    QXmlStreamWriter &writer, const QXmlStreamAttributes &given, const Source &source, const Subscription &subscription)
{
    const QString title =
        !subscription.title.isEmpty() ? subscription.title.simplified() : given.value(QLatin1String("text")).toString();
    writer.writeAttribute(QStringLiteral("text"), title.isEmpty() ? source.name : title);
    if (!title.isEmpty())
        writer.writeAttribute(QStringLiteral("title"), title);
    writer.writeAttribute(QStringLiteral("type"), QStringLiteral("rss"));
    const QUrl url = subscription.feedUrl.isEmpty() ? source.url : subscription.feedUrl;
    writer.writeAttribute(QStringLiteral("xmlUrl"), url.toString(QUrl::FullyEncoded));
    const QString site =
        !subscription.siteLink.isEmpty() ? subscription.siteLink : given.value(QLatin1String("htmlUrl")).toString();
    if (!site.isEmpty())
        writer.writeAttribute(QStringLiteral("htmlUrl"), site);
}

} // namespace

// Without a feed, as after a NotModified answer, title and link stay empty for fetchSources() to
// fill from the store. A move takes precedence over discovery, and an empty feedUrl means the
// source's own URL still holds.
Subscription subscriptionOf(const Rivora::FetchResult &result)
{
    Subscription subscription;
    if (result.feed) {
        subscription.title = result.feed->title();
        subscription.siteLink = result.feed->link();
    }
    if (!result.movedTo.isEmpty())
        subscription.feedUrl = result.movedTo;
    else if (!result.discovered.isEmpty() && isWebUrl(result.discovered))
        subscription.feedUrl = result.discovered;
    return subscription;
}

bool exportOpml(
    const Options &options, const QList<Source> &sources, const QVector<Subscription> &subscriptions, QString *error)
{
    // Maps a source's name to its index. Outlines are looked up here by their trimmed xmlUrl, so a
    // match needs the name to be the address as the list has it. Files, standard input and refused
    // sources stay out.
    QHash<QString, int> byName;
    for (int i = 0; i < sources.size(); ++i) {
        if (sources.at(i).web && sources.at(i).refused.isEmpty())
            byName.insert(sources.at(i).name, i);
    }
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("opml"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    writer.writeStartElement(QStringLiteral("head"));
    writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Subscriptions"));
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("body"));

    QSet<int> written;
    if (!options.opmlFile.isEmpty()) {
        // The outlines of the list, folders and all, with the feeds' own
        // titles and new addresses.
        QXmlStreamReader reader(readInput(options.opmlFile));
        // Counts the outlines started but not yet ended. If the input breaks off inside a feed
        // within a folder, depth is 2 and the loop below closes both, so that the remaining
        // sources do not land in that folder.
        int depth = 0;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement && reader.name() == QLatin1String("outline")) {
                ++depth;
                const QXmlStreamAttributes given = reader.attributes();
                const QString url = given.value(QLatin1String("xmlUrl")).toString().trimmed();
                writer.writeStartElement(QStringLiteral("outline"));
                const auto found = byName.constFind(url);
                if (!url.isEmpty() && found != byName.constEnd()) {
                    writeFeed(writer, given, sources.at(found.value()), subscriptions.value(found.value()));
                    written.insert(found.value());
                } else {
                    // Folders come here, as do feeds that are not web sources or were refused;
                    // they keep their attributes unchanged.
                    for (const QXmlStreamAttribute &attribute : given)
                        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            } else if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("outline")
                && depth > 0) {
                --depth;
                writer.writeEndElement();
            }
        }
        for (; depth > 0; --depth)
            writer.writeEndElement();
    }
    for (int i = 0; i < sources.size(); ++i) {
        if (written.contains(i) || !byName.contains(sources.at(i).name))
            continue;
        writer.writeStartElement(QStringLiteral("outline"));
        writeFeed(writer, QXmlStreamAttributes(), sources.at(i), subscriptions.value(i));
        writer.writeEndElement();
    }
    writer.writeEndDocument();

    // QSaveFile replaces the target only on commit(), so a failed or short write leaves an
    // existing file as it was. The input list has been read in full by now, so both options may
    // name the same file.
    QSaveFile file(options.exportOpml);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    *error = QStringLiteral("cannot write %1: %2").arg(options.exportOpml, file.errorString());
    return false;
}

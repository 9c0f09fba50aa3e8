/*
 * Builds the texts that tell a user what was wrong with a document, from what DocumentSource and
 * PageDiscovery already know. The functions keep no state between calls. describeNonFeed() works
 * by elimination, so the order of its tests decides which text wins.
 */
#include "fetchdiagnostics.h"

#include "../documentsource.h"
#include "../pagediscovery.h"

#include <QDomDocument>
#include <QDomElement>
#include <QJsonDocument>

#include <QSet>

namespace Rivora {

namespace {

const char *const atomNamespace = "http://www.w3.org/2005/Atom";

} // namespace

QStringList repairWarnings(const DocumentSource &source)
{
    QStringList warnings;
    QSet<int> seen;
    for (const DocumentSource::Repair &repair : source.repairs()) {
        // Repairs of kinds A, B, A give two texts: the second A is dropped, and the list keeps the
        // order of repairs().
        if (seen.contains(repair.kind))
            continue;
        seen.insert(repair.kind);
        warnings.append(QStringLiteral("line %1, column %2: %3")
                            .arg(repair.line)
                            .arg(repair.column)
                            .arg(DocumentSource::repairDescription(repair.kind)));
    }
    return warnings;
}

QString parseErrorText(const DocumentSource &source)
{
    const DocumentSource::ParseError error = source.parseError();
    if (error.isNull())
        return QString();
    return QStringLiteral("line %1, column %2: %3").arg(error.line).arg(error.column).arg(error.reason);
}

QString describeNonFeed(
    ErrorCode error, const DocumentSource &source, const PageDiscovery &page, const QString &parseError)
{
    // A page that does advertise feeds is not at fault itself, so the caller's parseError,
    // possibly empty, stands.
    if (!page.isNull())
        return page.feeds().isEmpty() ? QStringLiteral("an HTML page that advertises no feed") : parseError;
    // A parser that took the document has named it already.
    if (error != NoParserAccepted && error != MalformedXml)
        return parseError;
    // JSON first: where it fails as XML is of no interest.
    const QJsonDocument json = source.asJsonDocument();
    if (!json.isNull())
        return QStringLiteral(
            "JSON, but not a JSON Feed (its \"version\" is not https://jsonfeed.org/version/1 or 1.1)");
    // The null document carries no reason, so the bytes are parsed again for the error and its
    // offset. Only a leading '{' counts as intended JSON; text starting with '[' falls through to
    // parseError.
    const QByteArray bytes = source.asByteArray();
    if (bytes.trimmed().startsWith('{')) {
        QJsonParseError jsonError;
        QJsonDocument::fromJson(bytes, &jsonError);
        return QStringLiteral("JSON that does not parse: %1 at offset %2")
            .arg(jsonError.errorString())
            .arg(jsonError.offset);
    }
    if (!parseError.isEmpty())
        return parseError;
    // No parser took it, so it parsed as XML.
    const QDomElement root = source.asDomDocument().documentElement();
    if (root.isNull())
        return QString();
    // QDom leaves localName() empty for elements created without namespace processing; tagName()
    // then stands in.
    const QString name = root.localName().isEmpty() ? root.tagName() : root.localName();
    if (name == QLatin1String("feed") && root.namespaceURI() != QLatin1String(atomNamespace))
        return QStringLiteral("an Atom feed element without the Atom namespace %1").arg(QLatin1String(atomNamespace));
    return QStringLiteral("XML whose root element <%1> is no feed").arg(root.tagName());
}

} // namespace Rivora

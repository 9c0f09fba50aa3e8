/*
 * Extracts feed addresses from an OPML document or a plain text list, in document order and
 * without checking or deduplicating them.
 */
#include "subscriptions.h"

#include <QXmlStreamReader>

bool readOpml(const QByteArray &data, QStringList *urls, QString *error)
{
    QXmlStreamReader reader(data);
    bool root = true;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Only the first start element is tested as the root. Outlines are then found at any
        // depth, because nesting is not tracked.
        if (root && reader.name() != QLatin1String("opml")) {
            *error = QStringLiteral("not an OPML document: the root element is <%1>").arg(reader.name());
            return false;
        }
        root = false;
        if (reader.name() != QLatin1String("outline"))
            continue;
        const QString url = reader.attributes().value(QLatin1String("xmlUrl")).toString().trimmed();
        if (!url.isEmpty())
            urls->append(url);
    }
    // A syntax error also ends the loop, so it is told apart from a normal end here. Addresses
    // found before it are already in urls.
    if (reader.hasError()) {
        *error = QStringLiteral("not an OPML document: line %1, column %2: %3")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber())
                     .arg(reader.errorString());
        return false;
    }
    return true;
}

QStringList readSourceList(const QByteArray &data)
{
    QStringList lines;
    for (const QByteArray &line : data.split('\n')) {
        // trimmed() also removes the carriage return of Windows line endings.
        const QString entry = QString::fromUtf8(line).trimmed();
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            lines.append(entry);
    }
    return lines;
}

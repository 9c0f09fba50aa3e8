/*
 * Reads the two kinds of subscription list, OPML and plain lines, into strings as they stand;
 * duplicates and unusable addresses are left to the caller.
 */
#include "subscriptions.h"

#include <rivora/network/fetchdiagnostics.h>

#include <rivora/documentsource.h>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QTextCodec>

// Results are only appended, and not before the root element is checked, so on false both urls and
// warnings are unchanged.
bool readOpml(const QByteArray &data, bool recovery, QStringList *urls, QStringList *warnings, QString *error)
{
    Rivora::DocumentSource source(data, QString());
    source.setRecovery(recovery);
    const QDomDocument document = source.asDomDocument();
    if (document.isNull()) {
        *error = QStringLiteral("not an OPML document: %1").arg(parseErrorText(source));
        return false;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("opml")) {
        *error = QStringLiteral("not an OPML document: the root element is <%1>").arg(root.tagName());
        return false;
    }
    *warnings += Rivora::repairWarnings(source);
    const QDomNodeList outlines = document.elementsByTagName(QStringLiteral("outline"));
    for (int i = 0; i < outlines.size(); ++i) {
        // An outline that merely groups others has no xmlUrl; its attribute reads as empty and is
        // skipped.
        const QString url = outlines.item(i).toElement().attribute(QStringLiteral("xmlUrl")).trimmed();
        if (!url.isEmpty())
            urls->append(url);
    }
    return true;
}

QStringList readSourceList(const QByteArray &data, bool recovery, QStringList *warnings)
{
    QStringList lines;
    int number = 0;
    // The carriage return of a "\r\n" ending stays on the line until trimmed() removes it.
    for (const QByteArray &line : data.split('\n')) {
        ++number;
        // A fresh state for each line keeps a bad byte from affecting the lines after it.
        QTextCodec::ConverterState state;
        QString entry = QTextCodec::codecForName("UTF-8")->toUnicode(line.constData(), line.size(), &state);
        if (state.invalidChars > 0) {
            if (!recovery) {
                warnings->append(QStringLiteral("line %1: not UTF-8, skipped").arg(number));
                continue;
            }
            entry = QTextCodec::codecForName("windows-1252")->toUnicode(line);
            warnings->append(QStringLiteral("line %1: not UTF-8, read as windows-1252").arg(number));
        }
        // trimmed() does not remove a byte order mark, which would hide a leading # or become part
        // of the entry.
        if (number == 1 && entry.startsWith(QChar(0xfeff)))
            entry.remove(0, 1);
        entry = entry.trimmed();
        // Tested after trimming, so an indented # also starts a comment, while one further on, as
        // in a URL's fragment, belongs to the entry.
        if (!entry.isEmpty() && !entry.startsWith(QLatin1Char('#')))
            lines.append(entry);
    }
    return lines;
}

#include "tools.h"
#include "xml/entities_p.h"

#include <QRegularExpression>

namespace Rivora {

namespace {

// Shared by isHtml() and stringContainsMarkup().
const QRegularExpression &tagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<\\w+.*/?>"));
    return pattern;
}

// Compiled once: these run for every title and description a feed shows.
const QRegularExpression &entityPattern()
{
    static const QRegularExpression pattern(QStringLiteral("&[a-zA-Z0-9#]+;"));
    return pattern;
}

} // namespace

QString resolveEntities(const QString &str)
{
    return resolveHtmlEntities(str);
}

QString escapeSpecialCharacters(const QString &str)
{
    // One pass instead of one replace() per character: no replacement
    // brings in a character that a later one would replace, so the result
    // is the same. Every title goes through here.
    const QChar *p = str.constData();
    const int n = str.size();
    int first = 0;
    while (first < n) {
        const ushort c = p[first].unicode();
        if (c == '&' || c == '"' || c == '<' || c == '>' || c == '\'')
            break;
        ++first;
    }
    if (first == n)
        return str.trimmed();
    // Room for a few references before the string has to grow.
    constexpr int referenceRoom = 16;
    QString result;
    result.reserve(n + referenceRoom);
    result.append(p, first);
    for (int i = first; i < n; ++i) {
        switch (p[i].unicode()) {
        case '&':
            result += QLatin1String("&amp;");
            break;
        case '"':
            result += QLatin1String("&quot;");
            break;
        case '<':
            result += QLatin1String("&lt;");
            break;
        case '>':
            result += QLatin1String("&gt;");
            break;
        case '\'':
            result += QLatin1String("&apos;");
            break;
        default:
            result += p[i];
        }
    }
    return result.trimmed();
}

QString convertNewlines(const QString &str)
{
    QString result = str;
    result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return result;
}

QString plainTextToHtml(const QString &str)
{
    QString result = str;
    result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return result.trimmed();
}

bool stringContainsMarkup(const QString &str)
{
    if (str.contains(entityPattern()))
        return true;
    if (!str.contains(QLatin1Char('<')))
        return false;
    return str.contains(tagPattern());
}

bool isHtml(const QString &str)
{
    return stringContainsMarkup(str);
}

QString normalize(const QString &str)
{
    if (isHtml(str))
        return str.trimmed();
    return plainTextToHtml(str);
}

QString normalize(const QString &str, bool isCDATA, bool containsMarkup)
{
    if (containsMarkup)
        return str.trimmed();
    if (isCDATA)
        return convertNewlines(escapeSpecialCharacters(resolveHtmlEntities(str)));
    return escapeSpecialCharacters(str);
}

} // namespace Rivora

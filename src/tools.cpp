#include "tools.h"
#include "tools_p.h"
#include "item.h"
#include "personimpl.h"
#include "xml/entities_p.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace Rivora {

namespace {

const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<?([^@\\s<]+@[^>\\s]+)>?"));
    return pattern;
}

// Where addressPattern() matches first: the whole match and the address
// inside it.
struct AddressMatch {
    int start = 0;
    int length = 0;
    int addressStart = 0;
    int addressLength = 0;
};

// \s of the address pattern: ASCII white space only.
bool isPatternSpace(ushort c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first match of addressPattern(), found in one pass: bylines are read
// for every item, and the pattern engine costs microseconds a call. The
// pattern is kept for text with surrogates, where it decides how invalid
// UTF-16 reads.
bool findAddress(const QString &text, AddressMatch *match)
{
    const ushort *p = text.utf16();
    const int n = text.size();
    int at = -1;
    bool surrogates = false;
    for (int i = 0; i < n; ++i) {
        if (p[i] >= 0xd800 && p[i] <= 0xdfff)
            surrogates = true;
        else if (p[i] == '@' && at < 0)
            at = i;
    }
    if (at < 0)
        return false;
    if (surrogates) {
        const QRegularExpressionMatch found = addressPattern().match(text);
        if (!found.hasMatch())
            return false;
        *match = AddressMatch{
            found.capturedStart(0), found.capturedLength(0), found.capturedStart(1), found.capturedLength(1)};
        return true;
    }
    // A match holds the first '@' its start reaches: the user part cannot
    // hold one. So each '@' in turn decides, and the first that has a user
    // part before it and a host part after it gives the leftmost match.
    for (; at < n; ++at) {
        if (p[at] != '@')
            continue;
        int begin = at;
        while (begin > 0 && p[begin - 1] != '@' && p[begin - 1] != '<' && !isPatternSpace(p[begin - 1]))
            --begin;
        if (begin == at)
            continue;
        int end = at + 1;
        while (end < n && p[end] != '>' && !isPatternSpace(p[end]))
            ++end;
        if (end == at + 1)
            continue;
        const int start = begin > 0 && p[begin - 1] == '<' ? begin - 1 : begin;
        const int stop = end < n && p[end] == '>' ? end + 1 : end;
        *match = AddressMatch{start, stop - start, begin, end - begin};
        return true;
    }
    return false;
}

const QRegularExpression &parenthesisedPattern()
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("^\\(([^)]*)\\)")));
    return pattern;
}

} // namespace

PersonPtr personFromString(const QString &str)
{
    QString s = str.trimmed();
    if (s.isEmpty())
        return PersonPtr(new PersonImpl());

    s = resolveHtmlEntities(s);

    QString email;
    AddressMatch match;
    if (findAddress(s, &match)) {
        email = s.mid(match.addressStart, match.addressLength);
        s.remove(s.mid(match.start, match.length), Qt::CaseSensitive);
    }
    // Most addresses hold none of these: one quick search for a character
    // each spares the slower removals.
    if (email.contains(QLatin1Char(':')))
        email.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    if (email.contains(QLatin1Char('(')))
        email.remove(QLatin1Char('('));
    if (email.contains(QLatin1Char(')')))
        email.remove(QLatin1Char(')'));

    QString name = s.simplified();
    if (name.startsWith(QLatin1Char('('))) {
        const QRegularExpressionMatch parenthesised = parenthesisedPattern().match(name);
        if (parenthesised.hasMatch())
            name = parenthesised.captured(1);
    }

    // An empty part is an absent one; a plain string names no URI.
    if (name.isEmpty())
        name = QString();
    if (email.isEmpty())
        email = QString();
    if (name.isNull() && email.isNull())
        return PersonPtr(new PersonImpl());
    return PersonPtr(new PersonImpl(name, QString(), email));
}

QString md5Hex(const QString &str)
{
    // A hasher per call gives the same digest as one shared hasher, without
    // the state that would tie callers to one thread.
    return QString::fromLatin1(QCryptographicHash::hash(str.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString hashItemId(const Item &item)
{
    return QStringLiteral("hash:%1").arg(md5Hex(item.title() + item.description() + item.link() + item.content()));
}

unsigned int djbHash(const QByteArray &data)
{
    if (data.isEmpty())
        return 0;
    unsigned int hash = 5381;
    for (const char byte : data) {
        const unsigned char value = static_cast<unsigned char>(byte);
        if (value == 0)
            break;
        hash = hash * 33 + value;
    }
    return hash;
}

} // namespace Rivora

/*
 * Decides how an Atom content element is to be read, then hands it out as HTML or as decoded
 * bytes. The type and src attributes go through mapTypeToFormat(), and format() stores the answer
 * in the Private. asString() and asByteArray() both consult format(), so one element yields either
 * text or binary data, not both. debugInfo() follows the same split.
 */
#include "content.h"
#include "atomtools_p.h"

#include "../dump_p.h"

#include "../tools.h"

#include <QStringList>

namespace Rivora {
namespace Atom {

namespace {

const QStringList &xmlTypes()
{
    static const QStringList types = {
        QStringLiteral("xhtml"),
        QStringLiteral("application/xhtml+xml"),
        QStringLiteral("text/xml"),
        QStringLiteral("application/xml"),
        QStringLiteral("text/xml-external-parsed-entity"),
        QStringLiteral("application/xml-external-parsed-entity"),
        QStringLiteral("application/xml-dtd"),
        QStringLiteral("text/x-dtd"),
    };
    return types;
}

} // namespace

class Content::Private
{
public:
    // Filled by format() on first use.
    Format format = PlainText;
    // Until this is true, the PlainText above is just an initial value and not an answer.
    bool formatIdentified = false;
};

Content::Content()
    : d(new Private)
{
}

Content::Content(const QDomElement &element)
    : ElementWrapper(element)
    , d(new Private)
{
}

Content::Content(const Content &other) = default;

Content &Content::operator=(const Content &other) = default;

Content::~Content() = default;

QString Content::type() const
{
    return attribute(QStringLiteral("type"));
}

QString Content::src() const
{
    return completeNonEmpty(*this, attribute(QStringLiteral("src")));
}

Content::Format Content::format() const
{
    if (!d->formatIdentified) {
        d->format = mapTypeToFormat(type(), src());
        d->formatIdentified = true;
    }
    return d->format;
}

bool Content::isPlainText() const
{
    return format() == PlainText;
}

bool Content::isEscapedHTML() const
{
    return format() == EscapedHTML;
}

bool Content::isXML() const
{
    return format() == XML;
}

bool Content::isBinary() const
{
    return format() == Binary;
}

bool Content::isContained() const
{
    return src().isEmpty();
}

QByteArray Content::asByteArray() const
{
    // fromBase64() skips characters outside its alphabet instead of failing, so without this test
    // ordinary text would decode to meaningless bytes.
    if (!isBinary())
        return QByteArray();
    return QByteArray::fromBase64(text().trimmed().toLatin1());
}

QString Content::asString() const
{
    switch (format()) {
    case XML:
        return childNodesAsXML();
    case EscapedHTML:
        // The DOM has already undone the one level of escaping.
        return text().trimmed();
    case PlainText:
        return plainTextToHtml(text().trimmed());
    case Binary:
        break;
    }
    return QString();
}

Content::Format Content::mapTypeToFormat(const QString &type, const QString &src)
{
    QString t = type;
    // Without type and src the content is text.
    if (type.isNull() && src.isEmpty())
        t = QStringLiteral("text");

    // A null type with a non-empty src stays null, matches none of the tests below and ends as
    // Binary.
    if (t == QLatin1String("html") || t == QLatin1String("text/html"))
        return EscapedHTML;
    if (t == QLatin1String("text"))
        return PlainText;
    // "text/plain" stops here as plain text. The "text/xml" prefix is held back so that it reaches
    // the XML test below, which also takes "image/svg+xml" by its suffix; "image/png" passes both
    // and is Binary.
    if (t.startsWith(QLatin1String("text/"), Qt::CaseInsensitive)
        && !t.startsWith(QLatin1String("text/xml"), Qt::CaseInsensitive))
        return PlainText;
    if (xmlTypes().contains(t) || t.endsWith(QLatin1String("+xml"), Qt::CaseInsensitive)
        || t.endsWith(QLatin1String("/xml"), Qt::CaseInsensitive))
        return XML;
    return Binary;
}

QString Content::debugInfo() const
{
    QString info = QStringLiteral("### Content: ###################\n");
    appendDumpField(info, "type: #", type());
    const QString source = src();
    if (!source.isNull())
        appendDumpField(info, "src: #", source);
    // asString() is null for Binary, so the dump gives the decoded size instead.
    if (isBinary())
        appendDumpField(info, "binary length: #", QString::number(asByteArray().size()));
    else
        appendDumpField(info, "content: #", asString());
    info += QLatin1String("### Content end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

#include "documentsource.h"

#include "tools_p.h"
#include "xmlprescan_p.h"

#include <QDebug>
#include <QDomDocument>

namespace Rivora {

class DocumentSource::Private
{
public:
    QByteArray bytes;
    QString url;
    // Filled by const accessors on first use.
    QDomDocument dom;
    bool parsed = false;
    unsigned int hash = 0;
    bool hashComputed = false;
};

DocumentSource::DocumentSource()
    : d(new Private)
{
    d->parsed = true;
    d->hashComputed = true;
}

DocumentSource::DocumentSource(const QByteArray &source, const QString &url)
    : d(new Private)
{
    d->bytes = source;
    d->url = url;
}

DocumentSource::DocumentSource(const DocumentSource &other) = default;

DocumentSource &DocumentSource::operator=(const DocumentSource &other) = default;

DocumentSource::~DocumentSource() = default;

QByteArray DocumentSource::asByteArray() const
{
    return d->bytes;
}

QDomDocument DocumentSource::asDomDocument() const
{
    if (d->parsed)
        return d->dom;
    d->parsed = true;

    const XmlPrescan prescan = prescanXml(d->bytes, maximumDepth, maximumAttributes, maximumEntityExpansion);
    if (!prescan.refusal.isNull()) {
        qWarning("%s", qPrintable(QStringLiteral("%1 on line %2").arg(prescan.refusal).arg(prescan.line)));
        d->dom.clear();
        return d->dom;
    }

    QString errorMessage;
    int errorLine = 0;
    int errorColumn = 0;
    if (!d->dom.setContent(prescan.bytes, true, &errorMessage, &errorLine, &errorColumn)) {
        qWarning("%s", qPrintable(QStringLiteral("%1 on line %2").arg(errorMessage).arg(errorLine)));
        d->dom.clear();
    }
    return d->dom;
}

int DocumentSource::size() const
{
    return d->bytes.size();
}

unsigned int DocumentSource::hash() const
{
    if (!d->hashComputed) {
        d->hash = djbHash(d->bytes);
        d->hashComputed = true;
    }
    return d->hash;
}

QString DocumentSource::url() const
{
    return d->url;
}

} // namespace Rivora

#ifndef RIVORA_DISCOVEREDLINK_H
#define RIVORA_DISCOVEREDLINK_H

#include "rivora_export.h"

#include <QSharedPointer>
#include <QString>
#include <QUrl>

namespace Rivora {

// One link a page advertises: a feed or a site icon. The URL is resolved
// against the page's <base href> and its address, so absolute where either
// is; the texts are trimmed, the type and rel lower-cased. A null link has
// empty values.
class RIVORA_EXPORT DiscoveredLink
{
public:
    DiscoveredLink();
    DiscoveredLink(const QUrl &url, const QString &type, const QString &title, const QString &rel = QString(),
        const QString &sizes = QString());
    DiscoveredLink(const DiscoveredLink &other);
    DiscoveredLink &operator=(const DiscoveredLink &other);
    ~DiscoveredLink();

    bool isNull() const;

    QUrl url() const;
    // The MIME type without parameters, such as "application/rss+xml";
    // empty when the link gives none.
    QString type() const;
    QString title() const;
    // The rel tokens, one space between them; empty for a feed found
    // through an ordinary <a> link.
    QString rel() const;
    // An icon's sizes attribute, such as "32x32" or "any".
    QString sizes() const;

private:
    class Private;
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

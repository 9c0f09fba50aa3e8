#ifndef RIVORA_PAGEDISCOVERY_H
#define RIVORA_PAGEDISCOVERY_H

#include "discoveredlink.h"
#include "rivora_export.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QUrl>

namespace Rivora {

class DocumentSource;

// What an HTML page advertises for a reader: its feeds, in document order,
// and its site icons. The page is read as a browser reads it (HTML5 parsing,
// <base href>, standard reference resolution), so comments, scripts and
// broken markup hold no links.
class RIVORA_EXPORT PageDiscovery
{
public:
    // Nothing discovered.
    PageDiscovery();
    // data as fetched from pageUrl; charsetHint is the charset it was served
    // with, if any (a byte-order mark wins over it, it wins over <meta>).
    PageDiscovery(const QByteArray &data, const QUrl &pageUrl, const QByteArray &charsetHint = QByteArray());
    PageDiscovery(const PageDiscovery &other);
    PageDiscovery &operator=(const PageDiscovery &other);
    ~PageDiscovery();

    // True for a default-made PageDiscovery, which read no page.
    bool isNull() const;

    // The URL the page's links resolve against: its <base href>, else the
    // page's own URL.
    QUrl baseUrl() const;

    // The <link> elements whose rel holds "alternate" or "feed" and whose
    // type is a feed type; when there are none, the <a> links whose type or
    // path plainly names a feed, those on the page's host first. Each URL
    // once.
    QList<DiscoveredLink> feeds() const;

    // The <link> elements whose rel holds "icon" or "apple-touch-icon"
    // ("shortcut icon" included), in document order.
    QList<DiscoveredLink> icons() const;

    // Whether the bytes of source are an HTML document rather than some
    // other document that failed to parse: they start with an HTML doctype,
    // or their root element, as XML recovery repairs their first 16 KB, is
    // html, head or body. The source's own recovery setting plays no part.
    static bool isHtml(const DocumentSource &source);

private:
    class Private;
    QSharedPointer<const Private> d;
};

} // namespace Rivora

#endif

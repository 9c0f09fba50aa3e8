#ifndef RIVORA_DOCUMENTSOURCE_H
#define RIVORA_DOCUMENTSOURCE_H

#include "rivora_export.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

class QDomDocument;

namespace Rivora {

// The bytes of a feed document and the URL they came from. Copies share the
// bytes, the DOM (parsed once, on first request) and the content hash.
class RIVORA_EXPORT DocumentSource
{
public:
    DocumentSource();
    DocumentSource(const QByteArray &source, const QString &url);
    DocumentSource(const DocumentSource &other);
    DocumentSource &operator=(const DocumentSource &other);
    ~DocumentSource();

    QByteArray asByteArray() const;

    // The parsed document, or a null document when the bytes are not
    // well-formed XML, nest deeper than maximumDepth levels or hold an
    // element with more than maximumAttributes attributes.
    QDomDocument asDomDocument() const;

    int size() const;
    unsigned int hash() const;
    QString url() const;

    // Element nesting beyond this is refused before the DOM is built.
    static constexpr int maximumDepth = 2048;

    // Qt's parser checks attribute names pairwise; beyond this an element
    // costs seconds.
    static constexpr int maximumAttributes = 1024;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace Rivora

#endif

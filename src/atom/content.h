#ifndef RIVORA_ATOM_CONTENT_H
#define RIVORA_ATOM_CONTENT_H

#include "../elementwrapper.h"

#include <QByteArray>
#include <QSharedPointer>

namespace Rivora {
namespace Atom {

// The content element of an entry. Its format is decided once, from the
// type and src attributes, and shared by all copies.
class RIVORA_EXPORT Content : public ElementWrapper
{
public:
    enum Format {
        PlainText = 0,
        EscapedHTML = 1,
        XML = 2,
        // base64 data of another media type, or content that only lives at src
        Binary = 3
    };

    Content();
    Content(const QDomElement &element);
    Content(const Content &other);
    Content &operator=(const Content &other);
    ~Content() override;

    // A null string when the element has no type attribute.
    QString type() const;

    // Resolved against the xml:base in effect at the content element; null
    // without a src attribute.
    QString src() const;

    Format format() const;
    bool isPlainText() const;
    bool isEscapedHTML() const;
    bool isXML() const;
    bool isBinary() const;

    // Whether the content is inside the element rather than at src.
    bool isContained() const;

    // The decoded bytes of Binary content; empty for other formats.
    QByteArray asByteArray() const;

    // The content as HTML (XML content serialised); null for Binary.
    QString asString() const;

    // The format a content element with these attributes has.
    static Format mapTypeToFormat(const QString &type, const QString &src = QString());

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace Atom
} // namespace Rivora

#endif

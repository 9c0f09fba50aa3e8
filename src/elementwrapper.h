#ifndef RIVORA_ELEMENTWRAPPER_H
#define RIVORA_ELEMENTWRAPPER_H

#include "rivora_export.h"

#include <QDomElement>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Rivora {

// A cheap, shared handle on one DOM element with what feed formats need on
// top of the DOM: inherited xml:base and xml:lang, URI completion, and
// lookups of direct children. A null wrapper answers every query emptily.
class RIVORA_EXPORT ElementWrapper
{
public:
    ElementWrapper();
    ElementWrapper(const QDomElement &element);
    ElementWrapper(const ElementWrapper &other);
    ElementWrapper &operator=(const ElementWrapper &other);
    virtual ~ElementWrapper();

    // Same DOM node, not equal content.
    bool operator==(const ElementWrapper &other) const;

    bool isNull() const;
    const QDomElement &element() const;

    // The base URI in effect for the element, empty when none is set.
    QString xmlBase() const;

    // uri resolved against xmlBase() as text: escapes and non-ASCII
    // characters stay as written. A relative uri without a base comes back
    // as it is.
    QString completeURI(const QString &uri) const;

    // The nearest xml:lang, a null string when none is set.
    QString xmlLang() const;

    QString extractElementText(const QString &tagName) const;
    QString extractElementTextNS(const QString &namespaceURI, const QString &localName) const;
    QDomElement firstElementByTagNameNS(const QString &namespaceURI, const QString &localName) const;
    QList<QDomElement> elementsByTagName(const QString &tagName) const;
    QList<QDomElement> elementsByTagNameNS(const QString &namespaceURI, const QString &localName) const;

    // The element's content serialised as XML. Child elements without an
    // xml:base of their own get the inherited one set on them first, so the
    // fragment keeps resolving; this changes the shared DOM.
    QString childNodesAsXML() const;
    static QString childNodesAsXML(const QDomElement &parent);

    QString text() const;
    QString attribute(const QString &name, const QString &defaultValue = QString()) const;
    QString attributeNS(
        const QString &namespaceURI, const QString &localName, const QString &defaultValue = QString()) const;
    bool hasAttribute(const QString &name) const;
    bool hasAttributeNS(const QString &namespaceURI, const QString &localName) const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace Rivora

#endif

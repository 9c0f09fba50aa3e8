#include "elementwrapper.h"

#include "constants.h"

#include <QDomDocument>
#include <QStringList>
#include <QTextStream>
#include <QUrl>

namespace Rivora {

class ElementWrapper::Private
{
public:
    QDomElement element;
    QDomDocument ownerDocument;
    // Filled by const accessors on first use.
    QString xmlBase;
    bool xmlBaseKnown = false;
    QString xmlLang;
    bool xmlLangKnown = false;
};

ElementWrapper::ElementWrapper()
    : d(new Private)
{
    d->xmlBaseKnown = true;
    d->xmlLangKnown = true;
}

ElementWrapper::ElementWrapper(const QDomElement &element)
    : d(new Private)
{
    d->element = element;
    d->ownerDocument = element.ownerDocument();
}

ElementWrapper::ElementWrapper(const ElementWrapper &other) = default;

ElementWrapper &ElementWrapper::operator=(const ElementWrapper &other) = default;

ElementWrapper::~ElementWrapper() = default;

bool ElementWrapper::operator==(const ElementWrapper &other) const
{
    return d->element == other.d->element;
}

bool ElementWrapper::isNull() const
{
    return d->element.isNull();
}

const QDomElement &ElementWrapper::element() const
{
    return d->element;
}

QString ElementWrapper::xmlBase() const
{
    if (d->xmlBaseKnown)
        return d->xmlBase;

    QStringList bases;
    for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
        const QDomElement element = node.toElement();
        if (element.hasAttributeNS(xmlNamespace(), QStringLiteral("base")))
            bases.append(element.attributeNS(xmlNamespace(), QStringLiteral("base")));
    }

    QString base;
    for (auto it = bases.crbegin(); it != bases.crend(); ++it)
        base = QUrl(base).resolved(QUrl(*it)).toString();

    d->xmlBase = base;
    d->xmlBaseKnown = true;
    return base;
}

QString ElementWrapper::completeURI(const QString &uri) const
{
    const QUrl resolved = QUrl(xmlBase()).resolved(QUrl(uri));
    return resolved.isValid() ? resolved.toString() : uri;
}

QString ElementWrapper::xmlLang() const
{
    if (d->xmlLangKnown)
        return d->xmlLang;

    QString lang;
    for (QDomNode node = d->element; node.isElement(); node = node.parentNode()) {
        const QDomElement element = node.toElement();
        if (element.hasAttributeNS(xmlNamespace(), QStringLiteral("lang"))) {
            lang = element.attributeNS(xmlNamespace(), QStringLiteral("lang"));
            break;
        }
    }

    d->xmlLang = lang;
    d->xmlLangKnown = true;
    return lang;
}

QString ElementWrapper::extractElementText(const QString &tagName) const
{
    // Qt's namedItem() matches local names once namespaces are processed,
    // which would take <dc:title> for <title>; compare qualified names.
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.nodeName() == tagName)
            return node.isElement() ? node.toElement().text().trimmed() : QString();
    }
    return QString();
}

QString ElementWrapper::extractElementTextNS(const QString &namespaceURI, const QString &localName) const
{
    const QDomElement element = firstElementByTagNameNS(namespaceURI, localName);
    if (element.isNull())
        return QString();
    return element.text().trimmed();
}

// The lookups below run for nearly every field of every item. Stepping
// through plain sibling nodes costs fewer reference-count updates than
// firstChildElement() and nextSiblingElement(), and the local name rules out
// most children before the namespace is read.
QDomElement ElementWrapper::firstElementByTagNameNS(const QString &namespaceURI, const QString &localName) const
{
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName && node.namespaceURI() == namespaceURI)
            return node.toElement();
    }
    return QDomElement();
}

QList<QDomElement> ElementWrapper::elementsByTagName(const QString &tagName) const
{
    QList<QDomElement> elements;
    for (QDomElement child = d->element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Qualified name, as above: tagName() drops the prefix.
        if (child.nodeName() == tagName)
            elements.append(child);
    }
    return elements;
}

QList<QDomElement> ElementWrapper::elementsByTagNameNS(const QString &namespaceURI, const QString &localName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = d->element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName && node.namespaceURI() == namespaceURI)
            elements.append(node.toElement());
    }
    return elements;
}

QString ElementWrapper::childNodesAsXML() const
{
    return childNodesAsXML(d->element);
}

QString ElementWrapper::childNodesAsXML(const QDomElement &parent)
{
    if (parent.isNull())
        return QString();

    const QString base = ElementWrapper(parent).xmlBase();
    QString text;
    QTextStream stream(&text);
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        QDomElement element = child.toElement();
        if (!base.isEmpty() && !element.isNull() && !element.hasAttributeNS(xmlNamespace(), QStringLiteral("base")))
            element.setAttributeNS(xmlNamespace(), QStringLiteral("xml:base"), base);
        child.save(stream, 1);
    }
    stream.flush();
    return text.trimmed();
}

QString ElementWrapper::text() const
{
    return d->element.text();
}

QString ElementWrapper::attribute(const QString &name, const QString &defaultValue) const
{
    return d->element.attribute(name, defaultValue);
}

QString ElementWrapper::attributeNS(const QString &namespaceURI, const QString &localName, const QString &defaultValue) const
{
    return d->element.attributeNS(namespaceURI, localName, defaultValue);
}

bool ElementWrapper::hasAttribute(const QString &name) const
{
    return d->element.hasAttribute(name);
}

bool ElementWrapper::hasAttributeNS(const QString &namespaceURI, const QString &localName) const
{
    return d->element.hasAttributeNS(namespaceURI, localName);
}

} // namespace Rivora

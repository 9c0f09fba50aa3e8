#include "elementwrapper.h"

#include "constants.h"
#include "elementtext_p.h"
#include "url_p.h"
#include "xml/xmlwriter_p.h"

#include <QDomDocument>
#include <QStringList>

#include <utility>

namespace Rivora {

namespace {

// The first child of parent that can be an element named localName; none
// before it is. Qt's namedItem() compares each child's own DOM name, which
// for an element read with namespaces is its local name, without making a
// handle per child: three times faster than stepping through the siblings,
// and most lookups are for elements an item does not have.
QDomNode firstCandidate(const QDomElement &parent, const QString &localName)
{
    // An element without a local name (made through the DOM level 1 calls)
    // matches an empty one; namedItem() would not find it.
    if (localName.isEmpty())
        return parent.firstChild();
    return parent.namedItem(localName);
}

// The same for a qualified name: without a prefix only an element whose
// local name it is can match.
QDomNode firstCandidateByQualifiedName(const QDomElement &parent, const QString &tagName)
{
    if (tagName.contains(QLatin1Char(':')))
        return parent.firstChild();
    return firstCandidate(parent, tagName);
}

} // namespace

QString elementText(const QDomElement &element)
{
    const QDomNode child = element.firstChild();
    if (!child.isNull() && (child.isText() || child.isCDATASection()) && child.nextSibling().isNull()) {
        const QString value = child.nodeValue();
        // text() is never null for an element; an empty value takes the
        // general road so that it stays so.
        if (!value.isEmpty())
            return value;
    }
    return element.text();
}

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
        base = resolveUrl(base, *it);

    d->xmlBase = base;
    d->xmlBaseKnown = true;
    return base;
}

QString ElementWrapper::completeURI(const QString &uri) const
{
    return resolveUrl(xmlBase(), uri);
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
    // which would take <dc:title> for <title>: it only gives the first
    // candidate, and the qualified names decide.
    for (QDomNode node = firstCandidateByQualifiedName(d->element, tagName); !node.isNull();
         node = node.nextSibling()) {
        if (node.nodeName() == tagName)
            return node.isElement() ? elementText(node.toElement()).trimmed() : QString();
    }
    return QString();
}

QString ElementWrapper::extractElementTextNS(const QString &namespaceURI, const QString &localName) const
{
    const QDomElement element = firstElementByTagNameNS(namespaceURI, localName);
    if (element.isNull())
        return QString();
    return elementText(element).trimmed();
}

// The lookups below run for nearly every field of every item. They start at
// the first candidate; from there, stepping through plain sibling nodes costs
// fewer reference-count updates than nextSiblingElement(), and the local name
// rules out most children before the namespace is read.
QDomElement ElementWrapper::firstElementByTagNameNS(const QString &namespaceURI, const QString &localName) const
{
    for (QDomNode node = firstCandidate(d->element, localName); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.localName() == localName && node.namespaceURI() == namespaceURI)
            return node.toElement();
    }
    return QDomElement();
}

QList<QDomElement> ElementWrapper::elementsByTagName(const QString &tagName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = firstCandidateByQualifiedName(d->element, tagName); !node.isNull();
         node = node.nextSibling()) {
        // Qualified name, as above: tagName() drops the prefix.
        if (node.isElement() && node.nodeName() == tagName)
            elements.append(node.toElement());
    }
    return elements;
}

QList<QDomElement> ElementWrapper::elementsByTagNameNS(const QString &namespaceURI, const QString &localName) const
{
    QList<QDomElement> elements;
    for (QDomNode node = firstCandidate(d->element, localName); !node.isNull(); node = node.nextSibling()) {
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
    // Empty rather than null: a present element without children has content,
    // there is just none of it.
    QString text(QLatin1String(""));
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        QDomElement element = child.toElement();
        if (!base.isEmpty() && !element.isNull() && !element.hasAttributeNS(xmlNamespace(), QStringLiteral("base")))
            element.setAttributeNS(xmlNamespace(), QStringLiteral("xml:base"), base);
        appendNodeAsXml(text, child);
    }
    return std::move(text).trimmed();
}

QString ElementWrapper::text() const
{
    return elementText(d->element);
}

QString ElementWrapper::attribute(const QString &name, const QString &defaultValue) const
{
    return d->element.attribute(name, defaultValue);
}

QString ElementWrapper::attributeNS(
    const QString &namespaceURI, const QString &localName, const QString &defaultValue) const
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

/*
 * Separates child elements with listed names from the rest: ElementNameSet holds the names,
 * childElementsNotIn() collects the children outside it, and keyedByExpandedName() indexes a list
 * of elements by name.
 */
#include "elementnames_p.h"

namespace Rivora {

ElementNameSet::ElementNameSet(const QString &namespaceURI, std::initializer_list<const char *> localNames)
{
    insert(namespaceURI, localNames);
}

// Calls add up: a local name given again under another namespace extends its list, and a repeated
// pair is stored twice without changing contains().
void ElementNameSet::insert(const QString &namespaceURI, std::initializer_list<const char *> localNames)
{
    for (const char *localName : localNames)
        m_namespacesByLocalName[QString::fromLatin1(localName)].append(namespaceURI);
}

bool ElementNameSet::contains(const QString &namespaceURI, const QString &localName) const
{
    const auto it = m_namespacesByLocalName.constFind(localName);
    return it != m_namespacesByLocalName.constEnd() && it.value().contains(namespaceURI);
}

QList<QDomElement> childElementsNotIn(const QDomElement &parent, const ElementNameSet &names)
{
    QList<QDomElement> elements;
    // Plain sibling steps cost fewer reference-count updates than
    // nextSiblingElement().
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && !names.contains(node.namespaceURI(), node.localName()))
            elements.append(node.toElement());
    }
    return elements;
}

QMultiMap<QString, QDomElement> keyedByExpandedName(const QList<QDomElement> &elements)
{
    // Elements of equal name are all kept, but QMultiMap puts the latest inserted first, so
    // values() returns them in reverse list order.
    QMultiMap<QString, QDomElement> map;
    for (const QDomElement &element : elements)
        map.insert(element.namespaceURI() + element.localName(), element);
    return map;
}

} // namespace Rivora

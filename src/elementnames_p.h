#ifndef RIVORA_ELEMENTNAMES_P_H
#define RIVORA_ELEMENTNAMES_P_H

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QMultiMap>
#include <QString>
#include <QVector>

#include <initializer_list>

namespace Rivora {

// Element names as (namespace URI, local name) pairs: the children a view
// reads itself. Looked up by local name first, which tells most names apart
// with one hash instead of a comparison per entry. A null namespace URI
// counts as the empty one, as QString equality has it.
class ElementNameSet
{
public:
    ElementNameSet() = default;
    ElementNameSet(const QString &namespaceURI, std::initializer_list<const char *> localNames);

    void insert(const QString &namespaceURI, std::initializer_list<const char *> localNames);
    bool contains(const QString &namespaceURI, const QString &localName) const;

private:
    QHash<QString, QVector<QString>> m_namespacesByLocalName;
};

// The child elements of parent whose names are not in names, in document order.
QList<QDomElement> childElementsNotIn(const QDomElement &parent, const ElementNameSet &names);

// The elements keyed by namespace URI and local name run together, as the
// neutral model hands out extension elements.
QMultiMap<QString, QDomElement> keyedByExpandedName(const QList<QDomElement> &elements);

} // namespace Rivora

#endif

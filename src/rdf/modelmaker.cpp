#include "modelmaker.h"

#include "../documentsource.h"
#include "../elementtext_p.h"
#include "literal.h"
#include "model_p.h"
#include "property.h"
#include "rdfvocab.h"
#include "resource.h"
#include "sequence.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QVector>

namespace Rivora {
namespace RDF {

namespace {

// Namespace URI and local name run together, as RDF/XML names terms.
QString elementUri(const QDomElement &element)
{
    if (element.isNull())
        return QString();
    return element.namespaceURI() + element.localName();
}

// Attributes count by local name only, so rdf:about and a plain about both
// match; when both are there the RDF one wins, to stay independent of the
// DOM's attribute order.
bool findAttribute(const QDomElement &element, const QString &localName, QString *value)
{
    if (element.isNull() || !element.hasAttributes())
        return false;
    const QString rdf = RDFVocab::self()->namespaceURI();
    if (element.hasAttributeNS(rdf, localName)) {
        *value = element.attributeNS(rdf, localName);
        return true;
    }
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.localName().isEmpty() ? attribute.name() : attribute.localName();
        if (name == localName) {
            *value = attribute.value();
            return true;
        }
    }
    return false;
}

} // namespace

// The predicate a property element's name gives, as model.createProperty()
// answers for its URI. The same few names come again in every item; building
// and hashing their URIs was a good share of reading the graph. An answer
// holds while the graph enters no property, which alone changes what a URI
// names.
class ModelMaker::PredicateCache
{
public:
    PropertyPtr predicate(Model &model, const QDomElement &element)
    {
        const QString localName = element.localName();
        // Elements made through the DOM level 1 calls have no local name;
        // without a URI every one of them is a new, anonymous property.
        if (localName.isEmpty())
            return model.createProperty(elementUri(element));
        forgetIfStale(model);
        const QString namespaceURI = element.namespaceURI();
        // Items repeat one sequence of elements: the entry after the last
        // one found is the likely next, so the search starts there.
        const int count = m_entries.size();
        for (int n = 0, i = m_next; n < count; ++n, i = i + 1 < count ? i + 1 : 0) {
            const Entry &entry = m_entries.at(i);
            if (entry.localName == localName && entry.namespaceURI == namespaceURI) {
                m_next = i + 1 < count ? i + 1 : 0;
                return entry.predicate;
            }
        }
        const PropertyPtr predicate = model.createProperty(elementUri(element));
        forgetIfStale(model);
        if (m_entries.size() < maximumEntries)
            m_entries.append(Entry{namespaceURI, localName, predicate});
        return predicate;
    }

private:
    struct Entry {
        QString namespaceURI;
        QString localName;
        PropertyPtr predicate;
    };
    static const int maximumEntries = 32;

    void forgetIfStale(const Model &model)
    {
        if (model.d->propertiesEntered != m_propertiesEntered) {
            m_entries.clear();
            m_next = 0;
            m_propertiesEntered = model.d->propertiesEntered;
        }
    }

    QVector<Entry> m_entries;
    int m_next = 0;
    quint64 m_propertiesEntered = 0;
};

Model ModelMaker::createFromXML(const QDomDocument &doc)
{
    return createFromXML(doc, nullptr);
}

Model ModelMaker::createFromXML(const QDomDocument &doc, const ElementHook &hook)
{
    Model model;
    if (doc.isNull())
        return model;
    PredicateCache predicates;
    const QDomElement root = doc.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            readNodeElement(model, node.toElement(), 0, predicates, hook);
    }
    return model;
}

namespace {

// Tells hook about the element children of parent before stop (all of them
// when stop is null): subtrees the reader does not read.
void skipChildren(
    const QDomElement &parent, const QDomElement &stop, const std::function<void(const QDomElement &, bool)> &hook)
{
    for (QDomElement c = parent.firstChildElement(); !c.isNull() && c != stop; c = c.nextSiblingElement())
        hook(c, true);
}

} // namespace

ResourcePtr ModelMaker::readNodeElement(
    Model &model, const QDomElement &element, int depth, PredicateCache &predicates, const ElementHook &hook)
{
    if (hook)
        hook(element, false);
    RDFVocab *rdf = RDFVocab::self();
    const ResourcePtr type = model.createResource(elementUri(element));

    QString about;
    findAttribute(element, QStringLiteral("about"), &about);

    ResourcePtr node;
    if (*type == *rdf->seq())
        node = model.createSequence(about);
    else
        node = model.createResource(about);
    // The statements go in through the graph's own door: nobody holds a
    // handle of them yet.
    model.d->insertStatement(model.d, node, rdf->type(), type);

    // The node the model returned decides, so a URI first met as rdf:Seq
    // stays a sequence wherever it is named again.
    const bool isSequence = node->isSequence();
    const PropertyPtr li = rdf->li();

    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (!n.isElement())
            continue;
        const QDomElement child = n.toElement();
        if (hook)
            hook(child, false);
        const PropertyPtr predicate = predicates.predicate(model, child);
        const bool isMember = isSequence && *predicate == *li;

        NodePtr object;
        QString resource;
        if (findAttribute(child, QStringLiteral("resource"), &resource)) {
            object = model.createResource(resource);
            if (hook)
                skipChildren(child, QDomElement(), hook);
        } else {
            const QDomElement nested = child.lastChildElement();
            if (hook && !nested.isNull())
                skipChildren(child, nested, hook);
            if (nested.isNull()) {
                // Only a leaf's text is wanted; asking for it first would
                // walk every nested subtree once per level.
                // Shares the DOM's string: the graph keeps every literal.
                const QString text = elementText(child);
                if (!text.isEmpty()) {
                    if (!isMember) {
                        model.d->insertLiteralStatement(model.d, node, predicate, text);
                        continue;
                    }
                    object = model.createLiteral(text);
                }
            }
            if (!object) {
                // Each level here is two levels of the DOM, which the
                // document source already bounds; a DOM built elsewhere is
                // cut off at the same depth.
                if (depth < DocumentSource::maximumDepth) {
                    object = readNodeElement(model, nested, depth + 1, predicates, hook);
                } else {
                    if (hook && !nested.isNull())
                        hook(nested, true);
                    object = model.createResource(QString());
                }
            }
        }

        if (isMember)
            qSharedPointerCast<Sequence>(node)->append(object);
        else
            model.d->insertStatement(model.d, node, predicate, object);
    }
    return node;
}

} // namespace RDF
} // namespace Rivora

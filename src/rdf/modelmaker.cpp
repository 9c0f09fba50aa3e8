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

Model ModelMaker::createFromXML(const QDomDocument &doc)
{
    return createFromXML(doc, nullptr);
}

Model ModelMaker::createFromXML(const QDomDocument &doc, const ElementHook &hook)
{
    Model model;
    if (doc.isNull())
        return model;
    const QDomElement root = doc.documentElement();
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            readNodeElement(model, node.toElement(), 0, hook);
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

ResourcePtr ModelMaker::readNodeElement(Model &model, const QDomElement &element, int depth, const ElementHook &hook)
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
        const PropertyPtr predicate = model.d->predicateOf(model, child);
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
                    object = readNodeElement(model, nested, depth + 1, hook);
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

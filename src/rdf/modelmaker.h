#ifndef RIVORA_RDF_MODELMAKER_H
#define RIVORA_RDF_MODELMAKER_H

#include "model.h"

#include <functional>

class QDomDocument;
class QDomElement;

namespace Rivora {
namespace RDF {

// Reads the subset of RDF/XML that RSS 1.0 and RSS 0.90 use: typed node
// elements with rdf:about, property elements holding text, an rdf:resource
// reference or one nested node element, and rdf:Seq with rdf:li members.
class RIVORA_EXPORT ModelMaker
{
public:
    // Reads every child element of the document element as a node element;
    // a null document gives an empty model.
    Model createFromXML(const QDomDocument &doc);

private:
    friend class Parser;
    // Called in document order with each element right before it is read
    // (subtree false) and with each element whose subtree is not read at
    // all (subtree true).
    typedef std::function<void(const QDomElement &element, bool subtree)> ElementHook;
    // As createFromXML(), telling hook where the reading goes.
    Model createFromXML(const QDomDocument &doc, const ElementHook &hook);

    ResourcePtr readNodeElement(Model &model, const QDomElement &element, int depth, const ElementHook &hook);
};

} // namespace RDF
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_RESOURCE_H
#define RIVORA_RDF_RESOURCE_H

#include "node.h"

#include <QList>

namespace Rivora {
namespace RDF {

// A resource of the graph. A null URI makes an anonymous resource with a
// generated, braced UUID. The resource knows its model only weakly: once
// the model is gone, property lookups answer with null objects.
class RIVORA_EXPORT Resource : public Node
{
public:
    // The null resource.
    Resource();
    Resource(const QString &uri);
    Resource(const Resource &other);
    ~Resource() override;

    // Shares the other's private data.
    Resource &operator=(const Resource &other);

    void accept(NodeVisitor *visitor, NodePtr self) override;
    // Anonymous resources compare by id, others by URI.
    bool operator==(const Node &other) const override;
    Resource *clone() const override;
    bool isNull() const override;
    bool isResource() const override;
    bool isProperty() const override;
    bool isLiteral() const override;
    bool isSequence() const override;
    bool isAnon() const override;
    unsigned int id() const override;
    QString text() const override;
    void setModel(const Model &model) override;
    void setId(unsigned int id) override;

    // The owning model, or a new empty one when it is gone.
    virtual Model model() const;
    virtual bool hasProperty(PropertyPtr property) const;
    // The first statement added with this predicate; a null one if none.
    virtual StatementPtr property(PropertyPtr property) const;
    virtual QList<StatementPtr> properties(PropertyPtr property) const;
    virtual QString uri() const;

private:
    // Tells the graph this node belongs to that the node changed.
    void notifyModel() const;

    class ResourcePrivate;
    QSharedPointer<ResourcePrivate> d;

    // Files and finds statements by the data behind the handle.
    friend class ModelPrivate;
    // Reads the subject's graph without a Model handle.
    friend class Statement;
    // Marks the vocabularies' terms.
    friend class Vocabulary;
};

} // namespace RDF
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_LITERAL_H
#define RIVORA_RDF_LITERAL_H

#include "node.h"

namespace Rivora {
namespace RDF {

// A text node. Literals compare by text; ids take no part.
class RIVORA_EXPORT Literal : public Node
{
public:
    // The null literal.
    Literal();
    Literal(const QString &text);
    Literal(const Literal &other);
    ~Literal() override;

    void accept(NodeVisitor *visitor, NodePtr self) override;
    bool operator==(const Node &other) const override;
    Literal *clone() const override;
    bool isNull() const override;
    bool isResource() const override;
    bool isProperty() const override;
    bool isLiteral() const override;
    bool isSequence() const override;
    bool isAnon() const override;
    unsigned int id() const override;
    QString text() const override;
    // Literals belong to no model; this does nothing.
    void setModel(const Model &model) override;
    void setId(unsigned int id) override;

    // Shares the other's data.
    virtual Literal &operator=(const Literal &other);
    virtual operator QString() const;

private:
    // A literal under an id taken earlier through takeId(): the graph
    // holds a document's literal texts and makes their nodes on demand.
    Literal(const QString &text, unsigned int id);
    friend class ModelPrivate;
    friend class NodeTable;

    class LiteralPrivate;
    QSharedPointer<LiteralPrivate> d;
};

} // namespace RDF
} // namespace Rivora

#endif

/*
 * Keeps a text and an id in a shared private object; a literal without that object is the null
 * literal, so readers test d first. Copies, clones and assigned literals share the object, and
 * setId() through one of them changes the id they all report.
 */
#include "literal.h"

#include "nodevisitor.h"

namespace Rivora {
namespace RDF {

class Literal::LiteralPrivate
{
public:
    QString text;
    unsigned int id = 0;
};

Literal::Literal() = default;

Literal::Literal(const QString &text)
    : d(QSharedPointer<LiteralPrivate>::create())
{
    d->text = text;
    d->id = takeId();
}

Literal::Literal(const QString &text, unsigned int id)
    : d(QSharedPointer<LiteralPrivate>::create())
{
    d->text = text;
    d->id = id;
}

Literal::Literal(const Literal &other) = default;

Literal::~Literal() = default;

void Literal::accept(NodeVisitor *visitor, NodePtr self)
{
    // A false answer means the visitor did not take the literal, so the general visitNode() gets
    // it. The cast is unchecked: self must hold a Literal.
    if (!visitor->visitLiteral(qSharedPointerCast<Literal>(self)))
        visitor->visitNode(self);
}

bool Literal::operator==(const Node &other) const
{
    const Literal *o = dynamic_cast<const Literal *>(&other);
    if (!o)
        return false;
    if (d && o->d)
        return d->text == o->d->text;
    // Two null literals are equal, but a null one differs from one with an empty text.
    return !d && !o->d;
}

Literal *Literal::clone() const
{
    return new Literal(*this);
}

bool Literal::isNull() const
{
    return !d;
}

bool Literal::isResource() const
{
    return false;
}

bool Literal::isProperty() const
{
    return false;
}

bool Literal::isLiteral() const
{
    return true;
}

bool Literal::isSequence() const
{
    return false;
}

bool Literal::isAnon() const
{
    return false;
}

unsigned int Literal::id() const
{
    return d ? d->id : 0;
}

QString Literal::text() const
{
    return d ? d->text : QString();
}

void Literal::setModel(const Model &) {}

void Literal::setId(unsigned int id)
{
    if (d)
        d->id = id;
}

Literal &Literal::operator=(const Literal &other)
{
    d = other.d;
    return *this;
}

Literal::operator QString() const
{
    return text();
}

} // namespace RDF
} // namespace Rivora

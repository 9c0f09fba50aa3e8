#ifndef RIVORA_ATOM_FEEDDOCUMENT_H
#define RIVORA_ATOM_FEEDDOCUMENT_H

#include "../elementwrapper.h"
#include "../specificdocument.h"
#include "category.h"
#include "entry.h"
#include "generator.h"
#include "link.h"
#include "person.h"

#include <QDomElement>
#include <QList>

namespace Rivora {
namespace Atom {

// An Atom feed: a lazy view over the feed element.
class RIVORA_EXPORT FeedDocument : public SpecificDocument, public ElementWrapper
{
public:
    FeedDocument();
    FeedDocument(const QDomElement &element);

    bool accept(DocumentVisitor *visitor) override;

    // Whether the document wraps an element.
    bool isValid() const override;

    QString debugInfo() const override;

    QList<Person> authors() const;
    QList<Person> contributors() const;
    QList<Category> categories() const;

    // A null generator when the feed has none.
    Generator generator() const;

    // Resolved against the xml:base in effect at the feed element; null
    // when missing or empty.
    QString icon() const;
    QString logo() const;

    QString id() const;
    QString rights() const;
    QString title() const;
    QString subtitle() const;

    // Seconds since the epoch, 0 when missing or unreadable.
    uint updated() const;

    QList<Link> links() const;

    // The entries in document order, each knowing the feed's authors.
    QList<Entry> entries() const;

    // Child elements the feed view does not read, in document order.
    QList<QDomElement> unhandledElements() const;
};

} // namespace Atom
} // namespace Rivora

#endif

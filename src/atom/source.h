#ifndef RIVORA_ATOM_SOURCE_H
#define RIVORA_ATOM_SOURCE_H

#include "../elementwrapper.h"
#include "category.h"
#include "generator.h"
#include "link.h"
#include "person.h"

#include <QList>

namespace Rivora {
namespace Atom {

// The source element of an entry: the metadata of the feed the entry was
// copied from.
class RIVORA_EXPORT Source : public ElementWrapper
{
public:
    Source();
    Source(const QDomElement &element);

    QList<Person> authors() const;
    QList<Person> contributors() const;
    QList<Category> categories() const;
    QList<Link> links() const;

    // A null generator when the source has none.
    Generator generator() const;

    // As written, not resolved.
    QString icon() const;
    QString logo() const;

    QString id() const;
    QString rights() const;
    QString subtitle() const;
    QString title() const;

    // Seconds since the epoch, 0 when missing or unreadable.
    uint updated() const;

    QString debugInfo() const;
};

} // namespace Atom
} // namespace Rivora

#endif

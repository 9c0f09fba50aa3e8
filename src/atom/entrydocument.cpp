/*
 * Wraps the root element of an entry document and builds an Entry view over it on each call; the
 * debug dump goes through that same view.
 */
#include "entrydocument.h"

#include "../documentvisitor.h"

namespace Rivora {
namespace Atom {

EntryDocument::EntryDocument() = default;

EntryDocument::EntryDocument(const QDomElement &element)
    : ElementWrapper(element)
{
}

bool EntryDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomEntryDocument(this);
}

bool EntryDocument::isValid() const
{
    return !isNull();
}

Entry EntryDocument::entry() const
{
    return Entry(element());
}

QString EntryDocument::debugInfo() const
{
    QString info = QStringLiteral("### EntryDocument: ##################\n");
    const Entry root = entry();
    // A document that wraps no element dumps just its two marker lines.
    if (!root.isNull())
        info += root.debugInfo();
    info += QLatin1String("### EntryDocument end ###############\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

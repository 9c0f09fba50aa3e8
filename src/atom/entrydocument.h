#ifndef RIVORA_ATOM_ENTRYDOCUMENT_H
#define RIVORA_ATOM_ENTRYDOCUMENT_H

#include "../elementwrapper.h"
#include "../specificdocument.h"
#include "entry.h"

#include <QDomElement>

namespace Rivora {
namespace Atom {

// A document whose root is a single Atom entry.
class RIVORA_EXPORT EntryDocument : public SpecificDocument, public ElementWrapper
{
public:
    EntryDocument();
    EntryDocument(const QDomElement &element);

    bool accept(DocumentVisitor *visitor) override;

    // Whether the document wraps an element.
    bool isValid() const override;

    QString debugInfo() const override;

    // The root entry; it has no feed authors to fall back on.
    Entry entry() const;
};

} // namespace Atom
} // namespace Rivora

#endif

#ifndef RIVORA_RDF_DOCUMENT_H
#define RIVORA_RDF_DOCUMENT_H

#include "../specificdocument.h"
#include "resourcewrapper.h"

#include <QList>
#include <QString>

namespace Rivora {
namespace RDF {

class Document;
class DublinCore;
class Image;
class Item;
class RivoraInfo;
class TextInput;

typedef QSharedPointer<Document> DocumentPtr;

// An RSS 1.0 (or converted RSS 0.90) document: a view on the channel
// resource that keeps the whole graph alive.
class RIVORA_EXPORT Document : public SpecificDocument, public ResourceWrapper
{
public:
    // An invalid document on the null resource.
    Document();
    Document(ResourcePtr channel);
    // Copies take the markup guesses made so far as their own.
    Document(const Document &other);
    ~Document() override;
    Document &operator=(const Document &other);

    bool operator==(const Document &other) const;

    bool accept(DocumentVisitor *visitor) override;
    // The channel resource is not null.
    bool isValid() const override;

    QString title() const;
    QString description() const;
    QString link() const;
    DublinCore dc() const;
    RivoraInfo riv() const;

    // Items in the order of the channel's rss:items sequence, the ones it
    // does not list first; in URI order otherwise.
    QList<Item> items() const;
    // The item resources in the order items() gives, without an Item for
    // each.
    QList<ResourcePtr> itemResources() const;
    Image image() const;
    TextInput textInput() const;

    // Whether the titles (descriptions) of the first ten items hold markup;
    // guessed once per document object.
    void getItemTitleFormatInfo(bool *containsMarkup) const;
    void getItemDescriptionFormatInfo(bool *containsMarkup) const;

    QString debugInfo() const override;

private:
    class DocumentPrivate;
    QSharedPointer<DocumentPrivate> d;
};

} // namespace RDF
} // namespace Rivora

#endif

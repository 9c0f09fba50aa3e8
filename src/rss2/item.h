#ifndef RIVORA_RSS2_ITEM_H
#define RIVORA_RSS2_ITEM_H

#include "../elementwrapper.h"
#include "../episodeinfo.h"
#include "../mediacontent.h"
#include "../specificitem.h"
#include "category.h"
#include "enclosure.h"
#include "source.h"

#include <QDomElement>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Rivora {

class SpecificItemVisitor;

namespace RSS2 {

class Document;

// An "item" of an RSS 0.9x/2.0 channel. It keeps its document to normalise
// titles and descriptions by the document-wide guess and to resolve
// relative links against the channel link.
class RIVORA_EXPORT Item : public ElementWrapper, public SpecificItem
{
public:
    // A null item belonging to document (which may be null).
    explicit Item(QSharedPointer<Document> document = QSharedPointer<Document>());
    Item(const QDomElement &element, QSharedPointer<Document> document);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    bool accept(SpecificItemVisitor *visitor) override;

    // The raw trimmed text; title() is that text normalised to HTML.
    QString originalTitle() const;
    QString title() const;
    QString originalDescription() const;
    QString description() const;

    // content:encoded, else the children of an XHTML body or div.
    QString content() const;

    // Absolute, or joined to the channel link when relative.
    QString link() const;
    QList<Category> categories() const;
    QString comments() const;
    QString author() const;
    QList<Enclosure> enclosures() const;
    QString guid() const;

    // False only for isPermaLink="false" exactly.
    bool guidIsPermaLink() const;
    uint pubDate() const;
    uint expirationDate() const;
    Source source() const;
    QString rating() const;

    // The item's iTunes and podcast-namespace elements; null when it has
    // none.
    EpisodeInfo episode() const;

    // Its Media RSS objects (media:content, alone or in a media:group), or
    // one object without URL for item-level media titles, descriptions and
    // thumbnails alone.
    QList<MediaContent> media() const;

    // Child elements of the item that no accessor above reads; the iTunes,
    // podcast and Media RSS elements stay among them.
    QList<QDomElement> unhandledElements() const;

    QString debugInfo() const;

    // A link as written, made absolute as link() makes it (enclosure URLs,
    // for one).
    QString completeLink(const QString &text) const;

private:
    // The children in the iTunes, podcast and Media RSS vocabularies.
    const QList<QDomElement> &podcastChildren() const;

    class Private;
    QSharedPointer<Private> d;
};

} // namespace RSS2
} // namespace Rivora

#endif

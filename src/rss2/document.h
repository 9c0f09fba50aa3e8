#ifndef RIVORA_RSS2_DOCUMENT_H
#define RIVORA_RSS2_DOCUMENT_H

#include "../elementwrapper.h"
#include "../podcastinfo.h"
#include "../specificdocument.h"
#include "category.h"
#include "cloud.h"
#include "image.h"
#include "item.h"
#include "textinput.h"

#include <QDomElement>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>

class QDomDocument;

namespace Rivora {

class DocumentVisitor;

namespace RSS2 {

// An RSS 0.91/0.92/2.0 channel. Every accessor reads the DOM when called.
// Copies share one record holding the guess of how item titles and
// descriptions are encoded, so the guess is made once per document.
class RIVORA_EXPORT Document : public SpecificDocument, public ElementWrapper
{
public:
    enum Weekday { Monday = 0, Tuesday = 1, Wednesday = 2, Thursday = 3, Friday = 4, Saturday = 5, Sunday = 6 };

    // A null document: isValid() is false.
    Document();
    Document(const Document &other);
    Document &operator=(const Document &other);
    ~Document() override;

    // Wraps rss/channel of the DOM; a null document when either is missing.
    static Document fromXML(const QDomDocument &document);

    bool accept(DocumentVisitor *visitor) override;
    bool isValid() const override;
    QString debugInfo() const override;

    QString title() const;
    QString link() const;

    // Normalised to HTML.
    QString description() const;
    QString language() const;
    QString copyright() const;
    QString managingEditor() const;
    QString webMaster() const;
    uint pubDate() const;
    uint lastBuildDate() const;
    QList<Category> categories() const;
    QString generator() const;
    QString docs() const;
    Cloud cloud() const;
    int ttl() const;
    Image image() const;
    TextInput textInput() const;
    QSet<int> skipHours() const;
    QSet<Weekday> skipDays() const;

    // The items in document order; they share one copy of this document.
    QList<Item> items() const;

    // The channel's iTunes and podcast-namespace elements; null when it has
    // none. Relative URLs are joined to the channel link as item links are.
    // These elements stay among the unhandled ones.
    PodcastInfo podcast() const;

    // Child elements of the channel that no accessor above reads.
    QList<QDomElement> unhandledElements() const;

    // Whether item titles (descriptions) come in CDATA and carry markup,
    // guessed from the first items on the first call and kept after that.
    // Null pointers are allowed.
    void getItemTitleFormatInfo(bool *isCDATA, bool *containsMarkup) const;
    void getItemDescriptionFormatInfo(bool *isCDATA, bool *containsMarkup) const;

private:
    explicit Document(const QDomElement &element);

    friend class Item;
    // The channel link as items resolve relative links against it; the
    // element is looked up once per document so that items do not each
    // scan the whole channel.
    QString channelLinkForItems() const;

    // A link as written, joined to the channel link when it is relative:
    // how items complete their links.
    QString completeLink(const QString &text) const;

    class Private;
    QSharedPointer<Private> d;
};

} // namespace RSS2
} // namespace Rivora

#endif

#ifndef RIVORA_ATOM_ENTRY_H
#define RIVORA_ATOM_ENTRY_H

#include "../elementwrapper.h"
#include "../mediacontent.h"
#include "../specificitem.h"
#include "category.h"
#include "content.h"
#include "link.h"
#include "person.h"
#include "source.h"

#include <QDomElement>
#include <QList>

namespace Rivora {
namespace Atom {

// An Atom entry, inside a feed or as the root of an entry document.
class RIVORA_EXPORT Entry : public ElementWrapper, public SpecificItem
{
public:
    Entry();
    Entry(const QDomElement &element);
    Entry(const Entry &other);
    Entry &operator=(const Entry &other);
    ~Entry() override;

    // The authors of the containing feed, the last fallback of authors().
    void setFeedAuthors(const QList<Person> &feedAuthors);

    // The entry's own authors, else its source's, else the feed's.
    QList<Person> authors() const;

    QList<Person> contributors() const;
    QList<Category> categories() const;
    QString id() const;
    QList<Link> links() const;
    QString rights() const;
    QString summary() const;
    QString title() const;

    // Seconds since the epoch, 0 when missing or unreadable.
    uint published() const;
    uint updated() const;

    // Null records when the entry has no such child.
    Content content() const;
    Source source() const;

    // The entry's Media RSS objects (media:content, alone or in a
    // media:group, as video sites publish them), or one object without URL
    // for entry-level media titles, descriptions and thumbnails alone.
    // Relative URLs resolve against the xml:base in effect where written.
    QList<MediaContent> media() const;

    // Child elements the entry view does not read, in document order; the
    // Media RSS elements stay among them.
    QList<QDomElement> unhandledElements() const;

    bool accept(SpecificItemVisitor *visitor) override;

    QString debugInfo() const;

private:
    class Private;
    QList<Person> m_feedAuthors;
    // Caches shared by the copies of this entry: media() fills its list on
    // first use, as the neutral item's image reads the media again.
    QSharedPointer<Private> d;
};

} // namespace Atom
} // namespace Rivora

#endif

/*
 * Gives a typed view of an Atom entry over its DOM element, reading values on demand. The first
 * getter that needs a child sorts the entry's child elements into an index, and later getters pick
 * from it by kind and convert what they find to text, dates or records. Copies of an entry share
 * that index and the media list through one Private object, and neither is rebuilt once filled.
 * The feed's authors come from outside, so they must be set before authors() can fall back to
 * them.
 */
#include "entry.h"
#include "atomtools_p.h"

#include "../dump_p.h"
#include "../elementtext_p.h"
#include "../podcastmedia_p.h"

#include "../constants.h"
#include "../specificitemvisitor.h"
#include "../tools.h"

#include <QVarLengthArray>

#include <optional>

namespace Rivora {
namespace Atom {

namespace {

// The Atom children the entry view reads, in the order of childNames.
enum Child {
    AuthorChild,
    ContributorChild,
    CategoryChild,
    IdChild,
    LinkChild,
    RightsChild,
    SourceChild,
    PublishedChild,
    UpdatedChild,
    SummaryChild,
    TitleChild,
    ContentChild,
    ChildCount,
    // Any other child element.
    UnhandledChild = ChildCount
};

// The position is the link to Child: childOf() casts the index of the matching name, so a new name
// needs its enumerator at the same place, before ChildCount.
const QLatin1String childNames[ChildCount] = {QLatin1String("author"), QLatin1String("contributor"),
    QLatin1String("category"), QLatin1String("id"), QLatin1String("link"), QLatin1String("rights"),
    QLatin1String("source"), QLatin1String("published"), QLatin1String("updated"), QLatin1String("summary"),
    QLatin1String("title"), QLatin1String("content")};

Child childOf(const QDomNode &node)
{
    const QString localName = node.localName();
    for (int i = 0; i < ChildCount; ++i) {
        // The names are distinct, so the first match settles it and the namespace is compared only
        // then. A "title" from a media namespace matches at index 10 but comes out as
        // UnhandledChild, so it can't be taken for the entry's own title.
        if (localName == childNames[i])
            return node.namespaceURI() == atom1Namespace() ? Child(i) : UnhandledChild;
    }
    return UnhandledChild;
}

struct IndexedChild {
    Child child;
    QDomElement element;
};

} // namespace

class Entry::Private
{
public:
    // Unset means not read yet; an entry without media stores an empty list, so the search is not
    // repeated.
    std::optional<QList<MediaContent>> media;
    // The child elements with what each is to the view, in document order,
    // found in one pass on first use: the neutral item reads some fifteen
    // of them, and a search by name for each walked the children again.
    std::optional<QVarLengthArray<IndexedChild, 16>> children;

    // The argument counts only on the call that fills the index, so each call must pass the same
    // entry element. A null element gives an empty index, which also counts as filled.
    const QVarLengthArray<IndexedChild, 16> &index(const QDomElement &entry)
    {
        if (!children) {
            children.emplace();
            // Plain sibling steps cost fewer reference-count updates than
            // nextSiblingElement().
            for (QDomNode node = entry.firstChild(); !node.isNull(); node = node.nextSibling()) {
                // Text, comments and other non-element nodes are left out here, so users of the
                // index needn't test for them.
                if (node.isElement())
                    children->append({childOf(node), node.toElement()});
            }
        }
        return *children;
    }

    // When a child is repeated, the earliest in the document wins; a null element means there is
    // none.
    QDomElement first(const QDomElement &entry, Child child)
    {
        for (const IndexedChild &indexed : index(entry)) {
            if (indexed.child == child)
                return indexed.element;
        }
        return QDomElement();
    }

    template<class Record>
    QList<Record> all(const QDomElement &entry, Child child)
    {
        QList<Record> records;
        for (const IndexedChild &indexed : index(entry)) {
            if (indexed.child == child)
                records.append(Record(indexed.element));
        }
        return records;
    }

    // A missing child gives a null string.
    QString text(const QDomElement &entry, Child child)
    {
        const QDomElement element = first(entry, child);
        return element.isNull() ? QString() : elementText(element).trimmed();
    }
};

Entry::Entry()
    : d(QSharedPointer<Private>::create())
{
}

Entry::Entry(const QDomElement &element)
    : ElementWrapper(element)
    , d(QSharedPointer<Private>::create())
{
}

// Copies d as a pointer: an index built through one copy serves the others.
Entry::Entry(const Entry &other) = default;

Entry &Entry::operator=(const Entry &other) = default;

Entry::~Entry() = default;

void Entry::setFeedAuthors(const QList<Person> &feedAuthors)
{
    // Kept outside the shared Private, so setting it on one copy leaves existing copies as they
    // were.
    m_feedAuthors = feedAuthors;
}

QList<Person> Entry::authors() const
{
    // The nearest level that names anyone wins and lists are not merged: the entry's own authors,
    // then its source's, then the feed's.
    QList<Person> list = d->all<Person>(element(), AuthorChild);
    if (list.isEmpty())
        list = source().authors();
    if (list.isEmpty())
        list = m_feedAuthors;
    return list;
}

QList<Person> Entry::contributors() const
{
    return d->all<Person>(element(), ContributorChild);
}

QList<Category> Entry::categories() const
{
    return d->all<Category>(element(), CategoryChild);
}

QString Entry::id() const
{
    return d->text(element(), IdChild);
}

QList<Link> Entry::links() const
{
    return d->all<Link>(element(), LinkChild);
}

QString Entry::rights() const
{
    return readTextConstruct(d->first(element(), RightsChild));
}

QString Entry::summary() const
{
    return readTextConstruct(d->first(element(), SummaryChild));
}

QString Entry::title() const
{
    return readTextConstruct(d->first(element(), TitleChild));
}

uint Entry::published() const
{
    return parseDate(d->text(element(), PublishedChild), ISODate);
}

uint Entry::updated() const
{
    return parseDate(d->text(element(), UpdatedChild), ISODate);
}

Content Entry::content() const
{
    return Content(d->first(element(), ContentChild));
}

Source Entry::source() const
{
    return Source(d->first(element(), SourceChild));
}

QList<MediaContent> Entry::media() const
{
    if (!d->media) {
        // Each URL is resolved at the element handed over with it, not at the entry, so an
        // xml:base further down takes effect.
        d->media = readMediaContents(vocabularyChildren(element()),
            [](const QDomElement &where, const QString &url) { return completeNonEmpty(ElementWrapper(where), url); });
    }
    return *d->media;
}

QList<QDomElement> Entry::unhandledElements() const
{
    QList<QDomElement> elements;
    for (const IndexedChild &indexed : d->index(element())) {
        // Document order is kept, and repeated elements are each listed.
        if (indexed.child == UnhandledChild)
            elements.append(indexed.element);
    }
    return elements;
}

bool Entry::accept(SpecificItemVisitor *visitor)
{
    // The visitor is called without a check, so it must not be null; its answer is passed on.
    return visitor->visitAtomEntry(this);
}

QString Entry::debugInfo() const
{
    QString info = QStringLiteral("### Entry: ###################\n");
    appendNonEmptyDumpLine(info, "title: #", title());
    appendNonEmptyDumpLine(info, "summary: #", summary());
    appendNonEmptyDumpLine(info, "id: #", id());
    const Content entryContent = content();
    if (!entryContent.isNull())
        info += entryContent.debugInfo();
    appendNonEmptyDumpLine(info, "rights: #", rights());
    appendDumpLine(info, "updated: #", dateTimeToString(updated()));
    appendDumpLine(info, "published: #", dateTimeToString(published()));
    for (const Link &link : links())
        info += link.debugInfo();
    for (const Category &category : categories())
        info += category.debugInfo();
    info += QLatin1String("### Authors: ###################\n");
    // These are the authors after the fallbacks, so the dump can show people the entry element
    // itself doesn't name.
    for (const Person &author : authors())
        info += author.debugInfo();
    info += QLatin1String("### Contributors: ###################\n");
    for (const Person &contributor : contributors())
        info += contributor.debugInfo();
    const Source entrySource = source();
    if (!entrySource.isNull())
        info += entrySource.debugInfo();
    info += QLatin1String("### Entry end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

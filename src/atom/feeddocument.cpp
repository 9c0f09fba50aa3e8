/*
 * Reads an Atom feed on demand: construction only stores the element, and each accessor queries it
 * when called. Lists wrap every matching child in a small view class, while text constructs and
 * dates go through shared helpers. entries() also hands the feed's authors down, so that an entry
 * without authors of its own can fall back on them. The table of handled names has to keep step
 * with the accessors, as unhandledElements() reports what the table leaves out.
 */
#include "feeddocument.h"
#include "atomtools_p.h"

#include "../dump_p.h"
#include "../elementnames_p.h"

#include "../constants.h"
#include "../documentvisitor.h"
#include "../tools.h"

namespace Rivora {
namespace Atom {

namespace {

// Names of the children that the accessors below read. A new accessor needs its element added
// here, or unhandledElements() would go on reporting it.
const ElementNameSet &handledFeedNames()
{
    // Built on the first call and shared by later ones; C++ guarantees that the initialization
    // runs once even with several threads.
    static const ElementNameSet names(atom1Namespace(),
        {"author", "contributor", "category", "generator", "icon", "logo", "id", "rights", "title", "subtitle",
            "updated", "link", "entry"});
    return names;
}

} // namespace

FeedDocument::FeedDocument() = default;

FeedDocument::FeedDocument(const QDomElement &element)
    : ElementWrapper(element)
{
}

bool FeedDocument::accept(DocumentVisitor *visitor)
{
    return visitor->visitAtomFeedDocument(this);
}

bool FeedDocument::isValid() const
{
    return !isNull();
}

QList<Person> FeedDocument::authors() const
{
    return wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("author")));
}

QList<Person> FeedDocument::contributors() const
{
    return wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("contributor")));
}

QList<Category> FeedDocument::categories() const
{
    return wrapElements<Category>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("category")));
}

Generator FeedDocument::generator() const
{
    return Generator(firstElementByTagNameNS(atom1Namespace(), QStringLiteral("generator")));
}

QString FeedDocument::icon() const
{
    const QString raw = extractElementTextNS(atom1Namespace(), QStringLiteral("icon"));
    // By the URI rules an empty reference stands for the base itself, so without this check a feed
    // that has no icon could report its base address as one.
    if (raw.isEmpty())
        return QString();
    // The feed's base, not one written on the icon element.
    return completeURI(raw);
}

QString FeedDocument::logo() const
{
    const QString raw = extractElementTextNS(atom1Namespace(), QStringLiteral("logo"));
    // Same guard as in icon(): an empty reference must not turn into the base address.
    if (raw.isEmpty())
        return QString();
    return completeURI(raw);
}

QString FeedDocument::id() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("id"));
}

QString FeedDocument::rights() const
{
    return readTextConstruct(*this, QStringLiteral("rights"));
}

QString FeedDocument::title() const
{
    return readTextConstruct(*this, QStringLiteral("title"));
}

QString FeedDocument::subtitle() const
{
    return readTextConstruct(*this, QStringLiteral("subtitle"));
}

uint FeedDocument::updated() const
{
    return parseDate(extractElementTextNS(atom1Namespace(), QStringLiteral("updated")), ISODate);
}

QList<Link> FeedDocument::links() const
{
    return wrapElements<Link>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("link")));
}

QList<Entry> FeedDocument::entries() const
{
    // Read once before the loop, as authors() searches the feed's children on each call. QList is
    // implicitly shared, so passing it to many entries stays cheap.
    const QList<Person> feedAuthors = authors();
    QList<Entry> list;
    for (const QDomElement &element : elementsByTagNameNS(atom1Namespace(), QStringLiteral("entry"))) {
        Entry entry(element);
        // Has to come before the append: the list stores a copy, which authors set on the local
        // entry afterwards would not reach.
        entry.setFeedAuthors(feedAuthors);
        list.append(entry);
    }
    return list;
}

QList<QDomElement> FeedDocument::unhandledElements() const
{
    return childElementsNotIn(element(), handledFeedNames());
}

QString FeedDocument::debugInfo() const
{
    QString info = QStringLiteral("### FeedDocument: ###################\n");
    // Source::debugInfo() calls this helper too; the entries belong to a feed alone and follow
    // separately.
    appendFeedMetadataDump(info, *this);
    for (const Entry &entry : entries())
        info += entry.debugInfo();
    info += QLatin1String("### FeedDocument end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

#include "entry.h"
#include "atomtools_p.h"

#include "../dump_p.h"
#include "../elementnames_p.h"
#include "../podcastmedia_p.h"

#include "../constants.h"
#include "../specificitemvisitor.h"
#include "../tools.h"

#include <optional>

namespace Rivora {
namespace Atom {

namespace {

const ElementNameSet &handledEntryNames()
{
    static const ElementNameSet names(atom1Namespace(),
        {"author", "contributor", "category", "id", "link", "rights", "source", "published", "updated", "summary",
            "title", "content"});
    return names;
}

} // namespace

class Entry::Private
{
public:
    std::optional<QList<MediaContent>> media;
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

Entry::Entry(const Entry &other) = default;

Entry &Entry::operator=(const Entry &other) = default;

Entry::~Entry() = default;

void Entry::setFeedAuthors(const QList<Person> &feedAuthors)
{
    m_feedAuthors = feedAuthors;
}

QList<Person> Entry::authors() const
{
    QList<Person> list = wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("author")));
    if (list.isEmpty())
        list = source().authors();
    if (list.isEmpty())
        list = m_feedAuthors;
    return list;
}

QList<Person> Entry::contributors() const
{
    return wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("contributor")));
}

QList<Category> Entry::categories() const
{
    return wrapElements<Category>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("category")));
}

QString Entry::id() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("id"));
}

QList<Link> Entry::links() const
{
    return wrapElements<Link>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("link")));
}

QString Entry::rights() const
{
    return readTextConstruct(*this, QStringLiteral("rights"));
}

QString Entry::summary() const
{
    return readTextConstruct(*this, QStringLiteral("summary"));
}

QString Entry::title() const
{
    return readTextConstruct(*this, QStringLiteral("title"));
}

uint Entry::published() const
{
    return parseDate(extractElementTextNS(atom1Namespace(), QStringLiteral("published")), ISODate);
}

uint Entry::updated() const
{
    return parseDate(extractElementTextNS(atom1Namespace(), QStringLiteral("updated")), ISODate);
}

Content Entry::content() const
{
    return Content(firstElementByTagNameNS(atom1Namespace(), QStringLiteral("content")));
}

Source Entry::source() const
{
    return Source(firstElementByTagNameNS(atom1Namespace(), QStringLiteral("source")));
}

QList<MediaContent> Entry::media() const
{
    if (!d->media) {
        d->media = readMediaContents(vocabularyChildren(element()),
            [](const QDomElement &where, const QString &url) { return completeNonEmpty(ElementWrapper(where), url); });
    }
    return *d->media;
}

QList<QDomElement> Entry::unhandledElements() const
{
    return childElementsNotIn(element(), handledEntryNames());
}

bool Entry::accept(SpecificItemVisitor *visitor)
{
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

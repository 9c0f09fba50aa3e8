/*
 * Gives the source element of an entry much the same metadata accessors as a FeedDocument, each
 * querying the wrapped element when called. Child elements come back as lists of view objects, and
 * text constructs and dates go through the helpers the feed uses. The two differ in icon and logo,
 * which are not resolved here.
 */
#include "source.h"
#include "atomtools_p.h"

#include "../dump_p.h"

#include "../constants.h"
#include "../tools.h"

namespace Rivora {
namespace Atom {

Source::Source() = default;

Source::Source(const QDomElement &element)
    : ElementWrapper(element)
{
}

QList<Person> Source::authors() const
{
    // Entry::authors() falls back on the source's authors when the entry has none of its own,
    // before it turns to the feed's.
    return wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("author")));
}

QList<Person> Source::contributors() const
{
    return wrapElements<Person>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("contributor")));
}

QList<Category> Source::categories() const
{
    return wrapElements<Category>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("category")));
}

QList<Link> Source::links() const
{
    return wrapElements<Link>(elementsByTagNameNS(atom1Namespace(), QStringLiteral("link")));
}

Generator Source::generator() const
{
    return Generator(firstElementByTagNameNS(atom1Namespace(), QStringLiteral("generator")));
}

QString Source::icon() const
{
    // FeedDocument::icon() resolves its value, this one does not; a caller that needs an absolute
    // address has to complete a relative one itself.
    return extractElementTextNS(atom1Namespace(), QStringLiteral("icon"));
}

QString Source::logo() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("logo"));
}

QString Source::id() const
{
    return extractElementTextNS(atom1Namespace(), QStringLiteral("id"));
}

QString Source::rights() const
{
    return readTextConstruct(*this, QStringLiteral("rights"));
}

QString Source::subtitle() const
{
    return readTextConstruct(*this, QStringLiteral("subtitle"));
}

QString Source::title() const
{
    return readTextConstruct(*this, QStringLiteral("title"));
}

uint Source::updated() const
{
    // Since 0 means no readable date, callers should test for it before showing the value as a
    // time.
    return parseDate(extractElementTextNS(atom1Namespace(), QStringLiteral("updated")), ISODate);
}

QString Source::debugInfo() const
{
    QString info = QStringLiteral("### Source: ###################\n");
    appendFeedMetadataDump(info, *this);
    info += QLatin1String("### Source end ################\n");
    return info;
}

} // namespace Atom
} // namespace Rivora

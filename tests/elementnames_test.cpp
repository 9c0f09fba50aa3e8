/*
 * Checks a set of element names keyed by namespace and local name, and the helper that uses such a
 * set to pick out the child elements a caller doesn't handle itself. Names are inserted in groups,
 * one namespace per group, and must not match across groups.
 */
#include "constants.h"
#include "elementnames_p.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using TestSupport::rootOf;

namespace {

// Writes each element as namespace|name, which keeps elements apart that share a local name, such
// as |title and the Dublin Core one.
QStringList namesOf(const QList<QDomElement> &elements)
{
    QStringList names;
    for (const QDomElement &element : elements)
        names.append(element.namespaceURI() + QLatin1Char('|') + element.localName());
    return names;
}

} // namespace

TEST(ElementNameSet, MatchesNamespaceAndLocalNameTogether)
{
    ElementNameSet names(QString(), {"title", "date"});
    names.insert(dublinCoreNamespace(), {"date"});
    EXPECT_TRUE(names.contains(QString(), QStringLiteral("title")));
    // A null namespace URI is the empty one.
    EXPECT_TRUE(names.contains(QStringLiteral(""), QStringLiteral("title")));
    EXPECT_TRUE(names.contains(dublinCoreNamespace(), QStringLiteral("date")));
    EXPECT_TRUE(names.contains(QString(), QStringLiteral("date")));
    EXPECT_FALSE(names.contains(dublinCoreNamespace(), QStringLiteral("title")));
    EXPECT_FALSE(names.contains(QString(), QStringLiteral("Title")));
    EXPECT_FALSE(names.contains(QString(), QString()));
    EXPECT_FALSE(ElementNameSet().contains(QString(), QStringLiteral("title")));
}

TEST(ElementNameSet, ChildElementsNotInSkipHandledNamesAndOtherNodes)
{
    const QDomElement channel = rootOf("<channel xmlns:dc='http://purl.org/dc/elements/1.1/'>text<title/>"
                                       "<!-- c --><?title x?><dc:title/><date/><dc:date/><other><title/></other>"
                                       "<title/><![CDATA[x]]></channel>");
    ElementNameSet names(QString(), {"title", "date"});
    // The set holds date only without a namespace, so dc:date is left over, as is dc:title. The
    // title inside other isn't reported because only direct children are looked at, and the result
    // keeps document order.
    EXPECT_EQ(namesOf(childElementsNotIn(channel, names)),
        QStringList({dublinCoreNamespace() + QStringLiteral("|title"), dublinCoreNamespace() + QStringLiteral("|date"),
            QStringLiteral("|other")}));
    EXPECT_TRUE(childElementsNotIn(QDomElement(), names).isEmpty());
}

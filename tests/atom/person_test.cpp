/*
 * Checks the view of an Atom person: name, address and email read from child elements, and the
 * dump built from them. A helper places the children in an author element below a base address,
 * which lets the tests tell a completed address from a missing one.
 */
#include "atom/person.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// Takes the child elements as raw XML; the view is built on the author element around them.
Atom::Person personOf(const QByteArray &children)
{
    const QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/people/'>"
                           "<author>"
        + children + "</author></feed>";
    return Atom::Person(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomPerson, ReadsTrimmedChildrenAndCompletesUri)
{
    // The foreign name has the same local name but another namespace, so it must not affect the
    // result.
    const Atom::Person person = personOf("<name> Jane Doe </name><uri>jane/</uri><email>jane@example.org</email>"
                                         "<x:name xmlns:x='urn:x'>foreign</x:name>");
    EXPECT_EQ(person.name(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(person.uri(), QStringLiteral("http://example.org/people/jane/"));
    EXPECT_EQ(person.email(), QStringLiteral("jane@example.org"));
    EXPECT_EQ(person.debugInfo(),
        QStringLiteral("### Person: ###################\n"
                       "name: #Jane Doe#\n"
                       "email: #jane@example.org#\n"
                       "uri: #http://example.org/people/jane/#\n"
                       "### Person end ################\n"));
}

TEST(AtomPerson, MissingUriStaysEmptyUnderABase)
{
    const Atom::Person person = personOf("<name>Jane</name>");
    // A missing address stays null; completing it would wrongly present the base as the person's
    // own page.
    EXPECT_TRUE(person.uri().isNull());
    EXPECT_TRUE(person.email().isNull());
    // All three lines are written, empty or not.
    EXPECT_EQ(person.debugInfo(),
        QStringLiteral("### Person: ###################\n"
                       "name: #Jane#\n"
                       "email: ##\n"
                       "uri: ##\n"
                       "### Person end ################\n"));
}

TEST(AtomPerson, NullPersonReadsNull)
{
    // With no element behind it, each getter has to give a null string.
    const Atom::Person person;
    EXPECT_TRUE(person.isNull());
    EXPECT_TRUE(person.name().isNull());
    EXPECT_TRUE(person.uri().isNull());
    EXPECT_TRUE(person.email().isNull());
}

} // namespace

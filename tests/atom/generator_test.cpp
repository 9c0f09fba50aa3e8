/*
 * Checks the view of a feed's generator element: name, address, version and dump. A helper wraps
 * one element in a feed with a base address, so the tests cover both the completion of relative
 * addresses and the values that must stay empty.
 */
#include "atom/generator.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The element must be the first in the string, since the view is built on the feed's first child
// element.
Atom::Generator generatorOf(const QByteArray &element)
{
    const QByteArray xml =
        "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/'>" + element + "</feed>";
    return Atom::Generator(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomGenerator, NameKeepsBlanksAndUriIsCompleted)
{
    const Atom::Generator generator =
        generatorOf("<generator uri='tool/' version='1.2'>  My <b>Tool</b> 2 </generator>");
    // Text inside nested markup counts towards the name, and blanks at both ends survive.
    EXPECT_EQ(generator.name(), QStringLiteral("  My Tool 2 "));
    EXPECT_EQ(generator.uri(), QStringLiteral("http://example.org/tool/"));
    EXPECT_EQ(generator.version(), QStringLiteral("1.2"));
    EXPECT_EQ(generator.debugInfo(),
        QStringLiteral("### Generator: ###################\n"
                       "name: #  My Tool 2 #\n"
                       "uri: #http://example.org/tool/#\n"
                       "version: #1.2#\n"
                       "### Generator end ################\n"));
}

TEST(AtomGenerator, EmptyValuesLeftOut)
{
    const Atom::Generator generator = generatorOf("<generator uri=''/>");
    // An address written as empty stays empty and does not turn into the base.
    EXPECT_STR(generator.uri(), QStringLiteral(""));
    EXPECT_TRUE(generator.version().isNull());
    EXPECT_EQ(generator.debugInfo(),
        QStringLiteral("### Generator: ###################\n"
                       "### Generator end ################\n"));
    EXPECT_TRUE(Atom::Generator().isNull());
    EXPECT_TRUE(Atom::Generator().name().isEmpty());
}

} // namespace

/*
 * Checks that a category's term, scheme and label are read as written, and which of them its debug
 * dump shows when they are empty or missing.
 */
#include "atom/category.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

// The attributes are pasted into the tag as they are, quotes included. The feed has a base,
// against which a completed scheme would come out absolute.
Atom::Category categoryOf(const QByteArray &attributes)
{
    const QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xml:base='http://example.org/'><category "
        + attributes + "/></feed>";
    return Atom::Category(DocumentSource(xml, QString()).asDomDocument().documentElement().firstChildElement());
}

TEST(AtomCategory, SchemeIsNotCompleted)
{
    const Atom::Category category = categoryOf("term='tech' scheme='tags/' label='Technology'");
    EXPECT_EQ(category.term(), QStringLiteral("tech"));
    EXPECT_EQ(category.scheme(), QStringLiteral("tags/"));
    EXPECT_EQ(category.label(), QStringLiteral("Technology"));
    EXPECT_EQ(category.debugInfo(),
        QStringLiteral("### Category: ###################\n"
                       "term: #tech#\n"
                       "scheme: #tags/#\n"
                       "label: #Technology#\n"
                       "### Category end ################\n"));
}

TEST(AtomCategory, TermLineAlwaysWritten)
{
    // The scheme is present but empty and the label is missing: the accessors tell them apart,
    // while the dump leaves out both lines. The missing term still gets its line.
    const Atom::Category category = categoryOf("scheme=''");
    EXPECT_TRUE(category.term().isNull());
    EXPECT_STR(category.scheme(), QStringLiteral(""));
    EXPECT_TRUE(category.label().isNull());
    EXPECT_EQ(category.debugInfo(),
        QStringLiteral("### Category: ###################\n"
                       "term: ##\n"
                       "### Category end ################\n"));
    EXPECT_TRUE(Atom::Category().term().isNull());
}

} // namespace

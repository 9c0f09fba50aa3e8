/*
 * Checks how a channel's update schedule is read: the period names, the frequency number, the base
 * time and the text dump. The period conversions are called directly. The other tests send a small
 * RDF document through the parser and ask the resulting Document for its schedule object.
 */
#include "documentsource.h"
#include "rdf/document.h"
#include "rdf/parser.h"
#include "rdf/rivorainfo.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Rivora;
using namespace Rivora::RDF;

namespace {

// Puts the given elements inside the channel of a minimal RSS 1.0 document, parses it and returns
// the channel's schedule. The text is inserted as it is, so it must be well-formed XML and may use
// the sy prefix declared on the root.
RivoraInfo channelInfo(const QByteArray &channelBody)
{
    const QByteArray xml =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\""
        " xmlns=\"http://purl.org/rss/1.0/\" xmlns:sy=\"http://purl.org/rss/1.0/modules/syndication/\">"
        "<channel rdf:about=\"http://example.org/c\">"
        + channelBody + "</channel></rdf:RDF>";
    const DocumentSource source(xml, QString());
    return Parser().parse(source).dynamicCast<Document>()->riv();
}

TEST(RivoraInfoPeriod, FromAndToText)
{
    // Matching is exact: a capital letter or a leading space already makes the text unknown, and
    // unknown text falls back to Daily.
    const struct {
        const char *text;
        RivoraInfo::Period period;
    } cases[] = {
        {"hourly", RivoraInfo::Hourly},
        {"daily", RivoraInfo::Daily},
        {"weekly", RivoraInfo::Weekly},
        {"monthly", RivoraInfo::Monthly},
        {"yearly", RivoraInfo::Yearly},
        {"Hourly", RivoraInfo::Daily},
        {" hourly", RivoraInfo::Daily},
        {"", RivoraInfo::Daily},
        {"fortnightly", RivoraInfo::Daily},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RivoraInfo::stringToPeriod(QString::fromLatin1(c.text)), c.period);
    }
    EXPECT_EQ(RivoraInfo::stringToPeriod(QString()), RivoraInfo::Daily);
    EXPECT_STR(RivoraInfo::periodToString(RivoraInfo::Hourly), QStringLiteral("hourly"));
    EXPECT_STR(RivoraInfo::periodToString(RivoraInfo::Daily), QStringLiteral("daily"));
    EXPECT_STR(RivoraInfo::periodToString(RivoraInfo::Yearly), QStringLiteral("yearly"));
    // The fallback does not work in this direction: a value that names no period gives an empty
    // text, not "daily".
    EXPECT_STR(RivoraInfo::periodToString(static_cast<RivoraInfo::Period>(7)), QString());
}

TEST(RivoraInfoFrequency, TextToNumber)
{
    // An explicit 0 is kept, spaces around a number are ignored, and text that is no number counts
    // like a missing element, giving 1.
    const struct {
        QByteArray element;
        int frequency;
    } cases[] = {
        {"<sy:updateFrequency>2</sy:updateFrequency>", 2},
        {"<sy:updateFrequency>0</sy:updateFrequency>", 0},
        {"<sy:updateFrequency>often</sy:updateFrequency>", 1},
        {"<sy:updateFrequency> 3 </sy:updateFrequency>", 3},
        {"", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element.constData());
        EXPECT_EQ(channelInfo(c.element).updateFrequency(), c.frequency);
    }
}

TEST(RivoraInfoDump, Lines)
{
    EXPECT_STR(channelInfo("").debugInfo(), QStringLiteral("riv:updateFrequency: #1#\n"));
    const RivoraInfo full = channelInfo("<sy:updatePeriod>weekly</sy:updatePeriod>"
                                        "<sy:updateFrequency>4</sy:updateFrequency>"
                                        "<sy:updateBase>1970-01-02T00:00:00Z</sy:updateBase>");
    EXPECT_EQ(full.updatePeriod(), RivoraInfo::Weekly);
    // Seconds since the epoch: 2 January 1970 at midnight UTC is one day, 24 * 3600 = 86400.
    EXPECT_EQ(full.updateBase(), 86400u);
    EXPECT_STR(full.debugInfo(),
        QStringLiteral("riv:updatePeriod: #weekly#\n"
                       "riv:updateFrequency: #4#\n"
                       "riv:updateBase: #Fri Jan 2 00:00:00 1970#\n"));
    // Daily is left out of the dump even when the document states it, whereas the frequency is
    // printed also at its default of 1.
    EXPECT_STR(channelInfo("<sy:updatePeriod>daily</sy:updatePeriod>").debugInfo(),
        QStringLiteral("riv:updateFrequency: #1#\n"));
}

} // namespace

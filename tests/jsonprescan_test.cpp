#include "jsonprescan_p.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Rivora;

namespace {

TEST(JsonPrescan, DropsContainersThatALaterMemberReplaces)
{
    const struct {
        const char *json;
        const char *kept;
    } cases[] = {
        {R"({"a":[1],"a":2})", R"({"a":2})"},
        {R"({ "a" : {"b":1} , "a":"x"})", R"({  "a":"x"})"},
        {R"({"a":[1],"b":{},"a":[2],"a":3})", R"({"b":{},"a":3})"},
        {R"({"a":{"c":[1],"c":2},"a":1})", R"({"a":1})"},
        {R"([{"a":[1],"a":2},{"a":[3]}])", R"([{"a":2},{"a":[3]}])"},
        {R"({"\u0061":[1],"a":2})", R"({"a":2})"},
        {R"({"a\"":[1],"a":2,"a\"":3})", R"({"a":2,"a\"":3})"},
        {"\xEF\xBB\xBF{\"a\":[1],\"a\":2}", "\xEF\xBB\xBF{\"a\":2}"},
        // Escapes around the place where a long string is searched on.
        {R"({"a":["0123456789abcde\\","a"],"a\\\"":[1],"a\\\"":2})", R"({"a":["0123456789abcde\\","a"],"a\\\"":2})"},
        {R"({"s":"0123456789abcdef\"x\\","a":[1],"a":2})", R"({"s":"0123456789abcdef\"x\\","a":2})"},
        // Nothing replaced, or only scalars: the bytes come back as they are.
        {R"({"a":1,"a":[2]})", R"({"a":1,"a":[2]})"},
        {R"({"a":[1],"b":[2]})", R"({"a":[1],"b":[2]})"},
        {R"({"s":"{\"a\":[1],\"a\":2}"})", R"({"s":"{\"a\":[1],\"a\":2}"})"},
        {R"([["a",[1]],"a",2])", R"([["a",[1]],"a",2])"},
        // Not JSON: the pass stops, Qt refuses the rest.
        {R"({"a":[1],"a":2,"b":")", R"({"a":2,"b":")"},
        {R"(}{"a":[1],"a":2})", R"(}{"a":[1],"a":2})"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(withoutReplacedContainers(QByteArray(c.json)), QByteArray(c.kept));
    }
}

TEST(JsonPrescan, TheLastOfEqualNamesWins)
{
    // Qt alone gives some names their first value here (k3 its first array,
    // k10 to k14 theirs) and leaks the others; LeakSanitizer watches this too.
    QByteArray json = "{";
    for (int i = 0; i < 40; ++i)
        json += "\"k" + QByteArray::number(i % 20) + "\":[" + QByteArray::number(i) + "],";
    json += "\"k3\":{\"last\":true}}";
    QJsonObject expected;
    for (int i = 20; i < 40; ++i)
        expected.insert(QStringLiteral("k%1").arg(i % 20), QJsonArray{i});
    expected.insert(QStringLiteral("k3"), QJsonObject{{QStringLiteral("last"), true}});
    EXPECT_EQ(DocumentSource(json, QString()).asJsonDocument().object(), expected);
}

TEST(JsonPrescan, DeepAndLongInputsFinish)
{
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_EQ(withoutReplacedContainers(deep), deep);
    QByteArray wide = "{";
    for (int i = 0; i < 100000; ++i)
        wide += "\"a\":[],";
    wide += "\"a\":0}";
    EXPECT_EQ(withoutReplacedContainers(wide), QByteArray("{\"a\":0}"));
}

} // namespace

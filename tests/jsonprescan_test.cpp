#include "jsonprescan_p.h"

#include "documentsource.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>
#include <string>

using namespace Rivora;
using namespace std::string_literals;

namespace {

// The pass's answer: the kept bytes, or "refused".
QByteArray kept(const QByteArray &json)
{
    QByteArray result;
    return withoutReplacedMembers(json, &result) ? result : QByteArray("refused");
}

TEST(JsonPrescan, DropsEveryMemberALaterOneReplaces)
{
    const struct {
        std::string json; // with NUL bytes where the literal has them
        std::string kept;
    } cases[] = {
        {R"({"a":[1],"a":2})", R"({"a":2})"},
        {R"({"a":1,"a":[2]})", R"({"a":[2]})"},
        {R"({ "a" : {"b":1} , "a":"x"})", R"({  "a":"x"})"},
        {R"({"a":[1],"b":{},"a":[2],"a":3})", R"({"b":{},"a":3})"},
        {R"({"a":{"c":[1],"c":2},"a":1})", R"({"a":1})"},
        {R"({"a":{"c":[1],"c":2},"b":1})", R"({"a":{"c":2},"b":1})"},
        {R"([{"a":[1],"a":2},{"a":[3]}])", R"([{"a":2},{"a":[3]}])"},
        {R"({"\u0061":[1],"a":2})", R"({"a":2})"},
        // Qt reads a backslash before any other character as that character.
        {R"({"\a":1,"a":2})", R"({"a":2})"},
        {R"({"\u00e9":1,"é":2})", R"({"é":2})"},
        {R"({"\ud83d\ude00":1,"😀":2})", R"({"😀":2})"},
        // Qt takes a lone surrogate for U+FFFD beside a name without escapes,
        // and names without escapes as ending at a NUL byte (when as long).
        {R"({"\ud800":1,"\udc00":2,"\ufffd":3,"�":4})", R"({"�":4})"},
        {"{\"a\0b\":[1],\"a\0c\":2,\"a\\u0000d\":3}"s, "{\"a\\u0000d\":3}"},
        {"{\"a\0b\":[1],\"a\0bc\":2,\"a\":3}"s, "{\"a\0b\":[1],\"a\0bc\":2,\"a\":3}"s},
        {R"({"a\"":[1],"a":2,"a\"":3})", R"({"a":2,"a\"":3})"},
        {R"({"":1,"":2})", R"({"":2})"},
        {"\xEF\xBB\xBF{\"a\":[1],\"a\":2}", "\xEF\xBB\xBF{\"a\":2}"},
        // Escapes around the place where a long string is searched on.
        {R"({"a":["0123456789abcde\\","a"],"a\\\"":[1],"a\\\"":2})", R"({"a":["0123456789abcde\\","a"],"a\\\"":2})"},
        {R"({"s":"0123456789abcdef\"x\\","a":[1],"a":2})", R"({"s":"0123456789abcdef\"x\\","a":2})"},
        // Nothing replaced: the bytes come back as they are.
        {R"({"a":[1],"b":[2]})", R"({"a":[1],"b":[2]})"},
        {R"({"s":"{\"a\":[1],\"a\":2}"})", R"({"s":"{\"a\":[1],\"a\":2}"})"},
        {R"([["a",[1]],"a",2])", R"([["a",[1]],"a",2])"},
        // What Qt reads beyond the grammar.
        {"[1.,.5,-.5,1.e3,\"\t\x01\",\"\\x\",\"\\\xC3x\",9223372036854775808]",
            "[1.,.5,-.5,1.e3,\"\t\x01\",\"\\x\",\"\\\xC3x\",9223372036854775808]"},
        {" \t\r\n[] \n", " \t\r\n[] \n"},
        // What Qt refuses.
        {R"({"a":[1],"a":2,"b":")", "refused"},
        {R"(}{"a":[1],"a":2})", "refused"},
        {"", "refused"},
        {" ", "refused"},
        {"1", "refused"},
        {R"("a")", "refused"},
        {"[]x", "refused"},
        {"[] \xEF\xBB\xBF", "refused"},
        {" \xEF\xBB\xBF[]", "refused"},
        {"[1,]", "refused"},
        {R"({"a":1,})", "refused"},
        {"[,1]", "refused"},
        {"[01]", "refused"},
        {"[-]", "refused"},
        {"[.]", "refused"},
        {"[1e]", "refused"},
        {"[+1]", "refused"},
        {"[1e999]", "refused"},
        {"[1e-999]", "refused"},
        {"[\f]", "refused"},
        {"[tru]", "refused"},
        {"[nulll]", "refused"},
        {R"(["\u12"])", "refused"},
        {"[\"\xFF\"]", "refused"},
        {"[\"\xC0\x80\"]", "refused"},
        {"[\"\xED\xA0\x80\"]", "refused"},
        {"[\"\xF4\x90\x80\x80\"]", "refused"},
        {"[\"\xC3\"]", "refused"},
        {R"({"a" 1})", "refused"},
        {R"({1:2})", "refused"},
        {R"(["a":1])", "refused"},
        {R"({"a":1 "b":2})", "refused"},
        {"[1]]", "refused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const QByteArray json = QByteArray::fromStdString(c.json);
        const QByteArray bytes = kept(json);
        EXPECT_EQ(bytes, QByteArray::fromStdString(c.kept));
        // Qt agrees on what it refuses.
        if (bytes == "refused")
            EXPECT_TRUE(QJsonDocument::fromJson(json).isNull());
        else
            EXPECT_FALSE(QJsonDocument::fromJson(bytes).isNull());
    }
    const QByteArray withNul("[\"a\0b\"]", 7);
    EXPECT_EQ(kept(withNul), withNul);
    EXPECT_EQ(kept(QByteArray("[]\0", 3)), QByteArray("refused"));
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

    // A fuzzing find: Qt alone leaks here and gives "" its first value.
    const QByteArray found = R"({"":"","":"","":"","":"","":"","":"","":"","":"","":"","l":[],"":"","":3,)"
                             R"("":"","":3,"":[{}],"t":"","a":3})";
    const QJsonObject object = DocumentSource(found, QString()).asJsonDocument().object();
    EXPECT_EQ(object.value(QLatin1String("")), QJsonValue(QJsonArray{QJsonObject()}));
    EXPECT_EQ(object.size(), 4);
}

TEST(JsonPrescan, DeepAndLongInputsFinish)
{
    const QByteArray deepest = QByteArray(1024, '[') + QByteArray(1024, ']');
    EXPECT_EQ(kept(deepest), deepest);
    EXPECT_EQ(kept('[' + deepest + ']'), QByteArray("refused"));
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_EQ(kept(deep), QByteArray("refused"));
    QByteArray wide = "{";
    for (int i = 0; i < 100000; ++i)
        wide += "\"a\":[],\"k" + QByteArray::number(i) + "\":1,";
    wide += "\"a\":0}";
    const QJsonObject object = readJson(wide).object();
    EXPECT_EQ(object.size(), 100001);
    EXPECT_EQ(object.value(QLatin1String("a")), QJsonValue(0));
}

// What makes names equal: the same length in UTF-8 and the same text up to
// the first NUL, lone surrogates read as U+FFFD.
QString sameNameKey(QString name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
        else if (name.at(i).isSurrogate())
            name[i] = QChar::ReplacementCharacter;
    }
    const int nul = name.indexOf(QChar());
    return QString::number(name.toUtf8().size()) + ':' + (nul < 0 ? name : name.left(nul));
}

// A plain reader to check the pass against: recursive, with the extent of
// each scalar taken loosely and Qt itself judging it alone in an array
// (where it has no names to mishandle), and the last of equal names kept by
// QJsonObject::insert. Also tells whether any object had equal names.
class Reference
{
public:
    explicit Reference(const QByteArray &json)
        : s(json)
    {
    }

    std::optional<QJsonDocument> read()
    {
        if (s.startsWith("\xEF\xBB\xBF"))
            i = 3;
        space();
        if (i >= s.size() || (s[i] != '{' && s[i] != '['))
            return std::nullopt;
        std::optional<QJsonValue> top = value(0);
        space();
        if (!top || i != s.size())
            return std::nullopt;
        return top->isObject() ? QJsonDocument(top->toObject()) : QJsonDocument(top->toArray());
    }

    bool equalNames = false;

private:
    void space()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    }

    std::optional<QJsonValue> scalar(const QByteArray &token)
    {
        const QJsonDocument alone = QJsonDocument::fromJson('[' + token + ']');
        if (alone.isNull() || alone.array().size() != 1)
            return std::nullopt;
        return alone.array().at(0);
    }

    std::optional<QJsonValue> string()
    {
        const int start = i++;
        while (i < s.size() && s[i] != '"')
            i += s[i] == '\\' ? 2 : 1;
        if (i >= s.size())
            return std::nullopt;
        ++i;
        return scalar(s.mid(start, i - start));
    }

    std::optional<QJsonValue> value(int depth)
    {
        space();
        if (i >= s.size())
            return std::nullopt;
        if (s[i] == '"')
            return string();
        if (s[i] == '[' || s[i] == '{') {
            if (depth == 1024)
                return std::nullopt;
            return s[i] == '[' ? array(depth + 1) : object(depth + 1);
        }
        const int start = i;
        while (i < s.size() && std::strchr("-+.0123456789eEtruefalsn", s[i]))
            ++i;
        return scalar(s.mid(start, i - start));
    }

    std::optional<QJsonValue> array(int depth)
    {
        QJsonArray array;
        ++i;
        space();
        if (i < s.size() && s[i] == ']') {
            ++i;
            return array;
        }
        for (;;) {
            std::optional<QJsonValue> v = value(depth);
            if (!v)
                return std::nullopt;
            array.append(*v);
            space();
            if (i >= s.size())
                return std::nullopt;
            if (s[i++] == ']')
                return array;
            if (s[i - 1] != ',')
                return std::nullopt;
        }
    }

    std::optional<QJsonValue> object(int depth)
    {
        QJsonObject object;
        QHash<QString, QString> names; // sameNameKey() -> name
        ++i;
        space();
        if (i < s.size() && s[i] == '}') {
            ++i;
            return object;
        }
        for (;;) {
            space();
            if (i >= s.size() || s[i] != '"')
                return std::nullopt;
            const std::optional<QJsonValue> name = string();
            space();
            if (!name || i >= s.size() || s[i++] != ':')
                return std::nullopt;
            std::optional<QJsonValue> v = value(depth);
            if (!v)
                return std::nullopt;
            // The last of equal names stays, with its own spelling.
            const QString key = sameNameKey(name->toString());
            if (names.contains(key)) {
                equalNames = true;
                object.remove(names.value(key));
            }
            names.insert(key, name->toString());
            object.insert(name->toString(), *v);
            space();
            if (i >= s.size())
                return std::nullopt;
            if (s[i++] == '}')
                return object;
            if (s[i - 1] != ',')
                return std::nullopt;
        }
    }

    const QByteArray s;
    int i = 0;
};

// Random documents with few names in many spellings, some bytes then
// changed, inserted or dropped; the seed is fixed, so every run reads the
// same inputs.
class Generator
{
public:
    QByteArray document()
    {
        QByteArray json = pick(2) ? object(0) : array(0);
        for (int k = int(pick(4)) - 1; k > 0; --k) {
            const int at = int(pick(uint(json.size())));
            // The closing NUL is one of the bytes put in, too.
            static const char bytes[] = "{}[],:\"\\ 0-.eua\xC3\xA9\xFF";
            const char c = bytes[pick(sizeof bytes)];
            switch (pick(3)) {
            case 0:
                json[at] = c;
                break;
            case 1:
                json.insert(at, c);
                break;
            default:
                json.remove(at, 1);
            }
        }
        return json;
    }

private:
    uint pick(uint n) { return std::uniform_int_distribution<uint>(0, n - 1)(random); }

    QByteArray value(int depth)
    {
        static const char *const scalars[] = {"1", "-0", "1.5e3", "1.", ".5", "12345678901234567890", "true", "false",
            "null", "\"\"", "\"x\"", "\"a\\\"b\"", "\"\\u00e9\"", "\"\t\""};
        if (depth < 4 && pick(3) == 0)
            return pick(2) ? object(depth + 1) : array(depth + 1);
        return scalars[pick(sizeof scalars / sizeof *scalars)];
    }

    QByteArray array(int depth)
    {
        QByteArray json = "[";
        for (int k = int(pick(4)); k > 0; --k)
            json += value(depth) + (k > 1 ? "," : "");
        return json + "]";
    }

    QByteArray object(int depth)
    {
        static const std::string names[] = {"a", "\\u0061", "\\a", "b", "", "\\u00e9", "é", "\\ud800", "\\udc00",
            "\\ufffd", "\xEF\xBF\xBD", "\\ud83d\\ude00", "😀", "\\\"", "\\u0022", "a\0b"s, "a\0c"s, "a\\u0000b"};
        QByteArray json = "{";
        // Small objects and, now and then, one past the linear search.
        for (int k = int(pick(8) == 0 ? 40 : pick(6)); k > 0; --k) {
            json += " \"" + QByteArray::fromStdString(names[pick(sizeof names / sizeof *names)])
                + "\" : " + value(depth) + (k > 1 ? "," : "");
        }
        return json + "}";
    }

    std::mt19937 random{25};
};

// The document as text with the names of each object in one order: Qt's
// parser orders names in UTF-8 as unescaped and lone surrogates in another
// way than QJsonObject::insert does.
std::string canonical(const QJsonDocument &document)
{
    return QJsonDocument::fromVariant(document.toVariant()).toJson(QJsonDocument::Compact).toStdString();
}

TEST(JsonPrescan, AgreesWithAPlainReaderOnGeneratedInputs)
{
    Generator generator;
    int accepted = 0, replaced = 0;
    for (int n = 0; n < 20000; ++n) {
        const QByteArray json = generator.document();
        SCOPED_TRACE(json.toStdString());
        Reference reference(json);
        const std::optional<QJsonDocument> expected = reference.read();
        QByteArray bytes;
        const bool ok = withoutReplacedMembers(json, &bytes);
        ASSERT_EQ(ok, expected.has_value());
        if (!reference.equalNames) {
            ASSERT_EQ(QJsonDocument::fromJson(json).isNull(), !ok) << "Qt's verdict";
        }
        if (!ok)
            continue;
        ++accepted;
        replaced += reference.equalNames;
        // No equal names left for Qt, and what it reads is the plain reading.
        Reference again(bytes);
        ASSERT_TRUE(again.read().has_value());
        ASSERT_FALSE(again.equalNames) << bytes.toStdString();
        ASSERT_EQ(canonical(QJsonDocument::fromJson(bytes)), canonical(*expected)) << bytes.toStdString();
    }
    // The inputs reach both sides and replace names often.
    EXPECT_GT(accepted, 5000);
    EXPECT_GT(replaced, 2000);
}

} // namespace

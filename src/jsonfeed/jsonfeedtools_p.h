#ifndef RIVORA_JSONFEED_JSONFEEDTOOLS_P_H
#define RIVORA_JSONFEED_JSONFEEDTOOLS_P_H

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>

namespace Rivora {
namespace JsonFeed {

class Author;

// The member as a string; null when it is missing or not a string.
inline QString stringMember(const QJsonObject &object, QLatin1String key)
{
    return object.value(key).toString();
}

// Finds the members called names[i] in one pass over the object and gives
// their places in it (for QJsonObject::constBegin() + place), -1 for
// missing ones. Each lookup by name is a binary search of string
// comparisons, so an object the model reads whole costs less this way.
template<int N>
void findMembers(const QJsonObject &object, const QLatin1String (&names)[N], int (&places)[N])
{
    std::fill(std::begin(places), std::end(places), -1);
    int place = 0;
    for (auto it = object.constBegin(), end = object.constEnd(); it != end; ++it, ++place) {
        const QString key = it.key();
        const QChar *chars = key.constData();
        for (int i = 0; i < N; ++i) {
            if (key.size() != names[i].size())
                continue;
            int c = 0;
            while (c < key.size() && chars[c].unicode() == uchar(names[i].data()[c]))
                ++c;
            if (c == key.size()) {
                places[i] = place;
                break;
            }
        }
    }
}

// The member at a place findMembers gave; undefined for -1.
inline QJsonValue memberAt(const QJsonObject &object, int place)
{
    return place < 0 ? QJsonValue(QJsonValue::Undefined) : (object.constBegin() + place).value();
}

// A handle's JSON object with the places of the members its model reads,
// found by findMembers on first use; copies of the handle share it.
template<int N>
class MemberCache
{
public:
    explicit MemberCache(const QLatin1String (&names)[N])
        : names(names)
    {
    }

    QJsonValue member(int member)
    {
        if (!found) {
            findMembers(object, names, places);
            found = true;
        }
        return memberAt(object, places[member]);
    }

    QJsonObject object;
    bool null = true;

private:
    const QLatin1String (&names)[N];
    // Cache: filled on the first member() call.
    bool found = false;
    int places[N];
};

// The objects of an array, in order; anything else in it is skipped.
template<class Record>
QList<Record> recordsOf(const QJsonValue &value)
{
    QList<Record> records;
    if (!value.isArray())
        return records;
    const QJsonArray array = value.toArray();
    records.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (entry.isObject())
            records.append(Record(entry.toObject()));
    }
    return records;
}

template<class Record>
QList<Record> recordsOf(const QJsonObject &object, QLatin1String key)
{
    return recordsOf<Record>(object.value(key));
}

// `authors` (1.1) when it names anyone, else the single `author` (1.0).
QList<Author> authorsOf(const QJsonValue &authors, const QJsonValue &author);
QList<Author> authorsOf(const QJsonObject &object);

// A date read as RFC 3339; 0 when missing, not a string or unreadable.
uint dateValue(const QJsonValue &value);

// A number as JSON wrote it, in its shortest decimal form: integers in full
// (also beyond 2^53, where a double would round them), others as the
// shortest text that reads back as the same double.
QString numberText(const QJsonValue &value);

// The members whose names start with "_", which the format leaves to
// extensions.
QJsonObject extensionMembers(const QJsonObject &object);

} // namespace JsonFeed
} // namespace Rivora

#endif

#ifndef RIVORA_JSONFEED_JSONFEEDTOOLS_P_H
#define RIVORA_JSONFEED_JSONFEEDTOOLS_P_H

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1String>
#include <QList>
#include <QString>

namespace Rivora {
namespace JsonFeed {

class Author;

// The member as a string; null when it is missing or not a string.
inline QString stringMember(const QJsonObject &object, QLatin1String key)
{
    return object.value(key).toString();
}

// The objects of an array member, in order; anything else in it is skipped.
template<class Record>
QList<Record> recordsOf(const QJsonObject &object, QLatin1String key)
{
    QList<Record> records;
    const QJsonValue value = object.value(key);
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

// `authors` (1.1) when it names anyone, else the single `author` (1.0).
QList<Author> authorsOf(const QJsonObject &object);

// A date member read as RFC 3339; 0 when missing or unreadable.
uint dateMember(const QJsonObject &object, QLatin1String key);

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

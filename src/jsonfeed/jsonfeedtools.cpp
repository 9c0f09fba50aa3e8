/*
 * Conversions shared by the JSON Feed classes, from raw JSON values to authors, dates, number
 * texts and extension members. They keep no state and report unusable input as an empty or zero
 * result.
 */
#include "jsonfeedtools_p.h"

#include "../tools.h"
#include "author.h"

#include <QLocale>
#include <QVariant>

#include <cmath>

namespace Rivora {
namespace JsonFeed {

QList<Author> authorsOf(const QJsonValue &authors, const QJsonValue &author)
{
    // Feeds written for both versions carry both members.
    QList<Author> list = recordsOf<Author>(authors);
    // The single author counts only when "authors" yielded nothing, so an author named in both
    // members is not listed twice.
    if (list.isEmpty() && author.isObject())
        list.append(Author(author.toObject()));
    return list;
}

QList<Author> authorsOf(const QJsonObject &object)
{
    return authorsOf(object.value(QLatin1String("authors")), object.value(QLatin1String("author")));
}

uint dateValue(const QJsonValue &value)
{
    const QString text = value.toString();
    // A number or a missing value also reads as empty text and gives 0 without being parsed.
    return text.isEmpty() ? 0 : parseDate(text, ISODate);
}

QString numberText(const QJsonValue &value)
{
    const double number = value.toDouble();
    if (number == std::floor(number)) {
        // Integers below 2^53 are exact in a double, so 1234567890 comes out in plain digits, with
        // no exponent.
        if (std::fabs(number) < 9007199254740992.0)
            return QString::number(qint64(number));
        // Qt keeps integers that fit 64 bits exactly behind the double.
        const QVariant exact = value.toVariant();
        if (exact.type() == QVariant::LongLong)
            return QString::number(exact.toLongLong());
    }
    // Reached by fractions and by integers too large for 64 bits: 1.5 gives "1.5", 1e300 gives
    // "1e+300".
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

QJsonObject extensionMembers(const QJsonObject &object)
{
    QJsonObject extensions;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.key().startsWith(QLatin1Char('_')))
            extensions.insert(it.key(), it.value());
    }
    return extensions;
}

} // namespace JsonFeed
} // namespace Rivora

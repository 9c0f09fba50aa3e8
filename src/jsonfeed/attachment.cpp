/*
 * Reads one attachment object of a JSON Feed on demand. The constructor only stores the object;
 * the first getter that needs a member makes MemberCache find the places of all five at once, and
 * copies share that result through d. Text getters give a null string for a member that is missing
 * or of another type.
 */
#include "attachment.h"

#include "../dump_p.h"
#include "jsonfeedtools_p.h"

#include <QJsonObject>
#include <QLocale>

namespace Rivora {
namespace JsonFeed {

namespace {

// The values index both memberNames and the cached places, so the two lists must keep the same
// order. MemberCount has to stay last, as it gives the array size.
enum Member { Url, MimeType, Title, SizeInBytes, DurationInSeconds, MemberCount };

const QLatin1String memberNames[MemberCount] = {QLatin1String("url"), QLatin1String("mime_type"),
    QLatin1String("title"), QLatin1String("size_in_bytes"), QLatin1String("duration_in_seconds")};

} // namespace

class Attachment::Private : public MemberCache<MemberCount>
{
public:
    Private()
        : MemberCache(memberNames)
    {
    }
};

Attachment::Attachment()
    : d(QSharedPointer<Private>::create())
{
}

Attachment::Attachment(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    // Set before any member() call, because the places are found once and would not follow a later
    // change of object.
    d->object = object;
    d->null = false;
}

Attachment::Attachment(const Attachment &other) = default;

Attachment &Attachment::operator=(const Attachment &other) = default;

Attachment::~Attachment() = default;

bool Attachment::isNull() const
{
    return d->null;
}

QString Attachment::url() const
{
    return d->member(Url).toString();
}

QString Attachment::mimeType() const
{
    return d->member(MimeType).toString();
}

QString Attachment::title() const
{
    return d->member(Title).toString();
}

std::optional<qint64> Attachment::sizeInBytes() const
{
    // In range, so the conversion below is defined.
    const QJsonValue value = d->member(SizeInBytes);
    // The fallback of -1 fails the range test below, and the negated form of that test also turns
    // away NaN. A fraction is cut off: 1536.7 gives 1536.
    const double size = value.toDouble(-1);
    if (!value.isDouble() || !(size >= 0 && size <= 9007199254740992.0))
        return std::nullopt;
    return qint64(size);
}

std::optional<double> Attachment::durationInSeconds() const
{
    const QJsonValue value = d->member(DurationInSeconds);
    const double duration = value.toDouble(-1);
    if (!value.isDouble() || !(duration >= 0))
        return std::nullopt;
    return duration;
}

QString Attachment::debugInfo() const
{
    QString info = QStringLiteral("### Attachment: ###################\n");
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "mime_type: #", mimeType());
    appendDumpLine(info, "title: #", title());
    // A size or duration of 0 says nothing and is left out.
    if (const qint64 size = sizeInBytes().value_or(0))
        appendDumpField(info, "size_in_bytes: #", QString::number(size));
    // An empty optional becomes 0 here and so is skipped too. The shortest form prints 1800.5 as
    // 1800.5, without trailing digits.
    if (const double duration = durationInSeconds().value_or(0))
        appendDumpField(info, "duration_in_seconds: #", QString::number(duration, 'g', QLocale::FloatingPointShortest));
    info += QLatin1String("### Attachment end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

/*
 * Reads an author object on demand: a getter passes an enum index to the shared Private, which
 * looks the member up and returns it as text. Copies of an Author point to the same Private, whose
 * object and null flag are set only while constructing.
 */
#include "author.h"

#include "../dump_p.h"
#include "jsonfeedtools_p.h"

#include <QJsonObject>

namespace Rivora {
namespace JsonFeed {

namespace {

// The order must match memberNames below, and MemberCount must stay last, as it is the array's
// size.
enum Member { Name, Url, Avatar, MemberCount };

const QLatin1String memberNames[MemberCount] = {QLatin1String("name"), QLatin1String("url"), QLatin1String("avatar")};

} // namespace

class Author::Private : public MemberCache<MemberCount>
{
public:
    Private()
        : MemberCache(memberNames)
    {
    }

    // The parameter hides the inherited member() method, so the call needs "this->" to compile.
    QString string(Member member) { return this->member(member).toString(); }
};

Author::Author()
    : d(QSharedPointer<Private>::create())
{
}

Author::Author(const QJsonObject &object)
    : d(QSharedPointer<Private>::create())
{
    d->object = object;
    // An author whose object lacks a name is still not null.
    d->null = false;
}

Author::Author(const Author &other) = default;

Author &Author::operator=(const Author &other) = default;

Author::~Author() = default;

bool Author::isNull() const
{
    return d->null;
}

QString Author::name() const
{
    return d->string(Name);
}

QString Author::url() const
{
    return d->string(Url);
}

QString Author::avatar() const
{
    return d->string(Avatar);
}

QString Author::debugInfo() const
{
    QString info = QStringLiteral("### Author: ###################\n");
    appendDumpLine(info, "name: #", name());
    appendDumpLine(info, "url: #", url());
    appendDumpLine(info, "avatar: #", avatar());
    info += QLatin1String("### Author end ################\n");
    return info;
}

} // namespace JsonFeed
} // namespace Rivora

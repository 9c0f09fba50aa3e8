#ifndef RIVORA_ATOM_ATOMTOOLS_P_H
#define RIVORA_ATOM_ATOMTOOLS_P_H

#include "../dump_p.h"
#include "../elementwrapper.h"
#include "../tools.h"

#include <QDomElement>
#include <QList>
#include <QString>

namespace Rivora {
namespace Atom {

// The Atom text construct named localName under parent, as HTML: "text"
// escaped, "html" as written, "xhtml" serialised; null for any other type.
QString readTextConstruct(const ElementWrapper &parent, const QString &localName);
// The same for the construct's own element, which may be null.
QString readTextConstruct(const QDomElement &element);

// raw resolved against the xml:base in effect at wrapper; an empty raw
// value stays as read, so a missing reference never turns into the base.
QString completeNonEmpty(const ElementWrapper &wrapper, const QString &raw);

// One record per element, in list order.
template<class Record>
QList<Record> wrapElements(const QList<QDomElement> &elements)
{
    QList<Record> records;
    records.reserve(elements.size());
    for (const QDomElement &element : elements)
        records.append(Record(element));
    return records;
}

// The dump lines a feed and an entry's source share, from title to
// contributors.
template<class Metadata>
void appendFeedMetadataDump(QString &info, const Metadata &feed)
{
    appendNonEmptyDumpLine(info, "title: #", feed.title());
    appendNonEmptyDumpLine(info, "subtitle: #", feed.subtitle());
    appendNonEmptyDumpLine(info, "id: #", feed.id());
    appendNonEmptyDumpLine(info, "rights: #", feed.rights());
    appendNonEmptyDumpLine(info, "icon: #", feed.icon());
    appendNonEmptyDumpLine(info, "logo: #", feed.logo());
    const auto generator = feed.generator();
    if (!generator.isNull())
        info += generator.debugInfo();
    appendDumpLine(info, "updated: #", dateTimeToString(feed.updated()));
    for (const auto &link : feed.links())
        info += link.debugInfo();
    for (const auto &category : feed.categories())
        info += category.debugInfo();
    info += QLatin1String("### Authors: ###################\n");
    for (const auto &author : feed.authors())
        info += author.debugInfo();
    info += QLatin1String("### Contributors: ###################\n");
    for (const auto &contributor : feed.contributors())
        info += contributor.debugInfo();
}

} // namespace Atom
} // namespace Rivora

#endif

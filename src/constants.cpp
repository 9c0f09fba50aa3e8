/*
 * Holds the namespace URIs that element lookups compare against. They are identifiers matched
 * character by character, so scheme, case and trailing slash must stay exactly as they are.
 */
#include "constants.h"

namespace Rivora {

QString xmlNamespace()
{
    return QStringLiteral("http://www.w3.org/XML/1998/namespace");
}

QString xhtmlNamespace()
{
    return QStringLiteral("http://www.w3.org/1999/xhtml");
}

QString contentNameSpace()
{
    return QStringLiteral("http://purl.org/rss/1.0/modules/content/");
}

QString dublinCoreNamespace()
{
    return QStringLiteral("http://purl.org/dc/elements/1.1/");
}

QString itunesNamespace()
{
    // The .dtd ending is part of the identifier; no DTD is loaded from it.
    return QStringLiteral("http://www.itunes.com/dtds/podcast-1.0.dtd");
}

QString commentApiNamespace()
{
    return QStringLiteral("http://wellformedweb.org/CommentAPI/");
}

QString slashNamespace()
{
    return QStringLiteral("http://purl.org/rss/1.0/modules/slash/");
}

QString podcastNamespace()
{
    // The only https URI here; with http it would no longer match the elements of podcast feeds.
    return QStringLiteral("https://podcastindex.org/namespace/1.0");
}

QString mediaRssNamespace()
{
    return QStringLiteral("http://search.yahoo.com/mrss/");
}

namespace Atom {

QString atom1Namespace()
{
    return QStringLiteral("http://www.w3.org/2005/Atom");
}

QString atom0_3Namespace()
{
    // The trailing "#" belongs to the name, as the parser compares the whole string.
    return QStringLiteral("http://purl.org/atom/ns#");
}

} // namespace Atom

} // namespace Rivora

#ifndef RIVORA_TOOL_DISCOVER_H
#define RIVORA_TOOL_DISCOVER_H

#include <rivora/global.h>

#include <QString>

struct Options;
struct Source;

namespace Rivora {
class DocumentSource;
class PageDiscovery;
} // namespace Rivora

// --discover: lists the feeds and icons the page at source advertises (a
// feed lists itself) on standard output, as text or with --json; with
// --probe, tries the common feed paths of the site when the page advertises
// none. Returns the exit status.
int runDiscover(const Options &options, const Source &source);

// What bytes that are no feed were, for the error line: a page that
// advertises no feed; JSON that does not parse or is no JSON Feed; else
// parseError (where they are not XML) when there is one; else an Atom feed
// element without its namespace or XML of another kind. page is the
// loader's discovery, error its outcome: a document a parser took
// (InvalidDocument) is described by parseError only.
QString describeNonFeed(Rivora::ErrorCode error, const Rivora::DocumentSource &source,
    const Rivora::PageDiscovery &page, const QString &parseError = QString());

#endif

#ifndef RIVORA_NETWORK_FETCHDIAGNOSTICS_H
#define RIVORA_NETWORK_FETCHDIAGNOSTICS_H

#include "rivoranetwork_export.h"

#include "../global.h"

#include <QString>
#include <QStringList>

namespace Rivora {

class DocumentSource;
class PageDiscovery;

// The texts FeedFetcher puts into its results, for a program that loads
// documents itself and reports them alike.

// What recovery repaired in source, one text per kind at the first place it
// was made: "line 3, column 7: escaped a '&' that starts no reference".
RIVORA_NETWORK_EXPORT QStringList repairWarnings(const DocumentSource &source);

// Where and why source did not parse: "line 22, column 6: tag mismatch";
// null when it parsed.
RIVORA_NETWORK_EXPORT QString parseErrorText(const DocumentSource &source);

// What bytes that are no feed were, for the error line: a page that
// advertises no feed; JSON that does not parse or is no JSON Feed; else
// parseError (where they are not XML) when there is one; else an Atom feed
// element without its namespace or XML of another kind. page is the
// loader's discovery, error its outcome: a document a parser took
// (InvalidDocument) is described by parseError only.
RIVORA_NETWORK_EXPORT QString describeNonFeed(
    ErrorCode error, const DocumentSource &source, const PageDiscovery &page, const QString &parseError = QString());

} // namespace Rivora

#endif

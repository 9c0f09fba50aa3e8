#ifndef RIVORA_TOOL_DIAGNOSTICS_H
#define RIVORA_TOOL_DIAGNOSTICS_H

#include <QString>
#include <QStringList>

namespace Rivora {
class DocumentSource;
}

// What recovery repaired in source, one text per kind at the first place it
// was made: "line 3, column 7: escaped a '&' that starts no reference".
QStringList repairWarnings(const Rivora::DocumentSource &source);

// Where and why source did not parse: "line 22, column 6: tag mismatch";
// null when it parsed.
QString parseErrorText(const Rivora::DocumentSource &source);

#endif

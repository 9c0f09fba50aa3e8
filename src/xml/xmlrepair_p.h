#ifndef RIVORA_XMLREPAIR_P_H
#define RIVORA_XMLREPAIR_P_H

#include "documentsource.h"

#include <QByteArray>
#include <QVector>

namespace Rivora {

// How many kinds of repair there are, for counting per kind.
constexpr int repairKindCount = DocumentSource::DetectedEncoding + 1;

struct XmlRepair {
    // The repaired text: the input itself (sharing its buffer) when nothing
    // needed repair.
    QByteArray text;
    struct Mark {
        // Offset in the input.
        int offset;
        DocumentSource::RepairKind kind;
    };
    // The first DocumentSource::maximumRepairsPerKind of each kind.
    QVector<Mark> repairs;
    // Elements nested deeper than DocumentSource::maximumDepth: the full
    // pass stops there, as the result would be refused anyway. Also set,
    // rather than giving a wrong text, should a pass ever make an edit
    // before one it already made.
    bool refused = false;
};

// One linear pass over a UTF-8 document, mending what Qt's parser refuses
// or reads wrongly. The light pass only drops character references to
// characters XML does not allow and binds prefixes used without a
// declaration on the root element; the full pass also repairs the markup
// (see DocumentSource::RepairKind and the table in xmlrepair.cpp). Its result goes through the pre-scan and
// its limits like any other document; the pass itself keeps at most
// DocumentSource::maximumDepth open elements.
XmlRepair repairXml(const QByteArray &utf8, bool full);

} // namespace Rivora

#endif

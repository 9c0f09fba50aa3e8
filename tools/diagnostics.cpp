/*
 * Turns what a DocumentSource recorded about its parsing into readable texts with line and column,
 * for repairs and for the error that stopped it.
 */
#include "diagnostics.h"

#include <rivora/documentsource.h>

#include <QSet>

QStringList repairWarnings(const Rivora::DocumentSource &source)
{
    QStringList warnings;
    QSet<int> seen;
    for (const Rivora::DocumentSource::Repair &repair : source.repairs()) {
        // Repairs of kinds A, B, A give two warnings: the second A is dropped, and the order of
        // repairs() is kept.
        if (seen.contains(repair.kind))
            continue;
        seen.insert(repair.kind);
        warnings.append(QStringLiteral("line %1, column %2: %3")
                            .arg(repair.line)
                            .arg(repair.column)
                            .arg(Rivora::DocumentSource::repairDescription(repair.kind)));
    }
    return warnings;
}

QString parseErrorText(const Rivora::DocumentSource &source)
{
    const Rivora::DocumentSource::ParseError error = source.parseError();
    if (error.isNull())
        return QString();
    return QStringLiteral("line %1, column %2: %3").arg(error.line).arg(error.column).arg(error.reason);
}

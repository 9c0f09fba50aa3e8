#ifndef RIVORA_DUMP_P_H
#define RIVORA_DUMP_P_H

#include <QString>

namespace Rivora {

// Appends "label" + value + "#\n"; the label ends in "#".
inline void appendDumpField(QString &out, const char *label, const QString &value)
{
    out += QLatin1String(label);
    out += value;
    out += QLatin1String("#\n");
}

// As appendDumpField, but nothing for a null value.
inline void appendDumpLine(QString &out, const char *label, const QString &value)
{
    if (!value.isNull())
        appendDumpField(out, label, value);
}

// As appendDumpField, but nothing for an empty (or null) value.
inline void appendNonEmptyDumpLine(QString &out, const char *label, const QString &value)
{
    if (!value.isEmpty())
        appendDumpField(out, label, value);
}

} // namespace Rivora

#endif

#ifndef RIVORA_DUMP_P_H
#define RIVORA_DUMP_P_H

#include <QString>

namespace Rivora {

// Appends "label#value#\n" when value is not null; the label ends in "#".
inline void appendDumpLine(QString &out, const char *label, const QString &value)
{
    if (value.isNull())
        return;
    out += QLatin1String(label);
    out += value;
    out += QLatin1String("#\n");
}

} // namespace Rivora

#endif

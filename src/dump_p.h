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

// "# " + text + " ", filled with hash signs to 35 characters, and a line
// feed: the header and footer lines of the neutral model's dumps.
inline void appendDumpBanner(QString &out, const char *text)
{
    const int start = out.size();
    out += QLatin1String("# ");
    out += QLatin1String(text);
    out += QLatin1Char(' ');
    while (out.size() - start < 35)
        out += QLatin1Char('#');
    out += QLatin1Char('\n');
}

// "true" or "false".
inline QString dumpBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace Rivora

#endif

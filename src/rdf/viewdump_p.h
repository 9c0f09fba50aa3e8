#ifndef RIVORA_RDF_VIEWDUMP_P_H
#define RIVORA_RDF_VIEWDUMP_P_H

#include <QString>

namespace Rivora {
namespace RDF {

// The RSS 1.0 view dumps write every field, also null ones.
inline void appendField(QString &out, const char *label, const QString &value)
{
    out += QLatin1String(label);
    out += value;
    out += QLatin1String("#\n");
}

} // namespace RDF
} // namespace Rivora

#endif

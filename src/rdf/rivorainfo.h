#ifndef RIVORA_RDF_RIVORAINFO_H
#define RIVORA_RDF_RIVORAINFO_H

#include "resourcewrapper.h"

#include <QString>

namespace Rivora {
namespace RDF {

// The update schedule of a channel (RSS 1.0 update-schedule module).
class RIVORA_EXPORT RivoraInfo : public ResourceWrapper
{
public:
    enum Period { Hourly = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

    RivoraInfo(ResourcePtr resource);
    ~RivoraInfo() override;

    // Daily unless the text is exactly one of the other period names.
    static Period stringToPeriod(const QString &text);
    // A null string for values outside the enumeration.
    static QString periodToString(Period period);

    Period updatePeriod() const;
    // Updates per period; 1 when missing or not a number.
    int updateFrequency() const;
    // Seconds since the epoch; 0 when missing or not a date.
    uint updateBase() const;

    QString debugInfo() const;
};

} // namespace RDF
} // namespace Rivora

#endif

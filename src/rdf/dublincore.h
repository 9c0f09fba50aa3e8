#ifndef RIVORA_RDF_DUBLINCORE_H
#define RIVORA_RDF_DUBLINCORE_H

#include "resourcewrapper.h"

#include <QString>
#include <QStringList>

namespace Rivora {
namespace RDF {

// The Dublin Core 1.1 properties of a resource. Single values are the first
// statement of their property; missing ones are null strings.
class RIVORA_EXPORT DublinCore : public ResourceWrapper
{
public:
    DublinCore(ResourcePtr resource);
    ~DublinCore() override;

    QString contributor() const;
    QStringList contributors() const;
    QString coverage() const;
    QString creator() const;
    QStringList creators() const;
    // Seconds since the epoch; 0 when missing or not a date.
    uint date() const;
    QString description() const;
    QString format() const;
    QString identifier() const;
    QString language() const;
    QString publisher() const;
    QString relation() const;
    QString rights() const;
    QString source() const;
    QString subject() const;
    QStringList subjects() const;
    QString title() const;
    QString type() const;

    // The single values that are set, one "dc:name: #value#" line each.
    QString debugInfo() const;
};

} // namespace RDF
} // namespace Rivora

#endif

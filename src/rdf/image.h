#ifndef RIVORA_RDF_IMAGE_H
#define RIVORA_RDF_IMAGE_H

#include "resourcewrapper.h"

#include <QString>

namespace Rivora {
namespace RDF {

// The channel's image; its fields are given unchanged.
class RIVORA_EXPORT Image : public ResourceWrapper
{
public:
    Image();
    Image(ResourcePtr resource);
    ~Image() override;

    QString title() const;
    QString link() const;
    QString url() const;

    QString debugInfo() const;
};

} // namespace RDF
} // namespace Rivora

#endif

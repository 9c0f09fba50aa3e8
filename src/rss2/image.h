#ifndef RIVORA_RSS2_IMAGE_H
#define RIVORA_RSS2_IMAGE_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// The channel's "image" (logo).
class RIVORA_EXPORT Image : public ElementWrapper
{
public:
    Image();
    explicit Image(const QDomElement &element);

    QString url() const;
    QString title() const;
    QString link() const;
    QString description() const;

    // Pixels; 88 by 31 when absent or not a number, as the format defaults.
    unsigned int width() const;
    unsigned int height() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

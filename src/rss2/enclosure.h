#ifndef RIVORA_RSS2_ENCLOSURE_H
#define RIVORA_RSS2_ENCLOSURE_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// An "enclosure" of an item: a media file attached to it.
class RIVORA_EXPORT Enclosure : public ElementWrapper
{
public:
    Enclosure();
    explicit Enclosure(const QDomElement &element);

    QString url() const;

    // Bytes; 0 when missing or not a number, negative values pass through.
    int length() const;
    QString type() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

#ifndef RIVORA_RSS2_SOURCE_H
#define RIVORA_RSS2_SOURCE_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// An item's "source": the channel the item was taken from.
class RIVORA_EXPORT Source : public ElementWrapper
{
public:
    Source();
    explicit Source(const QDomElement &element);

    // The element text, untrimmed.
    QString source() const;
    QString url() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

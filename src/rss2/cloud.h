#ifndef RIVORA_RSS2_CLOUD_H
#define RIVORA_RSS2_CLOUD_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// The channel's "cloud": where to register for update notifications.
class RIVORA_EXPORT Cloud : public ElementWrapper
{
public:
    Cloud();
    explicit Cloud(const QDomElement &element);

    QString domain() const;

    // -1 when missing or not a number.
    int port() const;
    QString path() const;
    QString registerProcedure() const;
    QString protocol() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

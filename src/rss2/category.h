#ifndef RIVORA_RSS2_CATEGORY_H
#define RIVORA_RSS2_CATEGORY_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// A "category" of a channel or an item.
class RIVORA_EXPORT Category : public ElementWrapper
{
public:
    Category();
    explicit Category(const QDomElement &element);

    // The element text with white space simplified.
    QString category() const;
    QString domain() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

#ifndef RIVORA_RSS2_TEXTINPUT_H
#define RIVORA_RSS2_TEXTINPUT_H

#include "../elementwrapper.h"

#include <QString>

namespace Rivora {
namespace RSS2 {

// The channel's "textInput": a search or feedback form.
class RIVORA_EXPORT TextInput : public ElementWrapper
{
public:
    TextInput();
    explicit TextInput(const QDomElement &element);

    QString title() const;
    QString name() const;
    QString description() const;
    QString link() const;

    QString debugInfo() const;
};

} // namespace RSS2
} // namespace Rivora

#endif

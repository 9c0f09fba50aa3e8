#ifndef RIVORA_RDF_TEXTINPUT_H
#define RIVORA_RDF_TEXTINPUT_H

#include "resourcewrapper.h"

#include <QString>

namespace Rivora {
namespace RDF {

// The channel's text input box; its fields are given unchanged.
class RIVORA_EXPORT TextInput : public ResourceWrapper
{
public:
    TextInput();
    TextInput(ResourcePtr resource);
    ~TextInput() override;

    QString title() const;
    QString description() const;
    QString link() const;
    QString name() const;

    QString debugInfo() const;
};

} // namespace RDF
} // namespace Rivora

#endif

#include "textinput.h"

#include "property.h"
#include "resource.h"
#include "rssvocab.h"
#include "statement.h"
#include "viewdump_p.h"

namespace Rivora {
namespace RDF {

TextInput::TextInput() = default;

TextInput::TextInput(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

TextInput::~TextInput() = default;

QString TextInput::title() const
{
    return resource()->property(RSSVocab::self()->title())->asString();
}

QString TextInput::description() const
{
    return resource()->property(RSSVocab::self()->description())->asString();
}

QString TextInput::link() const
{
    return resource()->property(RSSVocab::self()->link())->asString();
}

QString TextInput::name() const
{
    return resource()->property(RSSVocab::self()->name())->asString();
}

QString TextInput::debugInfo() const
{
    QString info = QStringLiteral("### TextInput: ###################\n");
    appendField(info, "title: #", title());
    appendField(info, "link: #", link());
    appendField(info, "description: #", description());
    appendField(info, "name: #", name());
    info += QLatin1String("### TextInput end ################\n");
    return info;
}

} // namespace RDF
} // namespace Rivora

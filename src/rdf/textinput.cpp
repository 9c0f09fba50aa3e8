#include "textinput.h"

#include "property.h"
#include "resource.h"
#include "rssvocab.h"
#include "statement.h"
#include "../dump_p.h"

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
    appendDumpField(info, "title: #", title());
    appendDumpField(info, "link: #", link());
    appendDumpField(info, "description: #", description());
    appendDumpField(info, "name: #", name());
    info += QLatin1String("### TextInput end ################\n");
    return info;
}

} // namespace RDF
} // namespace Rivora

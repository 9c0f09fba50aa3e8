/*
 * Presents an RSS 1.0 text input as plain strings by looking up its properties on the wrapped RDF
 * resource. The accessors hold no state: each call asks the shared vocabulary for a term and reads
 * that property's text, and the dump is built from the same accessors.
 */
#include "textinput.h"

#include "propertytext_p.h"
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
    return propertyText(resource(), RSSVocab::self()->title());
}

QString TextInput::description() const
{
    return propertyText(resource(), RSSVocab::self()->description());
}

QString TextInput::link() const
{
    // The one field that is trimmed, so white space around the URL does not end up in it.
    return propertyText(resource(), RSSVocab::self()->link()).trimmed();
}

QString TextInput::name() const
{
    return propertyText(resource(), RSSVocab::self()->name());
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

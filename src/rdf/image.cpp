#include "image.h"

#include "propertytext_p.h"
#include "property.h"
#include "resource.h"
#include "rssvocab.h"
#include "statement.h"
#include "../dump_p.h"

namespace Rivora {
namespace RDF {

Image::Image() = default;

Image::Image(ResourcePtr resource)
    : ResourceWrapper(resource)
{
}

Image::~Image() = default;

QString Image::title() const
{
    return propertyText(resource(), RSSVocab::self()->title());
}

QString Image::link() const
{
    return propertyText(resource(), RSSVocab::self()->link()).trimmed();
}

QString Image::url() const
{
    return propertyText(resource(), RSSVocab::self()->url()).trimmed();
}

QString Image::debugInfo() const
{
    QString info = QStringLiteral("### Image: ###################\n");
    appendDumpField(info, "url: #", url());
    appendDumpField(info, "title: #", title());
    appendDumpField(info, "link: #", link());
    info += QLatin1String("### Image end ################\n");
    return info;
}

} // namespace RDF
} // namespace Rivora

#include "rss09vocab.h"

#include "property.h"
#include "resource.h"

#include <QCoreApplication>

namespace Rivora {
namespace RDF {

class RSS09Vocab::RSS09VocabPrivate
{
public:
    QString namespaceURI;
    PropertyPtr title;
    PropertyPtr link;
    PropertyPtr description;
    PropertyPtr name;
    PropertyPtr url;
    PropertyPtr image;
    PropertyPtr textinput;
    ResourcePtr item;
    ResourcePtr channel;
    QStringList properties;
    QStringList classes;
};

RSS09Vocab *RSS09Vocab::s_self = nullptr;

void RSS09Vocab::cleanup()
{
    delete s_self;
}

RSS09Vocab *RSS09Vocab::self()
{
    if (!s_self) {
        s_self = new RSS09Vocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

RSS09Vocab::RSS09Vocab()
    : d(new RSS09VocabPrivate)
{
    d->namespaceURI = QStringLiteral("http://my.netscape.com/rdf/simple/0.9/");
    d->title = PropertyPtr(new Property(d->namespaceURI + QLatin1String("title")));
    d->properties.append(d->title->uri());
    d->link = PropertyPtr(new Property(d->namespaceURI + QLatin1String("link")));
    d->properties.append(d->link->uri());
    d->description = PropertyPtr(new Property(d->namespaceURI + QLatin1String("description")));
    d->properties.append(d->description->uri());
    d->name = PropertyPtr(new Property(d->namespaceURI + QLatin1String("name")));
    d->properties.append(d->name->uri());
    d->url = PropertyPtr(new Property(d->namespaceURI + QLatin1String("url")));
    d->properties.append(d->url->uri());
    d->image = PropertyPtr(new Property(d->namespaceURI + QLatin1String("image")));
    d->properties.append(d->image->uri());
    d->textinput = PropertyPtr(new Property(d->namespaceURI + QLatin1String("textinput")));
    d->properties.append(d->textinput->uri());
    d->item = ResourcePtr(new Resource(d->namespaceURI + QLatin1String("item")));
    d->classes.append(d->item->uri());
    d->channel = ResourcePtr(new Resource(d->namespaceURI + QLatin1String("channel")));
    d->classes.append(d->channel->uri());
}

RSS09Vocab::~RSS09Vocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
}

const QString &RSS09Vocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr RSS09Vocab::title() const
{
    return d->title;
}

PropertyPtr RSS09Vocab::link() const
{
    return d->link;
}

PropertyPtr RSS09Vocab::description() const
{
    return d->description;
}

PropertyPtr RSS09Vocab::name() const
{
    return d->name;
}

PropertyPtr RSS09Vocab::url() const
{
    return d->url;
}

PropertyPtr RSS09Vocab::image() const
{
    return d->image;
}

PropertyPtr RSS09Vocab::textinput() const
{
    return d->textinput;
}

ResourcePtr RSS09Vocab::item() const
{
    return d->item;
}

ResourcePtr RSS09Vocab::channel() const
{
    return d->channel;
}

QStringList RSS09Vocab::properties() const
{
    return d->properties;
}

QStringList RSS09Vocab::classes() const
{
    return d->classes;
}

} // namespace RDF
} // namespace Rivora

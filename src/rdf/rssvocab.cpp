#include "rssvocab.h"

#include "property.h"
#include "resource.h"

#include <QCoreApplication>

namespace Rivora {
namespace RDF {

class RSSVocab::RSSVocabPrivate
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
    PropertyPtr items;
    ResourcePtr channel;
    ResourcePtr item;
};

RSSVocab *RSSVocab::s_self = nullptr;

void RSSVocab::cleanup()
{
    delete s_self;
}

RSSVocab *RSSVocab::self()
{
    if (!s_self) {
        s_self = new RSSVocab;
        qAddPostRoutine(cleanup);
    }
    return s_self;
}

RSSVocab::RSSVocab()
    : d(new RSSVocabPrivate)
{
    d->namespaceURI = QStringLiteral("http://purl.org/rss/1.0/");
    d->title = PropertyPtr(new Property(d->namespaceURI + QLatin1String("title")));
    d->link = PropertyPtr(new Property(d->namespaceURI + QLatin1String("link")));
    d->description = PropertyPtr(new Property(d->namespaceURI + QLatin1String("description")));
    d->name = PropertyPtr(new Property(d->namespaceURI + QLatin1String("name")));
    d->url = PropertyPtr(new Property(d->namespaceURI + QLatin1String("url")));
    d->image = PropertyPtr(new Property(d->namespaceURI + QLatin1String("image")));
    d->textinput = PropertyPtr(new Property(d->namespaceURI + QLatin1String("textinput")));
    d->items = PropertyPtr(new Property(d->namespaceURI + QLatin1String("items")));
    d->channel = ResourcePtr(new Resource(d->namespaceURI + QLatin1String("channel")));
    d->item = ResourcePtr(new Resource(d->namespaceURI + QLatin1String("item")));
}

RSSVocab::~RSSVocab()
{
    delete d;
    if (s_self == this)
        s_self = nullptr;
}

const QString &RSSVocab::namespaceURI() const
{
    return d->namespaceURI;
}

PropertyPtr RSSVocab::title() const
{
    return d->title;
}

PropertyPtr RSSVocab::link() const
{
    return d->link;
}

PropertyPtr RSSVocab::description() const
{
    return d->description;
}

PropertyPtr RSSVocab::name() const
{
    return d->name;
}

PropertyPtr RSSVocab::url() const
{
    return d->url;
}

PropertyPtr RSSVocab::image() const
{
    return d->image;
}

PropertyPtr RSSVocab::textinput() const
{
    return d->textinput;
}

PropertyPtr RSSVocab::items() const
{
    return d->items;
}

ResourcePtr RSSVocab::channel() const
{
    return d->channel;
}

ResourcePtr RSSVocab::item() const
{
    return d->item;
}

} // namespace RDF
} // namespace Rivora

/*
 * Builds the RSS 0.90 terms and, from them, two lists of URIs, one for properties and one for
 * classes. All of it is filled in the constructor, which finishes before Vocabulary::instance()
 * publishes the object, so the accessors can read without a lock. They return shared pointers or
 * implicitly shared Qt values, so a call copies no term.
 */
#include "rss09vocab.h"

#include "vocabulary_p.h"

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

RSS09Vocab *RSS09Vocab::self()
{
    return Vocabulary::instance<RSS09Vocab>([] { return new RSS09Vocab; });
}

RSS09Vocab::RSS09Vocab()
    : d(new RSS09VocabPrivate)
{
    // Must come before the terms, whose URIs are this prefix plus the name.
    d->namespaceURI = QStringLiteral("http://my.netscape.com/rdf/simple/0.9/");
    d->title = Vocabulary::term(d->namespaceURI, "title");
    d->link = Vocabulary::term(d->namespaceURI, "link");
    d->description = Vocabulary::term(d->namespaceURI, "description");
    d->name = Vocabulary::term(d->namespaceURI, "name");
    d->url = Vocabulary::term(d->namespaceURI, "url");
    d->image = Vocabulary::term(d->namespaceURI, "image");
    d->textinput = Vocabulary::term(d->namespaceURI, "textinput");
    // Classes are made as plain Resource nodes; without the template argument term() would make a
    // Property.
    d->item = Vocabulary::term<Resource>(d->namespaceURI, "item");
    d->channel = Vocabulary::term<Resource>(d->namespaceURI, "channel");
    // Taken from the finished terms, so the list cannot drift from their URIs. A property added to
    // this class has to be added here too, or properties() will miss it.
    for (const PropertyPtr &term : {d->title, d->link, d->description, d->name, d->url, d->image, d->textinput})
        d->properties.append(term->uri());
    d->classes = QStringList{d->item->uri(), d->channel->uri()};
}

RSS09Vocab::~RSS09Vocab()
{
    // Clears the shared pointer only if it still points to this object, and does so before d is
    // freed.
    Vocabulary::forget(this);
    delete d;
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

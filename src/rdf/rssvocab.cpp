/*
 * Builds the RSS 1.0 terms once per process and hands them out as shared pointers. Views such as
 * TextInput pass them to their property lookups. The constructor fills every field before self()
 * can return the object, and no method here changes one afterwards, which is what lets threads
 * share it without locking in the accessors.
 */
#include "rssvocab.h"

#include "vocabulary_p.h"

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

RSSVocab *RSSVocab::self()
{
    return Vocabulary::instance<RSSVocab>([] { return new RSSVocab; });
}

RSSVocab::RSSVocab()
    : d(new RSSVocabPrivate)
{
    // The prefix has to be in place before the first term() call, which joins it with the name:
    // "title" yields the prefix followed by title.
    d->namespaceURI = QStringLiteral("http://purl.org/rss/1.0/");
    d->title = Vocabulary::term(d->namespaceURI, "title");
    d->link = Vocabulary::term(d->namespaceURI, "link");
    d->description = Vocabulary::term(d->namespaceURI, "description");
    d->name = Vocabulary::term(d->namespaceURI, "name");
    d->url = Vocabulary::term(d->namespaceURI, "url");
    d->image = Vocabulary::term(d->namespaceURI, "image");
    d->textinput = Vocabulary::term(d->namespaceURI, "textinput");
    // Unlike the RSS 0.90 vocabulary, this one has an items property beside the item class below;
    // the two differ in URI and in node type.
    d->items = Vocabulary::term(d->namespaceURI, "items");
    d->channel = Vocabulary::term<Resource>(d->namespaceURI, "channel");
    d->item = Vocabulary::term<Resource>(d->namespaceURI, "item");
}

RSSVocab::~RSSVocab()
{
    // Comes before the delete so that self() stops handing out this object while its data is still
    // whole.
    Vocabulary::forget(this);
    delete d;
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

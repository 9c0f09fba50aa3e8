#ifndef RIVORA_RDF_RSS09VOCAB_H
#define RIVORA_RDF_RSS09VOCAB_H

#include "node.h"

#include <QStringList>
#include <QString>

namespace Rivora {
namespace RDF {

// RSS 0.90 vocabulary, with the URIs of its properties and classes for
// the conversion to RSS 1.0.
// Process-wide and shared by every thread; the terms never change and
// belong to no model (a graph that takes one in enters a copy).
class RIVORA_EXPORT RSS09Vocab
{
public:
    // Made on first use from any thread, deleted when the application
    // object goes.
    static RSS09Vocab *self();

    ~RSS09Vocab();

    const QString &namespaceURI() const;

    PropertyPtr title() const;
    PropertyPtr link() const;
    PropertyPtr description() const;
    PropertyPtr name() const;
    PropertyPtr url() const;
    PropertyPtr image() const;
    PropertyPtr textinput() const;
    ResourcePtr item() const;
    ResourcePtr channel() const;

    // URIs of title, link, description, name, url, image, textinput.
    QStringList properties() const;
    // URIs of item and channel.
    QStringList classes() const;

private:
    RSS09Vocab();
    RSS09Vocab(const RSS09Vocab &) = delete;
    RSS09Vocab &operator=(const RSS09Vocab &) = delete;

    class RSS09VocabPrivate;
    RSS09VocabPrivate *d;
};

} // namespace RDF
} // namespace Rivora

#endif

#include "document.h"

#include "../documentvisitor.h"
#include "../tools.h"
#include "dublincore.h"
#include "image.h"
#include "item.h"
#include "model.h"
#include "model_p.h"
#include "propertytext_p.h"
#include "property.h"
#include "resource.h"
#include "rivorainfo.h"
#include "rssvocab.h"
#include "sequence.h"
#include "statement.h"
#include "textinput.h"
#include "../dump_p.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <utility>

namespace Rivora {
namespace RDF {

class Document::DocumentPrivate
{
public:
    // Markup guesses, filled by the const getters.
    bool itemTitleContainsMarkup = false;
    bool itemTitlesGuessed = false;
    bool itemDescriptionContainsMarkup = false;
    bool itemDescriptionsGuessed = false;
    QSharedPointer<ModelPrivate> modelPrivate;
    // The item order last computed, filled by the const getters. It holds
    // while the channel's graph is at the same revision and the sequence's
    // member list is still the one read (appending to a list that this copy
    // shares detaches it). items() hands it to the document its items hold,
    // so the markup guesses do not sort the items again.
    bool orderKnown = false;
    long orderModelId = -1;
    quint32 orderRevision = 0;
    QList<NodePtr> orderMembers;
    QList<ResourcePtr> order;
};

namespace {

// The members of the channel's rss:items sequence; hasSequence is false
// when the channel names none.
QList<NodePtr> sequenceMembers(const ResourcePtr &channel, bool *hasSequence)
{
    *hasSequence = false;
    const PropertyPtr itemsProperty = RSSVocab::self()->items();
    if (!channel->hasProperty(itemsProperty))
        return QList<NodePtr>();
    const NodePtr object = channel->property(itemsProperty)->object();
    if (!object->isSequence())
        return QList<NodePtr>();
    *hasSequence = true;
    return qSharedPointerCast<Sequence>(object)->items();
}

// The channel's item resources in feed order: by URI, then by their place
// in the rss:items sequence (whose members are given). items() wraps them
// all; the markup guesses read only the first ten, without wrapping every
// item.
QList<ResourcePtr> itemResourcesInOrder(const ResourcePtr &channel, bool hasSequence, const QList<NodePtr> &members)
{
    const QList<ResourcePtr> typed = channel->model().resourcesWithType(RSSVocab::self()->item());

    // Positions come from a hash so that ordering stays n log n however
    // long the sequence is. The first listing of a URI counts.
    QHash<QString, int> positions;
    if (hasSequence) {
        // Entered from the last member back, so the first listing is the
        // one that stays, at one hash lookup a member.
        QVector<const Resource *> listed;
        listed.reserve(members.size());
        for (const NodePtr &member : members) {
            if (member && member->isResource())
                listed.append(static_cast<const Resource *>(member.data()));
        }
        positions.reserve(listed.size());
        for (int index = listed.size() - 1; index >= 0; --index)
            positions.insert(listed.at(index)->uri(), index);
        // When the sequence gives every item a place of its own, the places
        // alone decide and the order by URI below cannot show.
        QVector<std::pair<int, int>> placed;
        placed.reserve(typed.size());
        QVector<bool> taken(members.size(), false);
        for (int i = 0; i < typed.size(); ++i) {
            const int position = positions.value(typed.at(i)->uri(), -1);
            if (position < 0 || taken.at(position))
                break;
            taken[position] = true;
            placed.append(std::make_pair(position, i));
        }
        if (placed.size() == typed.size()) {
            std::sort(placed.begin(), placed.end());
            QList<ResourcePtr> ordered;
            ordered.reserve(placed.size());
            for (const auto &entry : qAsConst(placed))
                ordered.append(typed.at(entry.second));
            return ordered;
        }
    }

    // The URIs are read once, not at every comparison; the sort meets the
    // same comparisons and so makes the same permutation.
    QVector<std::pair<QString, int>> byUri;
    byUri.reserve(typed.size());
    for (int i = 0; i < typed.size(); ++i)
        byUri.append(std::make_pair(typed.at(i)->uri(), i));
    std::sort(byUri.begin(), byUri.end(),
        [](const std::pair<QString, int> &a, const std::pair<QString, int> &b) { return a.first < b.first; });
    QList<ResourcePtr> candidates;
    candidates.reserve(typed.size());
    for (const auto &entry : qAsConst(byUri))
        candidates.append(typed.at(entry.second));

    if (!hasSequence)
        return candidates;

    // Pairs of position and URI rank, sorted stably by position, so the
    // items the sequence leaves out stay in URI order.
    QVector<std::pair<int, int>> ranked;
    ranked.reserve(candidates.size());
    for (int i = 0; i < candidates.size(); ++i)
        ranked.append(std::make_pair(positions.value(byUri.at(i).first, -1), i));
    std::stable_sort(ranked.begin(), ranked.end(),
        [](const std::pair<int, int> &a, const std::pair<int, int> &b) { return a.first < b.first; });

    QList<ResourcePtr> ordered;
    ordered.reserve(candidates.size());
    for (const auto &entry : qAsConst(ranked))
        ordered.append(candidates.at(entry.second));
    return ordered;
}

} // namespace

Document::Document()
    : ResourceWrapper()
    , d(new DocumentPrivate)
{
    d->modelPrivate = resource()->model().d;
}

Document::Document(ResourcePtr channel)
    : ResourceWrapper(channel)
    , d(new DocumentPrivate)
{
    d->modelPrivate = resource()->model().d;
}

Document::Document(const Document &other)
    : SpecificDocument(other)
    , ResourceWrapper(other)
    , d(new DocumentPrivate(*other.d))
{
}

Document::~Document() = default;

Document &Document::operator=(const Document &other)
{
    ResourceWrapper::operator=(other);
    *d = *other.d;
    return *this;
}

bool Document::operator==(const Document &other) const
{
    return ResourceWrapper::operator==(other);
}

bool Document::accept(DocumentVisitor *visitor)
{
    return visitor->visitRDFDocument(this);
}

bool Document::isValid() const
{
    return !isNull();
}

QString Document::title() const
{
    return normalize(propertyText(resource(), RSSVocab::self()->title()));
}

QString Document::description() const
{
    return normalize(propertyText(resource(), RSSVocab::self()->description()));
}

QString Document::link() const
{
    return propertyText(resource(), RSSVocab::self()->link()).trimmed();
}

DublinCore Document::dc() const
{
    return DublinCore(resource());
}

RivoraInfo Document::riv() const
{
    return RivoraInfo(resource());
}

QList<ResourcePtr> Document::itemResources() const
{
    const ResourcePtr channel = resource();
    const Model model = channel->model();
    bool hasSequence = false;
    const QList<NodePtr> members = sequenceMembers(channel, &hasSequence);
    // Unchanged statements name the same sequence, so the members decide.
    if (d->orderKnown && d->orderModelId == model.d->modelId && model.d->unchangedSince(d->orderRevision)
        && members.isSharedWith(d->orderMembers))
        return d->order;
    d->order = itemResourcesInOrder(channel, hasSequence, members);
    d->orderMembers = members;
    d->orderModelId = model.d->modelId;
    d->orderRevision = model.d->revision;
    d->orderKnown = true;
    return d->order;
}

QList<Item> Document::items() const
{
    const QList<ResourcePtr> resources = itemResources();
    const DocumentPtr document(new Document(*this));
    QList<Item> result;
    result.reserve(resources.size());
    for (const ResourcePtr &itemResource : resources)
        result.append(Item(itemResource, document));
    return result;
}

Image Document::image() const
{
    return Image(resource()->property(RSSVocab::self()->image())->asResource());
}

TextInput Document::textInput() const
{
    return TextInput(resource()->property(RSSVocab::self()->textinput())->asResource());
}

namespace {

// Whether the texts of property in the first items hold markup; guessed
// once, into *guess.
void guessItemMarkup(
    const Document &document, const PropertyPtr &property, bool *guessed, bool *guess, bool *containsMarkup)
{
    const int sampleSize = 10;
    if (!*guessed) {
        const QList<ResourcePtr> list = document.itemResources();
        if (!list.isEmpty()) {
            QString texts;
            for (int i = 0; i < qMin(sampleSize, list.size()); ++i)
                texts += propertyText(list.at(i), property);
            *guess = stringContainsMarkup(texts);
        }
        *guessed = true;
    }
    if (containsMarkup)
        *containsMarkup = *guess;
}

} // namespace

void Document::getItemTitleFormatInfo(bool *containsMarkup) const
{
    guessItemMarkup(
        *this, RSSVocab::self()->title(), &d->itemTitlesGuessed, &d->itemTitleContainsMarkup, containsMarkup);
}

void Document::getItemDescriptionFormatInfo(bool *containsMarkup) const
{
    guessItemMarkup(*this, RSSVocab::self()->description(), &d->itemDescriptionsGuessed,
        &d->itemDescriptionContainsMarkup, containsMarkup);
}

QString Document::debugInfo() const
{
    QString info = QStringLiteral("### Document: ###################\n");
    appendDumpField(info, "title: #", title());
    appendDumpField(info, "link: #", link());
    appendDumpField(info, "description: #", description());
    info += dc().debugInfo();
    info += riv().debugInfo();
    const Image documentImage = image();
    if (!documentImage.isNull())
        info += documentImage.debugInfo();
    const TextInput input = textInput();
    if (!input.isNull())
        info += input.debugInfo();
    const QList<Item> documentItems = items();
    for (const Item &item : documentItems)
        info += item.debugInfo();
    info += QLatin1String("### Document end ################\n");
    return info;
}

} // namespace RDF
} // namespace Rivora

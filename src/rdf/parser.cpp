#include "parser.h"

#include "../documentsource.h"
#include "document.h"
#include "literal.h"
#include "model.h"
#include "model_p.h"
#include "modelmaker.h"
#include "property.h"
#include "rdfvocab.h"
#include "resource.h"
#include "rss09vocab.h"
#include "rssvocab.h"
#include "sequence.h"
#include "statement.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QHash>
#include <QList>
#include <QMap>

namespace Rivora {
namespace RDF {

class Parser::ParserPrivate
{
public:
    // Used for the item-order elements only; .invalid never names a real
    // vocabulary.
    QString privateNamespace = QStringLiteral("http://rivora.invalid/rdf/parser/");
    QString itemIndexName = QStringLiteral("itemIndex");

    // Numbers top, if it is an RSS 0.90 item, and with subtree the RSS 0.90
    // items under it, from *next on.
    void indexRss090Items(QDomDocument &doc, const QDomElement &top, bool subtree, int *next) const;
    void convertRss090Statements(Model &model) const;
    void buildRss090ItemSequence(Model &model) const;
};

namespace {

bool isRss090Item(const QDomElement &element)
{
    return element.tagName() == QLatin1String("item") && element.namespaceURI() == RSS09Vocab::self()->namespaceURI();
}

} // namespace

void Parser::ParserPrivate::indexRss090Items(QDomDocument &doc, const QDomElement &top, bool subtree, int *next) const
{
    QList<QDomElement> items;
    if (isRss090Item(top))
        items.append(top);
    if (subtree) {
        // Collected first: Qt's list of the elements under top is live and
        // would be rebuilt after every element we add. It walks the tree
        // through its own node pointers, without recursion or a handle per
        // node.
        const QDomNodeList below = top.elementsByTagNameNS(RSS09Vocab::self()->namespaceURI(), QStringLiteral("item"));
        for (int i = 0; i < below.count(); ++i)
            items.append(below.item(i).toElement());
    }
    for (QDomElement item : qAsConst(items)) {
        QDomElement index = doc.createElementNS(privateNamespace, itemIndexName);
        index.appendChild(doc.createTextNode(QString::number((*next)++)));
        item.appendChild(index);
    }
}

void Parser::ParserPrivate::convertRss090Statements(Model &model) const
{
    RSS09Vocab *rss09 = RSS09Vocab::self();
    RSSVocab *rss = RSSVocab::self();
    QHash<QString, PropertyPtr> table;
    const QList<std::pair<PropertyPtr, PropertyPtr>> pairs = {{rss09->title(), rss->title()},
        {rss09->link(), rss->link()}, {rss09->description(), rss->description()}, {rss09->name(), rss->name()},
        {rss09->url(), rss->url()}, {rss09->image(), rss->image()}, {rss09->textinput(), rss->textinput()}};
    for (const auto &pair : pairs)
        table.insert(pair.first->uri(), pair.second);

    const QList<StatementPtr> statements = model.statements();
    for (const StatementPtr &statement : statements) {
        const auto it = table.constFind(statement->predicate()->uri());
        if (it != table.constEnd())
            model.addStatement(statement->subject(), it.value(), statement->object());
    }

    const QList<ResourcePtr> channels = model.resourcesWithType(rss09->channel());
    if (channels.isEmpty())
        return;
    const ResourcePtr channel = channels.first();
    const PropertyPtr type = RDFVocab::self()->type();
    model.removeStatement(channel, type, model.createResource(rss09->channel()->uri()));
    model.addStatement(channel, type, rss->channel());
}

void Parser::ParserPrivate::buildRss090ItemSequence(Model &model) const
{
    const QList<ResourcePtr> items = model.resourcesWithType(RSS09Vocab::self()->item());
    if (items.isEmpty())
        return;
    const QList<ResourcePtr> channels = model.resourcesWithType(RSSVocab::self()->channel());
    if (channels.isEmpty())
        return;

    const PropertyPtr order = model.createProperty(privateNamespace + itemIndexName);
    QMap<uint, ResourcePtr> byIndex;
    for (const ResourcePtr &item : items) {
        bool ok = false;
        const uint index = item->property(order)->asString().toUInt(&ok, 10);
        if (ok)
            byIndex.insert(index, item);
    }

    const SequencePtr sequence = model.createSequence(QString());
    model.addStatement(channels.first(), RSSVocab::self()->items(), sequence);
    const PropertyPtr type = RDFVocab::self()->type();
    const ResourcePtr itemClass = RSSVocab::self()->item();
    const PropertyPtr li = RDFVocab::self()->li();
    for (auto it = byIndex.constBegin(); it != byIndex.constEnd(); ++it) {
        sequence->append(it.value());
        model.addStatement(it.value(), type, itemClass);
        model.addStatement(sequence, li, it.value());
    }
}

Parser::Parser()
    : d(new ParserPrivate)
{
}

Parser::Parser(const Parser &other)
    : AbstractParser(other)
    , d(other.d)
{
}

Parser::~Parser() = default;

Parser &Parser::operator=(const Parser &other)
{
    d = other.d;
    return *this;
}

bool Parser::accept(const DocumentSource &source) const
{
    const QDomDocument doc = source.asDomDocument();
    if (doc.isNull())
        return false;
    const QDomElement root = doc.documentElement();
    if (root.isNull())
        return false;
    return root.namespaceURI() == RDFVocab::self()->namespaceURI();
}

SpecificDocumentPtr Parser::parse(const DocumentSource &source) const
{
    QDomDocument doc = source.asDomDocument();
    if (doc.isNull())
        return SpecificDocumentPtr(new Document());

    // The items are numbered in document order as the graph reader meets
    // them, so the tree is walked once: each element right before it is
    // read, and the subtrees the reader leaves alone as it passes them.
    int nextIndex = 0;
    Model model = ModelMaker().createFromXML(
        doc, [&](const QDomElement &element, bool subtree) { d->indexRss090Items(doc, element, subtree, &nextIndex); });
    // One scan answers the lookups below and the document's item order.
    model.d->resourcesWithTypes(model.d,
        QList<ResourcePtr>{RSS09Vocab::self()->channel(), RSSVocab::self()->channel(), RSSVocab::self()->item()});

    if (!model.resourcesWithType(RSS09Vocab::self()->channel()).isEmpty()) {
        d->convertRss090Statements(model);
        d->buildRss090ItemSequence(model);
    }

    const QList<ResourcePtr> channels = model.resourcesWithType(RSSVocab::self()->channel());
    if (channels.isEmpty())
        return SpecificDocumentPtr(new Document());
    return SpecificDocumentPtr(new Document(channels.first()));
}

QString Parser::format() const
{
    return QStringLiteral("rdf");
}

} // namespace RDF
} // namespace Rivora

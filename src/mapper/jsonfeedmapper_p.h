#ifndef RIVORA_MAPPER_JSONFEEDMAPPER_P_H
#define RIVORA_MAPPER_JSONFEEDMAPPER_P_H

#include "../category.h"
#include "../enclosure.h"
#include "../feed.h"
#include "../image.h"
#include "../imageimpl_p.h"
#include "../item.h"
#include "../jsonfeed/attachment.h"
#include "../jsonfeed/document.h"
#include "../jsonfeed/item.h"
#include "../mapper.h"

#include <QSharedPointer>

// Adapters from the JSON Feed model to the neutral one. Every call reads
// the model, which reads the parsed JSON.

namespace Rivora {

// Wraps a JsonFeed::Document in a Feed; any other document gives a null feed.
class JsonFeedMapper : public Mapper<Feed>
{
public:
    FeedPtr map(SpecificDocumentPtr document) const override;
};

class FeedJsonFeedImpl : public Feed
{
public:
    explicit FeedJsonFeedImpl(QSharedPointer<JsonFeed::Document> document);

    SpecificDocumentPtr specificDocument() const override;
    QList<ItemPtr> items() const override;
    QList<CategoryPtr> categories() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    ImagePtr image() const override;
    ImagePtr icon() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QString copyright() const override;
    QMultiMap<QString, QDomElement> extensionElements() const override;

private:
    QSharedPointer<JsonFeed::Document> m_document;
};

class ItemJsonFeedImpl : public Item
{
public:
    // feedAuthors: the feed's, which an item without its own has.
    ItemJsonFeedImpl(const JsonFeed::Item &item, const QList<PersonPtr> &feedAuthors);

    SpecificItemPtr specificItem() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    QString content() const override;
    uint datePublished() const override;
    uint dateUpdated() const override;
    QString id() const override;
    QList<PersonPtr> authors() const override;
    QString language() const override;
    QList<EnclosurePtr> enclosures() const override;
    QList<CategoryPtr> categories() const override;
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> extensionElements() const override;
    ImagePtr image() const override;

private:
    JsonFeed::Item m_item;
    QList<PersonPtr> m_feedAuthors;
};

// A tag: a term without scheme or label.
class CategoryJsonFeedImpl : public Category
{
public:
    explicit CategoryJsonFeedImpl(const QString &term);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    QString m_term;
};

class EnclosureJsonFeedImpl : public Enclosure
{
public:
    explicit EnclosureJsonFeedImpl(const JsonFeed::Attachment &attachment);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;

    // 0 when the size does not fit.
    int length() const override;

    // Whole seconds; 0 when the duration does not fit.
    uint duration() const override;

private:
    JsonFeed::Attachment m_attachment;
};

// Plain text as HTML: trimmed, "&", "<", ">" and '"' escaped, each line
// break (LF, CR LF or CR) as "<br/>". A null text stays null.
QString jsonFeedTextToHtml(const QString &text);

} // namespace Rivora

#endif

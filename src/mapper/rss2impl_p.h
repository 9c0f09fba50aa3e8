#ifndef RIVORA_MAPPER_RSS2IMPL_P_H
#define RIVORA_MAPPER_RSS2IMPL_P_H

#include "../category.h"
#include "../enclosure.h"
#include "../feed.h"
#include "../image.h"
#include "../item.h"
#include "../rss2/category.h"
#include "../rss2/document.h"
#include "../rss2/enclosure.h"
#include "../rss2/image.h"
#include "../rss2/item.h"

#include <QSharedPointer>

// Adapters from the RSS 0.9x/2.0 model to the neutral one. They copy
// nothing: every call reads the model, which reads the DOM.

namespace Rivora {

// Podcast data comes from the model as well.
class FeedRSS2Impl : public Feed
{
public:
    // The document must not be null: the getters use it without a check.
    explicit FeedRSS2Impl(QSharedPointer<RSS2::Document> document);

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
    PodcastInfo podcast() const override;

private:
    // Shared ownership keeps the document alive as long as the feed adapter, and
    // specificDocument() returns this same object.
    QSharedPointer<RSS2::Document> m_document;
};

// Does not override image(), so the version in Item applies. Several getters have fallbacks:
// link() and id() can use the guid, and dateUpdated() can use the publication date.
class ItemRSS2Impl : public Item
{
public:
    explicit ItemRSS2Impl(const RSS2::Item &item);

    // A new copy of the model item on each call, so pointers from two calls differ.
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
    // -1 when the item states no readable count.
    int commentsCount() const override;
    QString commentsLink() const override;
    QString commentsFeed() const override;
    QString commentPostUri() const override;
    QMultiMap<QString, QDomElement> extensionElements() const override;
    EpisodeInfo episode() const override;
    QList<MediaContent> media() const override;

private:
    RSS2::Item m_item;
};

// The term is the category's text and the scheme its domain attribute. RSS has no separate label,
// so label() is null.
class CategoryRSS2Impl : public Category
{
public:
    explicit CategoryRSS2Impl(const RSS2::Category &category);

    bool isNull() const override;
    QString term() const override;
    QString scheme() const override;
    QString label() const override;

private:
    RSS2::Category m_category;
};

class EnclosureRSS2Impl : public Enclosure
{
public:
    // url: the enclosure's URL completed; duration: the item's iTunes
    // duration, read once for all its enclosures.
    EnclosureRSS2Impl(const RSS2::Enclosure &enclosure, const QString &url, uint duration);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString type() const override;
    int length() const override;

    // From the item's iTunes duration, shared by all its enclosures.
    uint duration() const override;

private:
    RSS2::Enclosure m_enclosure;
    QString m_url;
    // In seconds, fixed at construction; 0 when the item has no readable duration. An item with
    // two enclosures reports the same value for both, not a share of it.
    uint m_duration;
};

// Can wrap a null image, as the feed's icon() does; isNull() tells the two cases apart.
class ImageRSS2Impl : public Image
{
public:
    explicit ImageRSS2Impl(const RSS2::Image &image);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    // Sizes above the int range are cut to its maximum, so a huge value never turns negative.
    int width() const override;
    int height() const override;

private:
    RSS2::Image m_image;
};

// Seconds of an iTunes duration as durationSeconds() reads it; 0 when
// unreadable or beyond the range of an enclosure duration.
uint itunesDurationSeconds(const QString &text);

} // namespace Rivora

#endif

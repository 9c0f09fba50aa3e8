#ifndef RIVORA_JSONFEED_ITEM_H
#define RIVORA_JSONFEED_ITEM_H

#include "../global.h"
#include "../image.h"
#include "../specificitem.h"
#include "attachment.h"
#include "author.h"

#include <QJsonObject>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Rivora {

class SpecificItemVisitor;

namespace JsonFeed {

// An object of a JSON Feed's "items". Members are read when asked for;
// a member of the wrong type reads as missing.
class RIVORA_EXPORT Item : public SpecificItem
{
public:
    // A null item.
    Item();
    explicit Item(const QJsonObject &object);
    Item(const Item &other);
    Item &operator=(const Item &other);
    ~Item() override;

    bool accept(SpecificItemVisitor *visitor) override;

    bool isNull() const;

    // A string as written; a number in its shortest decimal form.
    QString id() const;
    QString url() const;
    QString externalUrl() const;
    QString title() const;
    QString contentHtml() const;
    QString contentText() const;
    QString summary() const;
    // Never null pointers; their isNull() tells whether the item names one.
    ImagePtr image() const;
    ImagePtr bannerImage() const;

    // RFC 3339; 0 when missing or unreadable.
    uint datePublished() const;
    uint dateModified() const;

    // "authors", else the 1.0 "author".
    QList<Author> authors() const;

    // The strings of "tags".
    QStringList tags() const;
    QString language() const;
    QList<Attachment> attachments() const;

    // Members whose names start with "_".
    QJsonObject extensions() const;

    QString debugInfo() const;

private:
    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

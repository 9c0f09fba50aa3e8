#ifndef RIVORA_JSONFEED_DOCUMENT_H
#define RIVORA_JSONFEED_DOCUMENT_H

#include "../specificdocument.h"
#include "author.h"
#include "hub.h"
#include "item.h"

#include <QJsonObject>
#include <QList>
#include <QSharedPointer>
#include <QString>

class QJsonDocument;

namespace Rivora {

class DocumentVisitor;

namespace JsonFeed {

// A JSON Feed, version 1 or 1.1: the top-level object. Members are read
// when asked for; a member of the wrong type reads as missing, and a feed
// missing required members is still read.
class RIVORA_EXPORT Document : public SpecificDocument
{
public:
    // A null document: isValid() is false.
    Document();
    Document(const Document &other);
    Document &operator=(const Document &other);
    ~Document() override;

    // Wraps the top-level object; a null document when there is none.
    static Document fromJson(const QJsonDocument &document);

    bool accept(DocumentVisitor *visitor) override;

    // Whether "version" names JSON Feed 1 or 1.1: it starts with
    // "https://jsonfeed.org/version/1", or is the 1.0 URL over http.
    bool isValid() const override;
    QString debugInfo() const override;

    QString version() const;
    QString title() const;
    QString homePageUrl() const;
    QString feedUrl() const;
    QString description() const;
    QString userComment() const;
    QString nextUrl() const;
    // Never null pointers; their isNull() tells whether the feed names one.
    ImagePtr icon() const;
    ImagePtr favicon() const;

    // "authors", else the 1.0 "author".
    QList<Author> authors() const;
    QString language() const;
    bool expired() const;
    QList<Hub> hubs() const;
    QList<Item> items() const;

    // Members whose names start with "_".
    QJsonObject extensions() const;

private:
    explicit Document(const QJsonObject &object);

    class Private;
    QSharedPointer<Private> d;
};

} // namespace JsonFeed
} // namespace Rivora

#endif

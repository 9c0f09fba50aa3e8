#ifndef RIVORA_GLOBAL_H
#define RIVORA_GLOBAL_H

#include "rivora_export.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>

class QDebug;

namespace Rivora {

class Feed;
class Item;
class Person;
class Category;
class Enclosure;
class Image;
class SpecificDocument;
class SpecificItem;

// Copies of a pointer share one object, which is deleted with the last of them.
typedef QSharedPointer<Feed> FeedPtr;
typedef QSharedPointer<Item> ItemPtr;
typedef QSharedPointer<Person> PersonPtr;
typedef QSharedPointer<Category> CategoryPtr;
typedef QSharedPointer<Enclosure> EnclosurePtr;
typedef QSharedPointer<Image> ImagePtr;
typedef QSharedPointer<SpecificDocument> SpecificDocumentPtr;
typedef QSharedPointer<SpecificItem> SpecificItemPtr;

// Outcome of a parse or a load.
enum ErrorCode {
    Success = 0,
    Aborted = 1,
    // 2 to 4 are reserved and never produced.
    RetrieverError = 5,
    MalformedXml = 6,
    NoParserAccepted = 7,
    InvalidDocument = 8
};

// "Success", "Aborted", "RetrieverError", "MalformedXml", "NoParserAccepted"
// or "InvalidDocument"; a null string for any other value.
RIVORA_EXPORT QString errorCodeName(ErrorCode code);

// Writes the name, so that qDebug() << loader->errorCode() reads.
RIVORA_EXPORT QDebug operator<<(QDebug debug, ErrorCode code);

} // namespace Rivora

// Known to Qt's meta-type system (as Rivora::FeedPtr is, in feed.h), so that
// the signals carrying it can be connected across threads; the library
// registers both when it is loaded.
Q_DECLARE_METATYPE(Rivora::ErrorCode)

#endif

/*
 * Declares the library's model classes without defining them and gives each a shared-pointer
 * alias, so that headers can pass these objects around without including one another. It also
 * numbers the outcomes of a parse or a load.
 */
#ifndef RIVORA_GLOBAL_H
#define RIVORA_GLOBAL_H

#include "rivora_export.h"

#include <QSharedPointer>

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

} // namespace Rivora

#endif

#ifndef RIVORA_RIVORA_H
#define RIVORA_RIVORA_H

// Everything the library offers, in one include.

#include "abstractparser.h"
#include "atom/category.h"
#include "atom/content.h"
#include "atom/entry.h"
#include "atom/entrydocument.h"
#include "atom/feeddocument.h"
#include "atom/generator.h"
#include "atom/link.h"
#include "atom/parser.h"
#include "atom/person.h"
#include "atom/source.h"
#include "category.h"
#include "constants.h"
#include "documentsource.h"
#include "documentvisitor.h"
#include "elementwrapper.h"
#include "enclosure.h"
#include "feed.h"
#include "global.h"
#include "image.h"
#include "item.h"
#include "mapper.h"
#include "parsercollection.h"
#include "parsercollectionimpl.h"
#include "person.h"
#include "personimpl.h"
#include "rivora_export.h"
#include "specificdocument.h"
#include "specificitem.h"
#include "specificitemvisitor.h"
#include "tools.h"

#endif

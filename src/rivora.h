#ifndef RIVORA_RIVORA_H
#define RIVORA_RIVORA_H

// Everything the library offers, in one include.

#include "abstractparser.h"
#include "category.h"
#include "constants.h"
#include "dataretriever.h"
#include "documentsource.h"
#include "documentvisitor.h"
#include "elementwrapper.h"
#include "enclosure.h"
#include "feed.h"
#include "global.h"
#include "image.h"
#include "item.h"
#include "loader.h"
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

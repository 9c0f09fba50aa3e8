#ifndef RIVORA_RIVORA_H
#define RIVORA_RIVORA_H

// Everything the library offers, in one include.

#include "abstractparser.h"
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
#include "rss2/category.h"
#include "rss2/cloud.h"
#include "rss2/document.h"
#include "rss2/enclosure.h"
#include "rss2/image.h"
#include "rss2/item.h"
#include "rss2/parser.h"
#include "rss2/source.h"
#include "rss2/textinput.h"
#include "specificdocument.h"
#include "specificitem.h"
#include "specificitemvisitor.h"
#include "tools.h"

#endif

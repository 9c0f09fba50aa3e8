#ifndef RIVORA_CONSTANTS_H
#define RIVORA_CONSTANTS_H

#include "rivora_export.h"

#include <QString>

namespace Rivora {

// Namespace URIs of the vocabularies feeds commonly mix in.
RIVORA_EXPORT QString xmlNamespace();
RIVORA_EXPORT QString xhtmlNamespace();
RIVORA_EXPORT QString contentNameSpace();
RIVORA_EXPORT QString dublinCoreNamespace();
RIVORA_EXPORT QString itunesNamespace();
RIVORA_EXPORT QString commentApiNamespace();
RIVORA_EXPORT QString slashNamespace();

// The podcast namespace (podcast:guid, podcast:transcript, ...) and Media RSS.
RIVORA_EXPORT QString podcastNamespace();
RIVORA_EXPORT QString mediaRssNamespace();

namespace Atom {
RIVORA_EXPORT QString atom1Namespace();
RIVORA_EXPORT QString atom0_3Namespace();
} // namespace Atom

} // namespace Rivora

#endif

#ifndef RIVORA_FUZZSUPPORT_H
#define RIVORA_FUZZSUPPORT_H

#include "global.h"

#include <cstddef>
#include <cstdint>

class QByteArray;

namespace Rivora {
namespace Fuzz {

// Creates the application object and silences Qt's warnings (every
// malformed input logs one); call once from LLVMFuzzerInitialize.
void initialize(int *argc, char ***argv);

QByteArray bytes(const uint8_t *data, size_t size);

// Reads every neutral accessor of the feed and of everything it hands out,
// both dumps included.
void readFeed(const FeedPtr &feed);

} // namespace Fuzz
} // namespace Rivora

#endif

#ifndef RIVORA_GLOBAL_P_H
#define RIVORA_GLOBAL_P_H

namespace Rivora {

// Registers the types the library's signals carry with Qt's meta-type
// system; cheap after the first call.
void registerMetaTypes();

} // namespace Rivora

#endif

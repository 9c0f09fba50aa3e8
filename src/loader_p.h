#ifndef RIVORA_LOADER_P_H
#define RIVORA_LOADER_P_H

#include <QLoggingCategory>

namespace Rivora {

// The library's category "xw.rivora": info and above are on by default.
Q_DECLARE_LOGGING_CATEGORY(lcRivora)

} // namespace Rivora

#endif

/*
 * Exports the marked symbols while the library is built, and imports them elsewhere.
 */
#ifndef RIVORA_EXPORT_H
#define RIVORA_EXPORT_H

#include <QtCore/qglobal.h>

#if defined(RIVORA_BUILDING_LIBRARY)
#define RIVORA_EXPORT Q_DECL_EXPORT
#else
#define RIVORA_EXPORT Q_DECL_IMPORT
#endif

#endif

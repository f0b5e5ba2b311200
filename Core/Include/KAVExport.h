#pragma once

#include <QtGlobal>

/// Marks what the library exports; everything else in it is hidden.
#ifdef KAV_BUILDING_LIBRARY
#define KAV_EXPORT Q_DECL_EXPORT
#else
#define KAV_EXPORT Q_DECL_IMPORT
#endif

#pragma once

// The two functions through which a host reaches the library. It finds them by these plain names.

#include "IVELServiceFacade.h"
#include "KAVExport.h"

extern "C" {

/// Prepares the host's services and the data model for a data folder. It may be called any number of times.
KAV_EXPORT void initEngine(const QString& path);

/// A new facade, which the caller owns; null for any product code but exactly `c_PEX5`. The context and the plug-ins
/// must outlive it and all that it makes.
KAV_EXPORT IVELServiceFacade* getSHYSServiceFacade(const QString& productCode, IVELContextService* context,
                                                   const PluginFacadeList* pluginFacades);
}

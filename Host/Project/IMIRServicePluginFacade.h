#pragma once

#include "MIRContainers.h"
#include "TEF.h"

/// A plug-in of the host's services and update services.
class IMIRServicePluginFacade
{
public:
    virtual ~IMIRServicePluginFacade() = default;

    /// Subscribes to the events of one service. An upgrade calls it from several workers at once.
    virtual void loadPlugins(TEF::IPlugins& registry) = 0;
};

/// The plug-ins are borrowed. Where a pointer to a list is taken, null is the empty list.
using PluginFacadeList = MIRList<IMIRServicePluginFacade*>;

inline PluginFacadeList copyOf(const PluginFacadeList* facades)
{
    return facades ? *facades : PluginFacadeList();
}

#pragma once

#include "IMIRServicePluginFacade.h"

/// Marks a plug-in as the audit product's own. Such plug-ins take part in the upgrade of audit files, and all others
/// in the upgrade of the submitted-side copy.
class IKAVServicePluginFacade : public IMIRServicePluginFacade
{};

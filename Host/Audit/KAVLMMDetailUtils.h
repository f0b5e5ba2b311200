#pragma once

#include "IVELService.h"

namespace KAVLMMDetailUtils {

/// Makes `model` a new temporary model with empty tables for the detail lines and resources of the service's unit, in
/// which plug-ins lay out a material's details.
void initLMMDetailTmpModel(ORBModel& model, IVELJobService* service);

} // namespace KAVLMMDetailUtils

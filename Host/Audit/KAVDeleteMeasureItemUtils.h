#pragma once

#include "ORB.h"

namespace KAVDeleteMeasureItemUtils {

/// Gives a restored measure item the way of pricing that was submitted, if any was. Unless that is a formula, the
/// item is left without a formula row.
void setDeleteRecordEstiStyle(const ORBRecord& measure);

} // namespace KAVDeleteMeasureItemUtils

#pragma once

#include "ORB.h"

namespace KAVNewUpdateUtils {

/// Carries the analysis report into a rebuilt unit. There is nothing to do in this host, where that report is made of
/// the audit indices, which come with the copy of the unit.
inline void dealAnalyseReport(const ORBModel& /*older*/, const ORBModel& /*rebuilt*/) {}

} // namespace KAVNewUpdateUtils

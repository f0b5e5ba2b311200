#pragma once

#include "ORB.h"

namespace KAVJSHTWdoSummaryJCData {

/// Recalculates a summary table after its rows were matched. There is nothing to do in this host, whose summary
/// amounts are formulas and so always current.
inline void execute(const ORBTable& /*summary*/) {}

} // namespace KAVJSHTWdoSummaryJCData

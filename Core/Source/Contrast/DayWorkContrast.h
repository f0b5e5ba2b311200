#pragma once

#include "ORB.h"

/// Pairs the day-work titles of two units. A pair takes no values. A submitted title without a partner is added, with
/// its items, under the audited title that its parent was paired with or added as.
void contrastDayWork(const ORBModel& audited, const ORBModel& submitted);

#pragma once

#include "ORB.h"

/// Makes a unit that was built with its submitted side worth nothing on the audited side. Its rows keep what
/// identifies them, their GUIDs and links, their `_SS_` values and their twins. After a failure it is as it was.
void clearAuditedValues(const ORBModel& unit);

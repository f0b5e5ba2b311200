#pragma once

#include "ORB.h"

/// Appends a copy of every row, with its id, from a table that may keep `CostRatio` as a text, as the measure twins of
/// older audits do. A text that is no number gives 0.
void appendRowsWithNumericCostRatio(const ORBTable& target, const ORBTable& source);

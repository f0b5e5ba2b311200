#pragma once

#include "ORB.h"

/// Appends a copy of every row, with its id, from a table that may keep `CostRatio` as a text, as the measure twins of
/// older audits do. A text that is no number, such as "按实", leaves the ratio empty: no figure is made up for it.
void appendRowsWithNumericCostRatio(const ORBTable& target, const ORBTable& source);

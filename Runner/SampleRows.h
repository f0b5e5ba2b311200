#pragma once

/// The rows that are the same in every sample: all but its priced work and its nodes. The model is fresh from its
/// template, and each table's rows get the ids 1, 2, ...

#include "ORB.h"

void addSampleUnitRows(const ORBModel& unit);
void addSampleProjectRows(const ORBModel& bid);
/// The fees that a building or a single item keeps in its node.
void addSampleNodeRows(const ORBRecord& node);

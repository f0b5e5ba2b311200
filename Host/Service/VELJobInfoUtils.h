#pragma once

#include "Vocabulary.h"

/// What a unit's options say about it. An option that the unit lacks reads as 0 or as the empty text.
namespace VELJobInfoUtils {

int getNormDBID(const ORBModel& unit);
int getBQDBID(const ORBModel& unit);
QString getIndustryName(const ORBModel& unit);

} // namespace VELJobInfoUtils

namespace VELShareJobInfoUtils {

VELEstiType getEstiType(const ORBModel& unit);

} // namespace VELShareJobInfoUtils

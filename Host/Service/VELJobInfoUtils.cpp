/*
 * Reads single settings of a unit by option name, each call going back to the model through
 * optionValue or optionEnum with no copy kept here.
 */
#include "VELJobInfoUtils.h"

int VELJobInfoUtils::getNormDBID(const ORBModel& unit)
{
    return optionValue(unit, pfnNormDBID).toInt();
}

int VELJobInfoUtils::getBQDBID(const ORBModel& unit)
{
    return optionValue(unit, pfnBQDBID).toInt();
}

QString VELJobInfoUtils::getIndustryName(const ORBModel& unit)
{
    return optionValue(unit, pfnIndustry).toString();
}

VELEstiType VELShareJobInfoUtils::getEstiType(const ORBModel& unit)
{
    return optionEnum<VELEstiType>(unit, pfnEstiType);
}

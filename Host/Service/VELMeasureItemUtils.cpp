/*
 * Tells measure items apart by table, then by style or flag. isMeasureItem comes first in each
 * test, so an empty row ends it before a field is read.
 */
#include "VELMeasureItemUtils.h"

bool VELMeasureItemUtils::isMeasureItem(const ORBRecord& row)
{
    return row && row.table().isSelfName(ptnCSXMMeasureItem);
}

bool VELMeasureItemUtils::hasEstiStyle(const ORBRecord& row, EstiStyle style)
{
    return isMeasureItem(row) && row.hasField(pfnEstiStyle) && row.asEnum<EstiStyle>(pfnEstiStyle) == style;
}

bool VELMeasureItemUtils::isMesNormMeasureItem(const ORBRecord& row)
{
    return hasEstiStyle(row, EstiStyle::Norm);
}

bool VELMeasureItemUtils::isQuantifiableBill(const ORBRecord& row)
{
    return isMeasureItem(row) && flagIfPresent(row, pfnIsQuantifiableBill);
}

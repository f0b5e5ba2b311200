#include "KAVDeleteMeasureItemUtils.h"

#include "VELORBUtils.h"
#include "Vocabulary.h"

void KAVDeleteMeasureItemUtils::setDeleteRecordEstiStyle(const ORBRecord& measure)
{
    if (!measure.hasField(pfn_SS_EstiStyle) || measure.isNull(pfn_SS_EstiStyle))
        return;
    for (const QString& field : {pfnEstiStyle, pfnIsQuantifiableBill})
        VELShareORBUtils::copyFieldValue(measure, measure, field, c_sSSPrefix + field, true);
    if (measure.asEnum<EstiStyle>(pfnEstiStyle) != EstiStyle::Formula)
        measure.model().batchRemoveRecord(
            measure.detailRecords(ptnCSXMFormulaEstiItem, u'~' + pfnMeasureItemID, false));
}

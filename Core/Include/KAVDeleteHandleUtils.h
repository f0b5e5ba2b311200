#pragma once

#include "KAVExport.h"
#include "ORB.h"

#include <QStringList>

class IKAVService;

/// The keep rules: which business rows must survive a user's deletion because they, or rows below them, carry
/// submitted data. The rules only read, and no more than the row's own sub-tree. None of them uses the service.
class KAV_EXPORT KAVDeleteHandleUtils
{
public:
    /// The full names of the tables whose deleted rows may be cached.
    static QStringList getNeedCacheTables(IKAVService* service);
    /// The answer of the rule for the row's table; false for a table without one.
    static bool needCacheDataCenter(const ORBRecord& row, IKAVService* service);
    /// Whether a day-work title has a submitted amount of its own.
    static bool dealHasSSDayWorkItemTitleIDItemData(const ORBRecord& row);

    // By the row's own submitted values

    static bool needCacheLMMDetailData(const ORBRecord& row);
    static bool needCacheMixResLMMDetailData(const ORBRecord& row);
    static bool needCacheOtherItemData(const ORBRecord& row);
    static bool needCacheQTXMExtraExpenseItemData(const ORBRecord& row);
    static bool needCacheExtraExpenseData(const ORBRecord& row);
    static bool needCacheTaxItemData(const ORBRecord& row);
    static bool needCacheEngineeringEquipmentData(const ORBRecord& row);
    static bool needCacheInputVATSummaryData(const ORBRecord& row);
    static bool needCacheOtherHSEData(const ORBRecord& row);
    static bool needCacheDayWorkItemData(const ORBRecord& row);
    static bool needCacheBidDLFData(const ORBRecord& row);
    static bool needCacheResourceData(const ORBRecord& row);

    // Trees: by the row or any row below it

    static bool needCacheSummaryData(const ORBRecord& row);
    static bool needCacheSummaryDetailData(const ORBRecord& row);
    static bool needCacheProvisionalAmountDetailData(const ORBRecord& row);
    static bool needCacheOtherCostDetailDetailData(const ORBRecord& row);
    static bool needCacheProjectProvisionalResDetailData(const ORBRecord& row);
    static bool needCacheOverallServiceCostData(const ORBRecord& row);
    static bool needCacheVisaAndCompensationSummaryData(const ORBRecord& row);
    static bool needCacheBidTables(const ORBRecord& row);
    static bool needCacheBidNodeNestTable(const ORBRecord& row);

    // Titles: by their own submitted code or name, by their items, and by those of their sub-titles; the first three
    // at every depth, the others one level down

    static bool needCacheBQItemTitleData(const ORBRecord& row);
    static bool needCacheNormItemTitleData(const ORBRecord& row);
    static bool needCacheMeasureItemTitleData(const ORBRecord& row);
    static bool needCacheOtherItemTitleData(const ORBRecord& row);
    static bool needCacheExtraExpenseTitleData(const ORBRecord& row);
    static bool needCacheQTXMExtraExpenseTitleData(const ORBRecord& row);
    static bool needCacheOverallServiceCostTitleData(const ORBRecord& row);
    static bool needCacheDayWorkItemTitleData(const ORBRecord& row);

    // Priced work: by the row or any item, norm or line below it

    static bool needCacheBQItemData(const ORBRecord& row);
    static bool needCacheMeasureItemData(const ORBRecord& row);
    static bool needCacheNormItemData(const ORBRecord& row);
};

#include "KAVDeleteHandleUtils.h"

#include "CacheFormat.h"
#include "KAVConvStorage.h"
#include "MIRStrings.h"

#include <algorithm>

namespace {

using Rules = KAVDeleteHandleUtils;
using Rule = bool (*)(const ORBRecord&);

bool isDescribed(const ORBRecord& row)
{
    return !row.isNull(pfn_SS_Description);
}

bool isCoded(const ORBRecord& row)
{
    return !row.isNull(pfn_SS_Code);
}

bool isNonZero(const ORBRecord& row, const QString& field)
{
    return !sameValue(row.asFloat(field), 0.0);
}

bool isDescribedOrPriced(const ORBRecord& row)
{
    return isDescribed(row) || isNonZero(row, pfn_SS_Amount);
}

/// Whether a row of `table` that points at `row` passes. A table or link that is absent has no such rows.
bool anyDetail(const ORBRecord& row, const QString& table, const QString& link, Rule passes)
{
    return std::ranges::any_of(row.detailRecords(table, u'~' + link, false), passes);
}

/// Whether the row, or any row below it in its tree, passes.
bool anyInTree(const ORBRecord& row, Rule passes)
{
    return passes(row) ||
           std::ranges::any_of(childrenOf(row), [&](const ORBRecord& child) { return anyInTree(child, passes); });
}

bool holdsSubmitted(const ORBRecord& row, const QString& field)
{
    const ORBField value = row.findField(field);
    return value && !value.isNull();
}

/// A title of the submitted side shows its submitted code or name, even when nothing lies below it.
bool isSubmittedTitle(const ORBRecord& title)
{
    return holdsSubmitted(title, pfn_SS_Code) || holdsSubmitted(title, pfn_SS_Description);
}

enum class Reach { DirectSubTitles, WholeSubTree };

/// Whether the title or a sub-title within reach is a submitted one, passes `titlePasses` or has an item that passes.
bool titleHolds(const ORBRecord& row, Reach reach, const QString& items, const QString& link, Rule itemPasses,
                Rule titlePasses = nullptr)
{
    const auto holds = [&](const ORBRecord& title) {
        return isSubmittedTitle(title) || (titlePasses && titlePasses(title)) ||
               anyDetail(title, items, link, itemPasses);
    };
    const bool wholeSubTree = reach == Reach::WholeSubTree;
    return holds(row) ||
           std::ranges::any_of(row.detailRecords(row.table().fullName(), u'~' + pfnPID, wholeSubTree), holds);
}

bool measureOrItsNorms(const ORBRecord& row)
{
    return isCoded(row) || isDescribed(row) ||
           anyDetail(row, ptnCSXMNormItem, pfnMeasureItemID, Rules::needCacheNormItemData);
}

bool normOrItsLines(const ORBRecord& row)
{
    return isCoded(row) || anyDetail(row, row.tableSchema().nameSpace() + u':' + ptnLMMDetail, pfnNormItemID, isCoded);
}

/// By full name. Norms and detail lines, which have one rule in every namespace, are not listed.
const orb::NameMap<Rule>& rulesByTable()
{
    static const orb::NameMap<Rule> rules{
        {ptnFBFXBQItemTitle, Rules::needCacheBQItemTitleData},
        {ptnFBFXNormItemTitle, Rules::needCacheNormItemTitleData},
        {ptnFBFXBQItem, Rules::needCacheBQItemData},
        {ptnCSXMMeasureItemTitle, Rules::needCacheMeasureItemTitleData},
        {ptnCSXMMeasureItem, Rules::needCacheMeasureItemData},
        {ptnResource, Rules::needCacheResourceData},
        {ptnMixResLMMDetail, Rules::needCacheMixResLMMDetailData},
        {ptnSummary, Rules::needCacheSummaryData},
        {ptnYSBidSummary, Rules::needCacheSummaryData},
        {ptnTradeSummary_SummaryDetail, Rules::needCacheSummaryDetailData},
        {ptnBQTradeSummary_SummaryDetail, Rules::needCacheSummaryDetailData},
        {ptnOtherItemTitle, Rules::needCacheOtherItemTitleData},
        {ptnOtherItem, Rules::needCacheOtherItemData},
        {ptnDayWorkItemTitle, Rules::needCacheDayWorkItemTitleData},
        {ptnDayWorkItem, Rules::needCacheDayWorkItemData},
        {ptnProvisionalAmountDetail, Rules::needCacheProvisionalAmountDetailData},
        {ptnProjectProvisionalResDetail, Rules::needCacheProjectProvisionalResDetailData},
        {ptnVisaAndCompensationSummary, Rules::needCacheVisaAndCompensationSummaryData},
        {ptnQTXMExtraExpenseTitle, Rules::needCacheQTXMExtraExpenseTitleData},
        {ptnQTXMExtraExpenseItem, Rules::needCacheQTXMExtraExpenseItemData},
        {ptnExtraExpenseTitle, Rules::needCacheExtraExpenseTitleData},
        {ptnExtraExpense, Rules::needCacheExtraExpenseData},
        {ptnOverallServiceCost, Rules::needCacheOverallServiceCostData},
        {ptnAudiBudgetSubLettingDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnBIMConstructionDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnEstimateRangeDisparityDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnAudiMaterialStorageDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnMaterialTestDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnProjectQualityDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnOtherCostDetail, Rules::needCacheOtherCostDetailDetailData},
        {ptnEquipmentRateDetail, Rules::needCacheBidTables},
        {ptnProjectConstructRestDetail, Rules::needCacheBidTables},
        {ptnBidNode_BuildingIncentiveFee, Rules::needCacheBidNodeNestTable},
        {ptnBidNode_BuildingProjectProvisionalResDetail, Rules::needCacheBidNodeNestTable},
        {ptnBidNode_BuildingProjectSettlement, Rules::needCacheBidNodeNestTable},
        {ptnBidNode_BuildingProvisionalAmountDetail, Rules::needCacheBidNodeNestTable},
        {ptnBidDLF, Rules::needCacheBidDLFData},
        {ptnOverallServiceCostTitle, Rules::needCacheOverallServiceCostTitleData},
        {ptnTaxItem, Rules::needCacheTaxItemData},
        {ptnEngineeringEquipment, Rules::needCacheEngineeringEquipmentData},
        {ptnInputVATSummary, Rules::needCacheInputVATSummaryData},
        {ptnOtherHSE, Rules::needCacheOtherHSEData},
        {ptnVATFeesDetail, Rules::needCacheInputVATSummaryData},
    };
    return rules;
}

} // namespace

QStringList Rules::getNeedCacheTables(IKAVService* /*service*/)
{
    // clang-format off
    return {
        ptnFBFXNormItemTitle, ptnFBFXBQItemTitle, ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail,
        ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem, ptnCSXMNormItem, ptnCSXMLMMDetail, ptnResource,
        ptnOverallServiceCostTitle, ptnSummary, ptnTradeSummary_SummaryDetail, ptnBQTradeSummary_SummaryDetail,
        ptnAudiBQTradeSummary_SummaryDetail, ptnAudiTradeSummary_SummaryDetail, ptnOtherItemTitle, ptnOtherItem,
        ptnDayWorkItemTitle, ptnDayWorkItem, ptnProvisionalAmountDetail, ptnProjectProvisionalResDetail,
        ptnVisaAndCompensationSummary, ptnQTXMExtraExpenseTitle, ptnQTXMExtraExpenseItem, ptnExtraExpenseTitle,
        ptnBidDLF, ptnExtraExpense, ptnOverallServiceCost, ptnAudiBudgetSubLettingDetail, ptnAudiMaterialStorageDetail,
        ptnMaterialTestDetail, ptnProjectQualityDetail, ptnOtherCostDetail, ptnProjectConstructRestDetail,
        ptnEquipmentRateDetail, ptnBidNode_BuildingIncentiveFee, ptnBidNode_BuildingProjectProvisionalResDetail,
        ptnBidNode_BuildingProjectSettlement, ptnBidNode_BuildingProvisionalAmountDetail,
        ptnAudiBidNode_BuildingIncentiveFee, ptnAudiBidNode_BuildingProjectSettlement,
        ptnAudiBidNode_BuildingProjectProvisionalResDetail, ptnAudiBidNode_BuildingProvisionalAmountDetail, ptnTaxTitle,
        ptnTaxItem, ptnEngineeringEquipment, ptnTaxType, ptnInputVATSummary, ptnOtherHSE, ptnBIMConstructionDetail,
        ptnEstimateRangeDisparityDetail, ptnVATFeesDetail, ptnYSBidSummary,
    };
    // clang-format on
}

bool Rules::needCacheDataCenter(const ORBRecord& row, IKAVService* /*service*/)
{
    if (cacheFormat::isDetailLine(row))
        return needCacheLMMDetailData(row);
    if (KAVConvStorage::isNormItem(row))
        return needCacheNormItemData(row);
    const auto rule = rulesByTable().find(row.tableSchema().fullName());
    return rule != rulesByTable().end() && rule->second(row);
}

// clang-format off
bool Rules::needCacheLMMDetailData(const ORBRecord& row) { return isCoded(row); }
bool Rules::needCacheMixResLMMDetailData(const ORBRecord& row) { return isCoded(row); }
bool Rules::needCacheOtherItemData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheQTXMExtraExpenseItemData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheExtraExpenseData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheTaxItemData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheEngineeringEquipmentData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheInputVATSummaryData(const ORBRecord& row) { return isDescribed(row); }
bool Rules::needCacheOtherHSEData(const ORBRecord& row) { return row.hasField(pfn_SS_Description) && isDescribed(row); }
bool Rules::needCacheDayWorkItemData(const ORBRecord& row) { return isDescribedOrPriced(row); }

bool Rules::needCacheSummaryData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheSummaryDetailData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheProvisionalAmountDetailData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheOtherCostDetailDetailData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheProjectProvisionalResDetailData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheOverallServiceCostData(const ORBRecord& row) { return anyInTree(row, isDescribed); }
bool Rules::needCacheVisaAndCompensationSummaryData(const ORBRecord& row) { return anyInTree(row, isDescribedOrPriced); }
bool Rules::needCacheBidTables(const ORBRecord& row) { return anyInTree(row, isDescribedOrPriced); }
bool Rules::needCacheBidNodeNestTable(const ORBRecord& row) { return anyInTree(row, isDescribedOrPriced); }
bool Rules::needCacheMeasureItemData(const ORBRecord& row) { return anyInTree(row, measureOrItsNorms); }
bool Rules::needCacheNormItemData(const ORBRecord& row) { return anyInTree(row, normOrItsLines); }
// clang-format on

bool Rules::needCacheBQItemData(const ORBRecord& row)
{
    return isCoded(row) || isDescribed(row) || anyDetail(row, ptnFBFXNormItem, pfnBQItemID, needCacheNormItemData);
}

bool Rules::needCacheBidDLFData(const ORBRecord& row)
{
    return isDescribed(row) ||
           isNonZero(row, row.hasField(pfn_SS_JS_BalanceAmount) ? pfn_SS_JS_BalanceAmount : pfn_SS_Amount);
}

bool Rules::needCacheResourceData(const ORBRecord& row)
{
    // By the submitted code alone: a user may have cleared the audited one.
    const bool isProject = static_cast<bool>(findBusinessTable(row.model(), ptnBidNode));
    return !isProject && row.hasField(pfn_SS_Code) && isCoded(row);
}

bool Rules::dealHasSSDayWorkItemTitleIDItemData(const ORBRecord& row)
{
    return row.hasField(pfn_SS_DayWorkItemTitleID) && row.hasField(pfn_SS_Amount) && isNonZero(row, pfn_SS_Amount);
}

bool Rules::needCacheBQItemTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::WholeSubTree, ptnFBFXBQItem, pfnBQItemTitleID, needCacheBQItemData);
}

bool Rules::needCacheNormItemTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::WholeSubTree, ptnFBFXNormItem, pfnNormItemTitleID, needCacheNormItemData);
}

bool Rules::needCacheMeasureItemTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::WholeSubTree, ptnCSXMMeasureItem, pfnMeasureItemTitleID, needCacheMeasureItemData);
}

bool Rules::needCacheOtherItemTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::DirectSubTitles, ptnOtherItem, pfnOtherItemTitleID, isDescribed);
}

bool Rules::needCacheExtraExpenseTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::DirectSubTitles, ptnExtraExpense, pfnTitleID, isDescribed);
}

bool Rules::needCacheQTXMExtraExpenseTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::DirectSubTitles, ptnQTXMExtraExpenseItem, pfnExtraExpenseTitleID, isDescribed);
}

bool Rules::needCacheOverallServiceCostTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::DirectSubTitles, ptnOverallServiceCost, pfnOverallServiceCostTitleID,
                      needCacheOverallServiceCostData);
}

bool Rules::needCacheDayWorkItemTitleData(const ORBRecord& row)
{
    return titleHolds(row, Reach::DirectSubTitles, ptnDayWorkItem, pfnDayWorkItemTitleID, isDescribedOrPriced,
                      dealHasSSDayWorkItemTitleIDItemData);
}

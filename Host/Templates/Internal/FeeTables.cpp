/*
 * Declares the fee side of a unit as five groups of tables, which feeTables joins into one list.
 * Most tables come from a few builders, so a change to a builder reaches each table made with it.
 * Amounts are formulas that flow upwards: an item multiplies quantity by rate, a title sums its
 * items and child titles, and a trade summary sums its nested rows. The sums name tables and
 * fields as text, so a renamed table or link must be passed on to the builder that sums it.
 */
#include "Declarations.h"

/// What a unit has beside its priced work: other items, fees, taxes and summaries.
namespace declarations {

namespace {

Table title(const QString& fullName, const QString& displayName, const QString& keyName, const QString& items,
            const QString& link, const Fields& more = {}, bool hasTwins = noTwins)
{
    // Only direct items and direct child titles are added, because a child's amount already holds
    // all that lies below it. Items of 100 and 50 and a child title of 30 give 180.
    const QString amount = sumOf(items, pfnAmount, link, keyName) + " + " + sumOf(fullName, pfnAmount, pfnPID, keyName);
    return {fullName, displayName,
            tree(keyName, fullName) + texts({pfnSequenceNo, pfnDescription}) + money(pfnAmount, amount) + more,
            hasTwins};
}

Table item(const QString& fullName, const QString& displayName, const QString& keyName, const Fields& more)
{
    // The product is rounded on each row, so titles add up rounded figures: 2.5 at 3.333 is 8.3325
    // and counts as 8.33.
    return {fullName, displayName,
            key(keyName) + itemTexts() + floats({pfnQuantity, pfnRate}) + money(pfnAmount, "Quantity * Rate") +
                texts({pfnRemark}) + more,
            withTwins};
}

Table fee(const QString& fullName, const QString& displayName, const QString& keyName, const Fields& more = {})
{
    // The table is left without twins, because the flag is not given and defaults to false.
    return {fullName, displayName, key(keyName) + texts({pfnSequenceNo, pfnDescription}) + baseAmountFields() + more};
}

/// A title that the cache of deleted rows cannot bring back does not own its items, so it never takes them along.
Tables otherItemTables()
{
    // The rate template is held as a plain integer in both titles and items. Unlike a link, it
    // therefore gets a submitted copy in the audit.
    const Fields dayWorkRates = integers({pfnDayWorkGrossRateTempletID});
    // The flag NotSumToAmount keeps an other item out of the unit total in macroTable, but its
    // title still counts it, since title sums without a condition.
    return {
        title(ptnOtherItemTitle, "其他项目标题", pfnOtherItemTitleID, ptnOtherItem, pfnOtherItemTitleID),
        item(ptnOtherItem, "其他项目", pfnOtherItemID,
             ownedBy(pfnOtherItemTitleID, ptnOtherItemTitle) + flags({pfnNotSumToAmount})),
        title(ptnDayWorkItemTitle, "计日工标题", pfnDayWorkItemTitleID, ptnDayWorkItem, pfnDayWorkItemTitleID,
              integers({pfnCostTypeID}) + flags({pfnCanOperator}) + dayWorkRates, withTwins),
        item(ptnDayWorkItem, "计日工", pfnDayWorkItemID,
             ownedBy(pfnDayWorkItemTitleID, ptnDayWorkItemTitle) + dayWorkRates),
        unauditedTable(ptnDayWorkGrossRateTempletDict, "计日工取费模板",
                       key(pfnDayWorkGrossRateTempletID) + texts({pfnDescription}) + floats({pfnCostRatio})),
        title(ptnOtherHSETitle, "其他安全文明标题", pfnOtherHSETitleID, ptnOtherHSE, pfnOtherHSETitleID),
        item(ptnOtherHSE, "其他安全文明费", pfnOtherHSEID, refersTo(pfnOtherHSETitleID, ptnOtherHSETitle)),
        title(ptnOverallServiceCostTitle, "总承包服务费标题", pfnOverallServiceCostTitleID, ptnOverallServiceCost,
              pfnOverallServiceCostTitleID),
        amountTree(ptnOverallServiceCost, "总承包服务费", pfnOverallServiceCostID,
                   ownedBy(pfnOverallServiceCostTitleID, ptnOverallServiceCostTitle)),
        // Tied to their cost row by a plain number: these rows are not cached, so no deletion may reach them.
        item(ptnOverallServiceCostItem, "总承包服务内容", pfnOverallServiceCostItemID,
             required(integers({pfnOverallServiceCostID}))),
        item(ptnEngineeringEquipment, "工程设备", pfnEngineeringEquipmentID, {}),
    };
}

Tables extraExpenseTables()
{
    // ExtraExpenseID is the key of two tables here, the dictionary and the second set of items, so
    // read it together with its table. The dictionary has twins, but its Report flag is unaudited
    // and so stays out of both the copies and the twin.
    return {
        {ptnQTXMExtraExpenseDict, "独立费分类",
         key(pfnExtraExpenseID) + texts({pfnDescription}) + integers({pfnType}) + unaudited(flags({pfnReport})),
         withTwins},
        title(ptnQTXMExtraExpenseTitle, "独立费标题", pfnExtraExpenseTitleID, ptnQTXMExtraExpenseItem,
              pfnExtraExpenseTitleID, refersTo(pfnExtraExpenseID, ptnQTXMExtraExpenseDict)),
        item(ptnQTXMExtraExpenseItem, "独立费明细", pfnExtraExpenseItemID,
             ownedBy(pfnExtraExpenseTitleID, ptnQTXMExtraExpenseTitle)),
        title(ptnExtraExpenseTitle, "独立费标题", pfnTitleID, ptnExtraExpense, pfnTitleID),
        item(ptnExtraExpense, "独立费", pfnExtraExpenseID, ownedBy(pfnTitleID, ptnExtraExpenseTitle)),
    };
}

Tables detailTables()
{
    // Each tree is a table of its own, so sharing the key name DetailID causes no clash. Only the
    // first three enter the QTXMHJ total, which lists its tables by name in macroTable; a new
    // table counts there only once it is added to that list.
    return {
        amountTree(ptnProvisionalAmountDetail, "暂列金额", pfnProvisionalAmountDetailID),
        amountTree(ptnProjectProvisionalResDetail, "专业工程暂估价", pfnProjectProvisionalResDetailID),
        amountTree(ptnVisaAndCompensationSummary, "签证及索赔", pfnDetailID),
        amountTree(ptnMaterialTestDetail, "材料检验试验费", pfnDetailID),
        amountTree(ptnAudiBudgetSubLettingDetail, "预算包干费", pfnDetailID),
        amountTree(ptnAudiMaterialStorageDetail, "材料保管费", pfnDetailID),
        amountTree(ptnProjectQualityDetail, "工程优质费", pfnDetailID),
        amountTree(ptnProjectOtherCostDetail, "工程其他费用", pfnDetailID),
        amountTree(ptnOtherCostDetail, "其他费用", pfnDetailID),
        amountTree(ptnBIMConstructionDetail, "BIM应用费", pfnDetailID),
        amountTree(ptnEstimateRangeDisparityDetail, "概算幅度差", pfnDetailID),
    };
}

Table inputVATTable(const QString& fullName, const QString& displayName)
{
    // The table is passed to tree as its own parent table, so rows nest within the same table,
    // also when it is itself nested in a trade summary.
    return {fullName, displayName,
            tree(pfnID, fullName) + texts({pfnSequenceNo, pfnDescription, pfnRemark}) + flags({pfnExecute}) +
                integers({pfnInputTaxType, pfnVATFeeTypeDictID}) + baseAmountFields() +
                expression(pfnFullFeeJXSJAmount, DataType::Float)};
}

Tables taxTables()
{
    // Tax items refer to their title and type without being owned by them, so deleting either does
    // not take the items along.
    return {
        {ptnTaxTitle, "税金标题", tree(pfnTaxTitleID, ptnTaxTitle) + texts({pfnDescription})},
        {ptnTaxType, "税种", key(pfnTaxTypeID) + texts({pfnDescription})},
        item(ptnTaxItem, "税金项目", pfnTaxItemID,
             refersTo(pfnTaxTitleID, ptnTaxTitle) + refersTo(pfnTaxTypeID, ptnTaxType)),
        inputVATTable(ptnInputVATSummary, "进项税汇总"),
        inputVATTable(ptnVATFeesDetail, "增值税费用明细"),
    };
}

Table tradeSummary(const QString& fullName, const QString& detailName, const Fields& more)
{
    // The details form a tree, so only rows without a parent are summed. A root of 100 with
    // children of 60 and 40 gives 100, where a plain sum would give 200.
    return {fullName, "专业费用汇总",
            key(pfnTradeSummaryID) + texts({pfnCode, pfnDescription}) +
                nested(pfnSummaryDetail, {detailName, "专业费用明细", summaryFields(detailName)}) +
                money(pfnAmount, "SummaryDetail.Amount[IsNull(PID)].SUM") + more,
            withTwins};
}

Tables summaryTables()
{
    // The four fee tables that take this link refer to TradeSummary, not to BQTradeSummary. The
    // unit's Summary holds the same id as a plain integer, and so has a submitted copy of it.
    const Fields trade = refersTo(pfnTradeSummaryID, ptnTradeSummary);
    Tables tables{
        {ptnSummary, "费用汇总", summaryFields(ptnSummary) + integers({pfnTradeSummaryID}), withTwins},
        tradeSummary(
            ptnTradeSummary, ptnTradeSummary_SummaryDetail,
            nested(pfnInputVATSummaryDetail, inputVATTable(ptnTradeSummary_InputVATSummaryDetail, "专业进项税"))),
        tradeSummary(ptnBQTradeSummary, ptnBQTradeSummary_SummaryDetail, {}),
        fee(ptnHSEFees, "安全文明施工费", pfnHSEFeesID, trade),
        fee(ptnTradeLevyFees, "专业规费", pfnTradeLevyFeesID, trade),
        fee(ptnAdjustTradeLevyFees, "调整专业规费", pfnAdjustTradeLevyFeesID, trade),
        fee(ptnAdjustTradeHSEFees1, "调整安全文明施工费", pfnAdjustTradeHSEFeesID, trade),
    };
    // One fee table is made for each listed name, without a trade link, so these rows belong to
    // the unit as a whole.
    for (const QString& name : heBeiSpecialTables())
        tables.push_back(fee(name, "水电费", pfnID));
    return tables;
}

} // namespace

Tables feeTables()
{
    return otherItemTables() + extraExpenseTables() + detailTables() + taxTables() + summaryTables();
}

} // namespace declarations

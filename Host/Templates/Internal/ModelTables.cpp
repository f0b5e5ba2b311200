/*
 * Declares the tables that describe whole units, projects and reports, as opposed to single pieces
 * of priced work. Totals are built as formula text: macroTable names the unit's totals, summary
 * rows and cost indexes read those names, and a project node reads its unit's cost list and adds
 * the nodes below it. The edition decides which fields exist, so code that fills a field must test
 * the same condition. Whether a field is audited is settled by the wrappers around its group,
 * which makes the grouping as important as the fields.
 */
#include "Declarations.h"

/// The tables that describe a unit, a project and a project's reports as a whole.
namespace declarations {

namespace {

/// The amounts of a tree of titles. An item whose title is gone still counts.
QString totalOver(const QString& titles, const QString& items, const QString& link, const QString& itemCondition)
{
    // The link has the same name as the title's key, so `%3.%3` follows the link and reads that
    // key, which is null when the title is gone. Root titles already include their items and child
    // titles, so nothing is counted twice: a root of 100 with a child of 40 inside it, plus a
    // stray item of 25, gives 125. Where items form a tree, the caller's condition must keep only
    // the top ones.
    return QStringLiteral("%1.Amount[IsNull(PID.%3)].SUM + %2.Amount[IsNull(%3.%3) and %4].SUM")
        .arg(titles, items, link, itemCondition);
}

/// The totals that any expression of a unit may name, by the customary abbreviations.
Table macroTable(const Edition& edition)
{
    // An edition without an estimate type keeps these zeros. The names then still exist, and
    // expressions that use them can be evaluated.
    QString work = "0";
    QString labor = "0";
    QString measures = "0";
    if (edition.estiType() != VELEstiType::None) {
        // Norm items count only without a parent, as a parent's amount covers its children. Bill
        // items need no such filter, and "true" merely completes the condition.
        work = edition.estiType() == VELEstiType::Norm
                   ? totalOver(ptnFBFXNormItemTitle, ptnFBFXNormItem, pfnNormItemTitleID, "IsNull(PID)")
                   : totalOver(ptnFBFXBQItemTitle, ptnFBFXBQItem, pfnBQItemTitleID, "true");
        // Labour is read from the norm items in both kinds of unit, even where the work total
        // comes from the bill items.
        labor = ptnFBFXNormItem + ".NormLaborAmount[IsNull(PID)].SUM";
        measures = totalOver(ptnCSXMMeasureItemTitle, ptnCSXMMeasureItem, pfnMeasureItemTitleID, "IsNull(PID)");
    }
    QString otherItems = "OtherItem.Amount[not NotSumToAmount].SUM";
    // Every table named here must belong to the unit and have an Amount field, because the formula
    // finds it by name alone.
    for (const QString& table :
         {ptnDayWorkItem, ptnProvisionalAmountDetail, ptnProjectProvisionalResDetail, ptnOverallServiceCost,
          ptnVisaAndCompensationSummary, ptnQTXMExtraExpenseItem, ptnExtraExpense})
        otherItems += " + " + table + ".Amount.SUM";

    // These names are used as text by the starting summary rows, such as FBFXHJ in the first one,
    // so renaming one breaks those expressions. The last two use formula, not money, because they
    // repeat figures that are already rounded.
    const Fields priced = money("FBFXHJ", work) +       // the bills, or the norms of a norm unit
                          money("RGF", labor) +         // the labour in them
                          money("CSXMHJ", measures) +   // the measure items
                          money("QTXMHJ", otherItems) + // the other items
                          formula("CZYSGRHJ", "RGF") +
                          formula("BSZJFBQZOT", "FBFXHJ"); // quantities that are never locked
    // These must stay audit-only, because `_SS_Value` exists only in the audit table. With 200
    // submitted and 150 audited, SZJBL is (150 - 200) * 100 / 200 = -25.
    const Fields audit = formula("SSGCZJDX", "CostIndex._SS_Value[CostIndexID = 1]") + // the submitted cost
                         formula("SDGCZJDX", "CostIndex.Value[CostIndexID = 1]") +     // the audited cost
                         money("SZJBL", "(SDGCZJDX - SSGCZJDX) * 100 / SSGCZJDX");     // the change, in per cent
    // The table is unaudited because its values follow from other tables, whose own fields carry
    // the submitted copies.
    return propertyTable(ptnMacro, "费用代码", priced + auditOnly(audit), Use::Unaudited);
}

Table optionTable(const Edition& edition)
{
    // This group is left unwrapped, so each of its fields also gets an `_SS_` copy in the audit,
    // which shows under which settings the unit was submitted.
    const Fields pricing =
        texts({pfnProjectName, pfnRegion, pfnJobTplName, pfnNormDBSeriesID, pfnIndustry}) +
        integers({pfnEstiType, pfnBQEstiStyle, pfnBQDBID, pfnNormDBID, pfnTradeTypeID, pfnBQTradeID, pfnNormTradeID,
                  pfnTaxMethod, pfnAdjustFileNo, pfnTaxAdjustID, pfnChargingWay, pfnIsCompleteRate, pfnJC_CostSet}) +
        withDefault(pfnEstiByMarketRate, DataType::Boolean, "true") +
        withDefault(pfnMeasureItemEnable, DataType::Boolean, "true") +
        flags({pfnMultiTradeCalcCost, pfnBQNeedMultiTradeCalcCost});
    const Fields view =
        texts({pfnBGColor, pfnFilterResourceCondition, pfnFBFXFilterCondition, pfnCSXMFilterCondition}) +
        flags({pfnJustShowMainBQItem, pfnShowLMMDetail, pfnShowMacroBuildingNameInJobName, pfnBQLocked,
               pfnIsUpdateBQOrMeause});
    // JS_HTType is present only in settlement editions. addUnitRows sets it under the same
    // condition, and the two must change together.
    const Fields contract = withDefault(pfnJS_ResCanAdjust, DataType::Boolean, "true") +
                            onlyIf(edition.isSettlement(), integers({pfnJS_HTType}));
    // Defaults are expressions given as text, hence "2" and not 2.
    const Fields audit = withDefault(pfnAuditingProductType, DataType::Integer, edition.isSettlement() ? "2" : "0") +
                         withDefault(pfnAuditingProjType, DataType::Integer, "1") +
                         integers({pfnAuditingProcessType, pfnSHUpdateStep}) + texts({pfnSubmittedFile});
    // The audit settings are read-only, so they are set by the program and not by the user.
    return propertyTable(ptnOption, "工程选项", pricing + unaudited(view + contract) + auditOnly(readOnly(audit)));
}

Tables reportTables()
{
    // The folders are the second argument but come first in the result. Each report table links to
    // the folders of its own pair.
    const auto pair = [](const QString& reports, const QString& folders) {
        // The report type is a plain integer, not a link: its dictionary is declared only in
        // funcDataTables, while these folders are also part of every unit and project.
        return Tables{unauditedTable(folders, "报表文件夹",
                                     key(pfnReportFolderID) + integers({pfnReportTypeID}) + texts({pfnDescription})),
                      unauditedTable(reports, "报表",
                                     key(pfnReportID) + refersTo(pfnReportFolderID, folders) + texts({pfnDescription}) +
                                         withDefault(pfnIsCustomReport, DataType::Boolean, "false") +
                                         longTexts({pfnContent}))};
    };
    return pair(ptnReport, ptnReportFolder) + pair(ptnBuildingReport, ptnBuildingReportFolder) +
           Tables{unauditedTable(ptnCustomReport, "自定义报表",
                                 key(pfnReportID) + texts({pfnDescription}) + longTexts({pfnContent}))};
}

Table nodeTable(const Edition& edition)
{
    Fields buildingFees;
    // Fee tables are taken from the shared list of nested twins, because twinSchemas looks them up
    // there by full name. A fee table nested by hand and absent from that list would get no twin.
    for (const NestedTwinTable& fees : nestedTwinTables()) {
        if (fees.ownerTable == ptnBidNode)
            buildingFees = buildingFees + nested(fees.nestedField, amountTree(fees.table, "单项费用", fees.linkField,
                                                                              floats({pfnJS_ContractRate})));
    }
    // The total of the node's own unit, which is the cost index of id 1, and of the nodes below it.
    const QString amount = "ListValue(CostList, 1) + " + sumOf(ptnBidNode, pfnAmount, pfnPID, pfnBidNodeID);
    // This repeats facts about the node's unit on the node itself. It is unaudited, so it has no
    // submitted copies.
    const Fields unit = integers({pfnEstiType, pfnNormDBID, pfnBQDBID, pfnBQTradeID, pfnNormTradeID, pfnTradeTypeID}) +
                        texts({pfnIndustry, pfnTradeSummaryIDs}) + flags({pfnIsExistsVELFile, pfnMeasureItemIsEnable}) +
                        onlyIf(edition.isSettlement(), integers({pfnJS_HTType}));
    const Fields counts = integers({pfnBQItemCount_Add, pfnBQItemCount_Del, pfnBQItemCount_Edit, pfnNormItemCount_Add,
                                    pfnNormItemCount_Del, pfnNormItemCount_Edit});
    // CostList stands outside the unaudited part on purpose: Amount reads its first value, and the
    // audit needs the submitted list beside the audited one. Users can still change the node's
    // name and floor area, but not the tree or the copied unit data.
    return {ptnBidNode, "项目结构",
            readOnly(tree(pfnBidNodeID, ptnBidNode)) + texts({pfnNodeName}) +
                readOnly(unaudited(integers({pfnNodeType}) + unit) + longTexts({pfnCostList})) +
                money(pfnAmount, amount) + floats({pfn_FloorArea}) + buildingFees + auditOnly(readOnly(counts))};
}

/// The resources of all units, each with one detail row for every unit that uses it.
Table resourceSummaryTable(const Edition& edition)
{
    // The same group goes into the project row and into its detail rows, so both always have the
    // same identity and price fields.
    const Fields resource =
        resourceIdentity() + resourcePrices(edition) +
        onlyIf(edition.isSettlement(), copiesOf(c_sHTPrefix, texts({pfnCode}) + floats({pfnMarketRate})));
    // The node and resource ids are plain integers here, so they create no ownership between a
    // detail row and the unit it describes.
    const Table detail{ptnResource_ResourceDetail, "单位工程用量",
                       readOnly(key(pfnID) + unaudited(integers({pfnBidNodeID, pfnResID})) + resource +
                                floats({pfnQuantity, pfnAmount}))};
    // Quantity is rounded to four places, so 1.23456 + 2 gives 3.2346; money would cut it to
    // cents. Amount adds the units' own amounts instead of multiplying the total quantity by a
    // price, so it agrees with the units even when their roundings differ.
    return {ptnResource, "项目人材机汇总",
            key(pfnResID) + resource + nested(pfnResourceDetail, detail) +
                formula(pfnQuantity, "FRound(ResourceDetail.Quantity.SUM, 4)") +
                money(pfnAmount, "ResourceDetail.Amount.SUM")};
}

} // namespace

Tables unitTables(const Edition& edition)
{
    const Fields note = key(pfnID) + texts({pfnDescription}) + longTexts({pfnContent});
    // In CostIndex only the key and the value are audited, which yields the `_SS_Value` that
    // macroTable and the audit indexes read. The audit indexes have text results because their
    // expressions format numbers as text. Contract bill items store their amount as a plain
    // number, so it does not follow later changes of quantity or rate.
    return {
        macroTable(edition),
        {ptnCostIndex, "费用指标",
         key(pfnID) + unaudited(readOnly(integers({pfnCostIndexID})) + texts({pfnCode, pfnDescription})) +
             expression(pfnValue, DataType::Float)},
        {ptnProjectIndexInfo, "工程指标", key(pfnID) + texts({pfnName}) + expression(pfnIndex, DataType::Float)},
        auditOnlyTable(ptnAuditingIndexInfo, "审核指标",
                       key(pfnAuditingIndexInfoID) + texts({pfnName}) + expression(pfnNameExpr, DataType::Text) +
                           expression(pfnIndex, DataType::Text) + expression(pfnSelected, DataType::Boolean) +
                           integers({pfnIndexType})),
        auditOnlyTable(ptnAuditingLink, "审核依据链接", note),
        auditOnlyTable(ptnFilterCondition, "过滤条件", note),
        auditOnlyTable(ptnDeltaSummaryMacro, "增减汇总代码", note),
        auditOnlyTable(ptnContractBQItem, "合同清单",
                       key(pfnID) + itemTexts() + floats({pfnQuantity, pfnRate, pfnAmount})),
    };
}

Tables projectTables(const Edition& edition)
{
    const Fields node = integers({pfnBidNodeID});
    // The summary's link to its node gets no automatic copy, since links are skipped, so the
    // submitted node id is declared by hand. The audit index table has only names here, and its
    // values are held per node in IndexInfoDetail, whose rows go with either the index or the
    // node.
    return {
        propertyTable(ptnBidOption, "项目选项", integers({pfnBidType}) + flags({pfnOwnerLocked, pfnBidStruLocked}),
                      Use::Unaudited),
        nodeTable(edition),
        {ptnSummary, "项目费用汇总",
         summaryFields(ptnSummary) + ownedBy(pfnBidNodeID, ptnBidNode) + copiesOf(c_sSSPrefix, node) +
             integers({pfnSummaryItemType}),
         withTwins},
        {ptnYSBidSummary, "预算项目汇总", summaryFields(ptnYSBidSummary), withTwins},
        resourceSummaryTable(edition),
        unauditedTable(ptnResCompare, "人材机对比", key(pfnID) + resourceIdentity()),
        {ptnProvisionalResource, "暂估材料",
         key(pfnID) + refersTo(pfnResID, ptnResource) + resourceIdentity() + texts({pfnRelatedResIDs})},
        {ptnBidderCostView, "造价一览", key(pfnID) + texts({pfnCode, pfnDescription, pfnContent})},
        amountTree(ptnBidDLF, "项目独立费", pfnDetailID, onlyIf(edition.isSettlement(), floats({pfnJS_BalanceAmount}))),
        amountTree(ptnProjectConstructRestDetail, "工程建设其他费", pfnDetailID),
        amountTree(ptnEquipmentRateDetail, "设备购置费", pfnDetailID),
        auditOnlyTable(ptnAuditingIndexInfo, "审核指标", key(pfnAuditingIndexInfoID) + texts({pfnName})),
        auditOnlyTable(ptnIndexInfoDetail, "审核指标明细",
                       key(pfnID) + ownedBy(pfnAuditingIndexInfoID, ptnAuditingIndexInfo) +
                           ownedBy(pfnBidNodeID, ptnBidNode) + floats({pfnIndex})),
        auditOnlyTable(ptnJSSH_OrgHTNBidNode, "原合同内结构",
                       key(pfnID) + node + texts({pfnNodeName}) + floats({pfnAmount})),
    };
}

Tables sharedTables(const Edition& edition)
{
    // These fields exist in every edition, settlement or not, so code may read them without
    // testing the edition.
    const Fields settlement = flags({pfnJS_UnifiedAdjust, pfnJS_EquipmentCurPeriodLaborBlance}) +
                              floats({pfnJS_ContractAmount}) +
                              integers({pfnJS_InputMethodID, pfnJS_LaborBalanceStyle, pfnJS_MaterialBalanceStyle,
                                        pfnJS_MachineBalanceStyle, pfnJS_RGPointAdjustStyle, pfnJS_GXPointAdjustStyle,
                                        pfnJS_CLPointAdjustStyle, pfnJS_ZGPointAdjustStyle});
    const Fields described = texts({pfnDescription, pfnContent});
    return reportTables() +
           Tables{
               optionTable(edition),
               propertyTable(ptnJS_Option, "结算选项", settlement),
               {ptnProjectInfo, "工程信息", key(pfnProjectInfoID) + described},
               {ptnProjectAttr, "工程特征", key(pfnProjectAttrID) + described},
               unauditedTable(ptnGrossRateTypeDict, "费用类别", key(pfnGrossRateTypeID) + texts({pfnDescription})),
               auditOnlyTable(ptnAuditingProcessInfo, "审核过程", key(pfnID) + described),
           };
}

Tables funcDataTables()
{
    // This BidNode shares its name with the project's table but is a smaller one, without amounts
    // or nested fees. Having no edition to test, it always includes JS_HTType.
    return reportTables() +
           Tables{
               unauditedTable(
                   ptnBidNode, "项目结构",
                   tree(pfnBidNodeID, ptnBidNode) + integers({pfnNodeType, pfnJS_HTType}) +
                       texts({pfnNodeName, pfnReportAttributes, pfnReportIDs, pfnReportFolderIDs, pfnReportMacroIDs})),
               unauditedTable(ptnReportTypeDict, "报表类别", key(pfnReportTypeID) + texts({pfnDescription})),
               unauditedTable(ptnDesktopInfo, "界面设置", key(pfnID) + texts({pfnName, pfnValue})),
           };
}

} // namespace declarations

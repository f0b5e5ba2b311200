/*
 * Declares the tables for the priced work of a unit by joining small lists of fields, and hands
 * them out through workTables. The calculated columns are formula texts that build on one another:
 * line amounts are summed into norms, norms into bills, measure items or norm titles, and those in
 * turn into titles, while a resource sums the quantities of the lines that use it. The edition
 * chooses between the bill tables and the norm tables and adds the settlement columns. The same
 * declarations serve the priced and the audit template; wrappers such as unaudited, auditOnly and
 * twinOnly mark the fields that differ between them.
 */
#include "Declarations.h"

/// The priced work of a unit: titles, bills, measure items, norms, detail lines and resources.
namespace declarations {

namespace {

/// The fields of a norm, and of a bill, for one kind of cost. "Norm..." figures are direct costs, before overheads.
struct CostFields
{
    // Its integer value goes into the condition on ResCostType by which normTable picks the lines
    // of this kind.
    CostType type;
    QString amount;
    QString rate;
};

// Both normTable and billCosts loop over this list, so an entry added here gives a new pair of
// columns to norms and to bills alike, under the same names.
std::vector<CostFields> directCosts()
{
    return {{CostType::Labor, pfnNormLaborAmount, pfnNormLaborRate},
            {CostType::Material, pfnNormMaterialAmount, pfnNormMaterialRate},
            {CostType::Machine, pfnNormMachineAmount, pfnNormMachineRate},
            {CostType::Equipment, pfnNormEquipmentAmount, pfnNormEquipmentRate},
            {CostType::PrimaryMaterial, pfnNormPrimaryMaterialAmount, pfnNormPrimaryMaterialRate}};
}

// The division is formula text, so a table that uses this must also have a Quantity field. An
// amount of 250 over a quantity of 4 gives a rate of 62.5.
Fields ratePerUnit(const QString& rate, const QString& amount)
{
    return money(rate, amount + " / Quantity");
}

Fields rowState()
{
    return unaudited(texts({pfnBGColor}) + flags({pfnIsPreDeleted}));
}

// The test for settlement stands here, so norms, bills and measure items can add the result
// without asking which edition they are in.
Fields contractFields(const Edition& edition)
{
    return onlyIf(edition.isSettlement(), floats({pfnJS_ContractQuantity, pfnJS_ContractRate, pfnJS_ContractAmount}));
}

/// A composite rate, which is `worth` spread over the quantity unless it is locked, and the amount at that rate.
Fields lockableRate(const QString& worth)
{
    // The amount follows the rounded rate and not `worth` itself: a worth of 1000 over a quantity
    // of 3 gives a rate of 333.33 and an amount of 999.99. With the lock on, `worth` has no
    // effect. It is put in brackets because callers pass sums, of which only the last term would
    // otherwise be divided.
    return unaudited(flags({pfnBQRateLocked}) + floats({pfnLockedBQRate})) +
           formula(pfnRate, "IIF(BQRateLocked, LockedBQRate, FRound((" + worth + ") / Quantity, 2))") +
           money(pfnAmount, "Rate * Quantity");
}

// `itemsSum` must cover only what lies directly in a title, since the amounts of its child titles
// are added here. Items of 300 and two child titles of 100 and 50 make 450.
Table titleTable(const QString& fullName, const QString& displayName, const QString& keyName, const QString& itemsSum,
                 const Fields& more)
{
    return {fullName, displayName,
            tree(keyName, fullName) + texts({pfnCode, pfnDescription}) + floats({pfnQuantity}) +
                money(pfnAmount, itemsSum + " + " + sumOf(fullName, pfnAmount, pfnPID, keyName)) +
                unaudited(texts({pfnBGColor})) + more};
}

// `nameSpace` is put before both the table's own name and that of its norm table, so lines always
// belong to norms of their own namespace.
Table lineTable(const QString& nameSpace)
{
    // The dotted names follow a link to the norm or the resource. A usage of 0.5 with the default
    // factor 1 in a norm of quantity 10 gives a quantity of 5, and at a rate of 20 an amount of
    // 100. ResCostType brings the resource's kind onto the line, where the conditions in
    // directCost can test it.
    const Fields pricing = floats({pfnOriginalUsage, pfnUsage}) + withDefault(pfnFactor1, DataType::Float, "1") +
                           formula(pfnQuantity, "FRound(Usage * Factor1 * NormItemID.Quantity, 4)") +
                           formula(pfnRate, "ResID.Rate") + money(pfnAmount, "Quantity * Rate") +
                           unaudited(formula(pfnResCostType, "ResID.CostTypeID", DataType::Integer));
    // A line has no code or description of its own: its submitted ones are those of its submitted resource.
    return {nameSpace + ptnLMMDetail, "人材机明细",
            key(pfnLMMDetailID) + ownedBy(pfnNormItemID, nameSpace + ptnNormItem) + refersTo(pfnResID, ptnResource) +
                pricing + expression(pfnBudgetBaseQuantity, DataType::Float) +
                expression(pfnMarketBaseQuantity, DataType::Float) + unaudited(flags({pfnIsPreDeleted})) +
                copiesOf(c_sSSPrefix, resourceIdentity()) + twinOnly(resourceIdentity()),
            withTwins};
}

/// A direct cost of a norm: that of its lines and of its sub-norms, and nothing without a quantity.
Fields directCost(const QString& amount, const QString& rate, const QString& lineCondition)
{
    // The line and norm tables are named without their namespace, so norms of bills and norms of
    // measure items get the same formula text.
    const QString lines = sumOf(ptnLMMDetail, pfnAmount, pfnNormItemID, pfnNormItemID, lineCondition);
    // This sums the very column being declared, one level down the tree, so sub-norms of any depth
    // are included. The line condition need not be repeated, as the child's column has already
    // applied it.
    const QString subNorms = sumOf(ptnNormItem, amount, pfnPID, pfnNormItemID);
    // Lines of 80 and sub-norms of 20 make an amount of 100, and with a quantity of 4 a rate of
    // 25. With a quantity of 0 the amount is 0, whatever the lines and sub-norms hold.
    return money(amount, QStringLiteral("IIF(Quantity, %1 + %2, 0)").arg(lines, subNorms)) + ratePerUnit(rate, amount);
}

// `link` is the field that leads to `owner`, the bill, norm title or measure item that the norm
// belongs to. QDL reads the owner's quantity through it, so every owner table must have a Quantity
// field.
Table normTable(const Edition& edition, const QString& nameSpace, const QString& link, const QString& owner,
                const Fields& more)
{
    // The total has no condition and so takes in a line whatever its kind, while each column that
    // the loop adds counts the lines of one kind only.
    Fields costs = directCost(pfnNormAmount, pfnNormRate, {});
    for (const CostFields& cost : directCosts())
        costs = costs + directCost(cost.amount, cost.rate, QStringLiteral("ResCostType = %1").arg(int(cost.type)));
    // A unit priced by norms adds its overheads in the summary.
    const bool withOverheads = edition.estiType() == VELEstiType::BillList;
    // With a CostRatio of 15, a NormAmount of 200 becomes 200 * 115 / 100 = 230.
    const QString amount = withOverheads ? "NormAmount * (100 + _GrossRateTempletID.CostRatio) / 100" : pfnNormAmount;

    // One list for copiesOf and twinOnly, so that the prefixed copies and the twin's fields stay
    // the same set.
    const Fields resourceTypes = integers({pfnCostTypeID, pfnMixResTypeID});
    return {nameSpace + ptnNormItem, "定额子目",
            tree(pfnNormItemID, nameSpace + ptnNormItem) + ownedBy(link, owner) + refersTo(pfnResID, ptnResource) +
                refersTo(pfn_GrossRateTempletID, ptnGrossRateTempletDict) + itemTexts() + texts({pfn_Code}) +
                integers({pfnNormItemType, pfnDBID}) + unaudited(formula(pfnQDL, link + ".Quantity")) +
                quantityFields() + costs + money(pfnAmount, amount) + ratePerUnit(pfnRate, pfnAmount) +
                contractFields(edition) + rowState() +
                unaudited(texts({pfnTypeTags, pfnHashCodeInNormDB}) + flags({pfnIsSeedling})) +
                copiesOf(c_sSSPrefix, resourceTypes) + twinOnly(resourceTypes) +
                auditOnly(longTexts({pfnAuditingBasis})) + more,
            withTwins};
}

/// A bill's direct costs, and the share of each kind in its composite rate.
Fields billCosts()
{
    // Only norms without a parent are summed, since a norm's figure already includes its
    // sub-norms. A norm of 100, of which 20 is a sub-norm, adds 100 to the bill; without the
    // condition it would add 120.
    const auto ofNorms = [](const QString& field) {
        return money(field, sumOf(ptnNormItem, field, pfnBQItemID, pfnBQItemID, "IsNull(PID)"));
    };
    Fields costs = ofNorms(pfnNormAmount);
    for (const CostFields& cost : directCosts())
        costs = costs + ofNorms(cost.amount) + ratePerUnit(cost.rate, cost.amount);
    // The bill's final Amount and Rate, which may rest on a locked rate, are split in proportion
    // to the direct costs. An Amount of 1200 with labor at 300 of a NormAmount of 1000 gives a
    // LaborAmount of 360. Material and machine get a rate only, taken straight from Rate. The
    // table must therefore also use lockableRate, which declares Rate and Amount.
    return costs + money(pfnLaborAmount, "Amount * NormLaborAmount / NormAmount") +
           ratePerUnit(pfnLaborRate, pfnLaborAmount) +
           money(pfnEquipmentAmount, "Amount * NormEquipmentAmount / NormAmount") +
           ratePerUnit(pfnEquipmentRate, pfnEquipmentAmount) +
           money(pfnMaterialRate, "Rate * NormMaterialAmount / NormAmount") +
           money(pfnMachineRate, "Rate * NormMachineAmount / NormAmount");
}

Tables billTables(const Edition& edition)
{
    // Shared by titles and bills; norms declare the same field for themselves in normTable.
    const Fields basis = auditOnly(longTexts({pfnAuditingBasis}));
    return {
        titleTable(ptnFBFXBQItemTitle, "分部", pfnBQItemTitleID,
                   sumOf(ptnFBFXBQItem, pfnAmount, pfnBQItemTitleID, pfnBQItemTitleID),
                   refersTo(pfnGrossRateTempletID, ptnGrossRateTempletDict) + unaudited(flags({pfnBQRateLocked})) +
                       basis),
        {ptnFBFXBQItem, "分部分项清单",
         key(pfnBQItemID) + ownedBy(pfnBQItemTitleID, ptnFBFXBQItemTitle) +
             refersTo(pfn_GrossRateTempletID, ptnGrossRateTempletDict) + itemTexts() +
             texts({pfnAddiCode, pfnFileCode}) + integers({pfnBQItemType, pfnDBID}) + quantityFields() +
             lockableRate(sumOf(ptnNormItem, pfnAmount, pfnBQItemID, pfnBQItemID, "IsNull(PID)")) + billCosts() +
             contractFields(edition) + rowState() + unaudited(texts({pfnTypeTags})) + basis,
         withTwins},
        unauditedTable(ptnFBFXBQWorkScope, "清单工作内容",
                       key(pfnBQWorkScopeID) + ownedBy(pfnBQItemID, ptnFBFXBQItem) + texts({pfnDescription})),
        normTable(edition, pnsFBFX, pfnBQItemID, ptnFBFXBQItem, refersTo(pfnBQWorkScopeID, ptnFBFXBQWorkScope)),
        lineTable(pnsFBFX),
    };
}

// With no bills in between, norms belong straight to a title, which sums them itself and leaves
// sub-norms out as a bill would.
Tables normUnitTables(const Edition& edition)
{
    return {
        titleTable(ptnFBFXNormItemTitle, "分部", pfnNormItemTitleID,
                   sumOf(ptnNormItem, pfnAmount, pfnNormItemTitleID, pfnNormItemTitleID, "IsNull(PID)"),
                   auditOnly(longTexts({pfnAuditingBasis}))),
        normTable(edition, pnsFBFX, pfnNormItemTitleID, ptnFBFXNormItemTitle, {}),
        lineTable(pnsFBFX),
    };
}

/// A measure item is worth its formula for each unit of its quantity, or else its norms and its child items.
Table measureItemTable(const Edition& edition)
{
    // lockableRate divides this by Quantity, so the formula branch multiplies by it first. Formula
    // rows of 500 at a quantity of 2 are worth 1000, which gives a rate of 500 and an amount of
    // 1000. In the other style, norms of 300 and child items of 200 are worth 500 in all, which
    // gives a rate of 250. A row with no style set takes the default 1 and is priced by formula.
    const QString worth = QStringLiteral("IIF(EstiStyle = 1, Quantity * %1, %2 + %3)")
                              .arg(sumOf(ptnCSXMFormulaEstiItem, pfnAmount, pfnMeasureItemID, pfnMeasureItemID),
                                   sumOf(ptnNormItem, pfnAmount, pfnMeasureItemID, pfnMeasureItemID, "IsNull(PID)"),
                                   sumOf(ptnMeasureItem, pfnAmount, pfnPID, pfnMeasureItemID));
    const QString organisational = sumOf(ptnMeasureItem, pfnOrgAmount, pfnPID, pfnMeasureItemID);
    // An item priced by formula, or one without a quantity, counts wholly as OrgAmount; otherwise
    // only the OrgAmount of its child items does. TechAmount is the remainder, so the two always
    // add up to Amount: 500 with 120 from the children leaves 380.
    const Fields split = money(pfnOrgAmount, "IIF(EstiStyle = 1 or not Quantity, Amount, " + organisational + ")") +
                         ratePerUnit(pfnOrgRate, pfnOrgAmount) + money(pfnTechAmount, "Amount - OrgAmount");
    const Fields formulaValues = floats({pfnBaseAmount, pfnCostRatio}) + texts({pfnBaseAmountExpr});
    // These get the copies under c_sSDPrefix. removeProcessType in OlderTemplates.cpp finds them
    // by that prefix alone, so a field added here is removed there too.
    const Fields audited = quantityFields() + floats({pfnRate, pfnAmount}) + split + texts({pfnRateDetail});
    // Only a rate lock freezes an item: one that is added or restored later is calculated from its contents.
    const Fields dynamicCalc = withDefault(pfnDynamicCalc, DataType::Boolean, "true");

    return {ptnCSXMMeasureItem, "措施项目",
            tree(pfnMeasureItemID, ptnCSXMMeasureItem) + ownedBy(pfnMeasureItemTitleID, ptnCSXMMeasureItemTitle) +
                itemTexts() + texts({pfnFileCode, pfnRateDetail}) + withDefault(pfnEstiStyle, DataType::Integer, "1") +
                flags({pfnIsQuantifiableBill}) + integers({pfnDBID, pfnAutoTradeSummaryID}) + quantityFields() +
                lockableRate(worth) + split + contractFields(edition) + rowState() + auditOnly(dynamicCalc) +
                copiesOf(c_sSSPrefix, formulaValues + texts({pfnBaseAmountRemark})) + twinOnly(formulaValues) +
                copiesOf(c_sSDPrefix, audited + formulaValues),
            withTwins};
}

Tables measureTables(const Edition& edition)
{
    const Fields measure = ownedBy(pfnMeasureItemID, ptnCSXMMeasureItem);
    // The title sums only items without a parent, so a child item reaches it through its parent's
    // amount and is not counted twice.
    return {
        titleTable(ptnCSXMMeasureItemTitle, "措施标题", pfnMeasureItemTitleID,
                   sumOf(ptnMeasureItem, pfnAmount, pfnMeasureItemTitleID, pfnMeasureItemTitleID, "IsNull(PID)"),
                   integers({pfnTradeSummaryID})),
        measureItemTable(edition),
        unauditedTable(ptnCSXMFormulaEstiItem, "措施计算公式",
                       key(pfnFormulaEstiItemID) + measure + baseAmountFields() + texts({pfnBaseAmountRemark}) +
                           formula(pfnShowBaseAmountRemark, pfnBaseAmountRemark, DataType::Text)),
        unauditedTable(ptnCSXMMeasureWorkScope, "措施工作内容",
                       key(pfnMeasureWorkScopeID) + measure + texts({pfnDescription})),
        normTable(edition, pnsCSXM, pfnMeasureItemID, ptnCSXMMeasureItem,
                  refersTo(pfnMeasureWorkScopeID, ptnCSXMMeasureWorkScope)),
        lineTable(pnsCSXM),
    };
}

Tables resourceTables(const Edition& edition)
{
    // Starting from 0 keeps the formula valid when no line table is added below. Otherwise it
    // becomes 0 plus one sum for each of the two line tables, so uses of 2.5 and 1.5 give 4.
    QString quantity = "0";
    // Self is the resource whose row is being calculated. Use in a mix makes a resource referred
    // to, but adds nothing to its quantity.
    QString isReferred = "not IsNull(MixResLMMDetail.ResID[ResID = Self.ResID])";
    // workTables declares no line tables for a unit of type None, so the formulas must not name
    // them there.
    if (edition.estiType() != VELEstiType::None) {
        for (const QString& lines : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
            quantity += " + " + sumOf(lines, pfnQuantity, pfnResID, pfnResID);
            isReferred += " or not IsNull(" + lines + ".ResID[ResID = Self.ResID])";
        }
    }
    const Fields remarks = longTexts({pfnBQResAuditingDeltaRemark, pfnMeasureResAuditingDeltaRemark});
    // Rate follows one option for the whole unit, and the lines read it through ResID. In the mix
    // table both links lead to the resources: MasterResID to the mix that owns the row, ResID to
    // the component.
    return {
        {ptnResource, "人材机汇总",
         key(pfnResID) + resourceIdentity() + resourcePrices(edition) + integers({pfnMixResTypeID, pfnBalanceStyle}) +
             flags({pfnIsPercentRes}) + formula(pfnRate, "IIF(Option.EstiByMarketRate, MarketRate, BudgetRate)") +
             formula(pfnQuantity, "FRound(" + quantity + ", 4)") + money(pfnAmount, "Quantity * Rate") +
             unaudited(
                 formula(pfnIsRefered, isReferred, DataType::Boolean) + readOnly(required(flags({pfnIsEmptyRes}))) +
                 flags({pfnIsSysDeltaRes, pfnSpecialMachine, pfnIsSeedling, pfnReport, pfnListDetail, pfnHasDetail})) +
             auditOnly(remarks + flags({pfn_IsRefered})),
         withTwins},
        {ptnMixResLMMDetail, "配比材料明细",
         key(pfnMixResLMMDetailID) + ownedBy(pfnMasterResID, ptnResource) + refersTo(pfnResID, ptnResource) +
             floats({pfnUsage}) + copiesOf(c_sSSPrefix, resourceIdentity())},
        // The submitted mixes stand apart from the resources, so that nothing done to those can touch them.
        auditOnlyTable(ptn_SS_MixResLMMDetail, "送审配比材料明细",
                       readOnly(key(pfnMixResLMMDetailID) + integers({pfnMasterResID, pfnResID}) + floats({pfnUsage}) +
                                resourceIdentity())),
        unauditedTable(ptnResClassify, "人材机分类",
                       key(pfnResClassifyID) + texts({pfnDescription}) + flags({pfnReport, pfnIsProtected})),
    };
}

} // namespace

Tables workTables(const Edition& edition)
{
    // The current fee templates and the submitted ones share these fields; the submitted ones are
    // read-only.
    const Fields overheads = key(pfnGrossRateTempletID) + texts({pfnDescription}) + floats({pfnCostRatio});
    Tables tables = resourceTables(edition) +
                    Tables{unauditedTable(ptnGrossRateTempletDict, "取费模板", overheads),
                           auditOnlyTable(ptn_SS_GrossRateTempletDict, "送审取费模板", readOnly(overheads))};
    // Such a unit has resources, mixes and fee templates, but no bills, norms or measures.
    if (edition.estiType() == VELEstiType::None)
        return tables;
    return tables + (edition.estiType() == VELEstiType::Norm ? normUnitTables(edition) : billTables(edition)) +
           measureTables(edition);
}

} // namespace declarations

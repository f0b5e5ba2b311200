/*
 * Freezes the rates and formulas of a target model, copies a source's measure figures into `_SD_`
 * fields, and keeps the three-state DynamicCalc flag in step along the measure tree. Gated entry
 * points ask isRateLockProcess before ungated helpers write. Rates are locked at those of the
 * source, but formulas are frozen from the row's own `_SD_` copies, so copyMeasureValuesToSD has
 * to fill these before the lock runs. Dynamic state is pushed down to the children of a measure
 * and then carried up through its ancestors.
 */
#include "KAVMeasureLockUtils.h"

#include "FileKinds.h"
#include "KAVTypes.h"
#include "MatchingRows.h"
#include "VELMeasureItemUtils.h"
#include "VELORBUtils.h"
#include "VELShareBQItemUtils.h"

#include <algorithm>

using VELMeasureItemUtils::hasEstiStyle;

namespace {

template <class Action>
void forEachPair(const ORBModel& target, const ORBModel& source, const QString& tableName, Action action)
{
    const ORBTable rows = findBusinessTable(target, tableName);
    const ORBTable sources = findBusinessTable(source, tableName);
    // With 5 rows and 3 sources, positions 0 to 2 are paired and the last two rows stay as they
    // are; a missing table gives no pairs. No key is compared, so both tables must hold their
    // items in the same order.
    const int count = rows && sources ? std::min(rows.recordCount(), sources.recordCount()) : 0;
    for (int position = 0; position < count; ++position)
        action(rows[position], sources[position]);
}

void lockAtSourceRate(const ORBRecord& row, const ORBRecord& source)
{
    // Skipping locked rows keeps the first lock in force: a row locked at 120 stays at 120 even if
    // the source now says 130.
    if (!row.hasField(pfnBQRateLocked) || row.asBoolean(pfnBQRateLocked) ||
        KAVMeasureLockUtils::hasLockExemptKeyword(row))
        return;
    row.setAsFloat(pfnLockedBQRate, source.asFloat(pfnRate));
    row.setAsBoolean(pfnBQRateLocked, true);
}

/// Without an audited copy there is no number to freeze the formula at, and emptying it would lose the item's worth.
void freezeFormula(const ORBRecord& measure)
{
    const ORBRecord formula = matching::formulaOf(measure.database(), measure.id());
    if (!formula || !measure.hasField(pfn_SD_BaseAmount) || measure.isNull(pfn_SD_BaseAmount))
        return;
    const QString baseAmount = measure.asString(pfn_SD_BaseAmount);
    // The number itself becomes the expression: a copy of 5000 leaves "5000" there, and the base
    // amount no longer follows other figures.
    formula.setExpression(pfnBaseAmount, baseAmount);
    formula.setAsString(pfnBaseAmountRemark, baseAmount);
    formula.setValue(pfnCostRatio, measure.value(pfn_SD_CostRatio));
}

bool isDynamic(const ORBRecord& measure)
{
    return flagIfPresent(measure, pfnDynamicCalc);
}

/// Sub-measures of which one is priced by norms are dynamic as a whole, whatever the others are.
bool isDynamicThroughNorms(const ORBRecord& measure)
{
    return hasEstiStyle(measure, EstiStyle::SubMeasures) && KAVMeasureLockUtils::hasNormMeasureChild(measure);
}

} // namespace

bool KAVMeasureLockUtils::isRateLockProcess(const ORBModel& model)
{
    const ORBField product = findOption(model, pfnAuditingProductType);
    return product && product.asInteger() == static_cast<int>(KAVProductType::Budget) &&
           optionEnum<KAVTransData>(model, pfnAuditingProcessType) == KAVTransData::RateLock;
}

bool KAVMeasureLockUtils::lacksAuditingProcessType(const ORBModel& model)
{
    return !findOption(model, pfnAuditingProcessType);
}

void KAVMeasureLockUtils::getFileAuditingProcessType(const ORBModel& model, int& processType, const QString& file)
{
    if (VELFileExtUtils::isKAV5File(file))
        processType = optionValue(model, pfnAuditingProcessType).toInt();
    if (VELFileExtUtils::isKAV4File(file))
        processType = static_cast<int>(KAVTransData::RateLock);
}

bool KAVMeasureLockUtils::hasLockExemptKeyword(const ORBRecord& row)
{
    // The text of the expression is searched, not its value, and case counts: "2*CZYSGRHJ" exempts
    // the row, a lower-case spelling does not.
    const QString quantity = row.expression(pfnQuantityExpr);
    return quantity.contains(QLatin1String("CZYSGRHJ")) || quantity.contains(QLatin1String("BSZJFBQZOT"));
}

void KAVMeasureLockUtils::lockTableBQRates(const ORBTable& titles)
{
    for (const ORBRecord& title : titles)
        lockTitleBQRate(title);
}

void KAVMeasureLockUtils::lockTitleBQRate(const ORBRecord& title)
{
    if (isRateLockProcess(title.model()) && title.hasField(pfnBQRateLocked))
        title.setAsBoolean(pfnBQRateLocked, true);
}

void KAVMeasureLockUtils::lockBQRateFromSource(const ORBRecord& row, const ORBRecord& source)
{
    if (isRateLockProcess(row.model()))
        lockAtSourceRate(row, source);
}

void KAVMeasureLockUtils::lockBQRatesFromSourceModel(const ORBModel& target, const ORBModel& source, bool)
{
    // The gate is asked here, of the target, because the helpers run on the pairs below do not ask
    // it themselves.
    if (!target || !source || !isRateLockProcess(target))
        return;
    if (const ORBTable titles = findBusinessTable(target, ptnFBFXBQItemTitle))
        lockTableBQRates(titles);
    forEachPair(target, source, ptnFBFXBQItem, lockAtSourceRate);
    forEachPair(target, source, ptnCSXMMeasureItem, syncMeasureLockFromSource);
}

void KAVMeasureLockUtils::applyMeasureLockFromSource(const ORBRecord& row, const ORBRecord& source, bool)
{
    if (isRateLockProcess(row.model()))
        syncMeasureLockFromSource(row, source);
}

void KAVMeasureLockUtils::syncMeasureLockFromSource(const ORBRecord& row, const ORBRecord& source)
{
    // A row without this field gets no rate lock and no frozen formula either.
    if (!row.hasField(pfnDynamicCalc))
        return;
    // The style is read from the row but the norm-priced children from the source, so for
    // sub-measures the source's tree decides. The result is plain true or false, never the null of
    // a mixed group.
    row.setAsBoolean(pfnDynamicCalc, VELMeasureItemUtils::isMesNormMeasureItem(row) ||
                                         (hasEstiStyle(row, EstiStyle::SubMeasures) && hasNormMeasureChild(source)));
    if (VELMeasureItemUtils::isQuantifiableBill(row))
        lockAtSourceRate(row, source);
    if (hasEstiStyle(row, EstiStyle::Formula))
        freezeFormula(row);
}

void KAVMeasureLockUtils::resetLockedBQRate(const ORBRecord& bill)
{
    if (!bill.hasField(pfnBQRateLocked))
        return;
    if (!bill.asBoolean(pfnBQRateLocked))
        bill.setIsNull(pfnLockedBQRate);
    UpdateScope update(bill.model());
    if (findBusinessTable(bill.model(), ptnFBFXBQItemTitle))
        VELShareBQItemUtils::sysTitleItemBQRateLocked(bill);
    update.commit();
}

void KAVMeasureLockUtils::copyMeasureValuesToSD(const ORBModel& target, const ORBModel& source)
{
    if (target && source)
        forEachPair(target, source, ptnCSXMMeasureItem, copyMeasureItemToSD);
}

void KAVMeasureLockUtils::copyMeasureItemToSD(const ORBRecord& row, const ORBRecord& source)
{
    if (!row || !source)
        return;
    if (hasEstiStyle(row, EstiStyle::Formula)) {
        // The formula is looked up before anything is written, so the early return cannot leave a
        // row with only some of its copies filled.
        const ORBRecord formula = matching::formulaOf(source.database(), source.id());
        if (!formula)
            return;
        if (row.hasField(pfn_SD_BaseAmount)) {
            row.setAsString(pfn_SD_BaseAmountExpr, formula.expression(pfnBaseAmount));
            // freezeFormula later takes this number, not the expression text stored above.
            row.setAsFloat(pfn_SD_BaseAmount, formula.asFloat(pfnBaseAmount));
            row.setValue(pfn_SD_CostRatio, formula.value(pfnCostRatio));
        }
    }
    static const std::array<std::pair<QString, QString>, 8> copies{{
        {pfn_SD_Rate, pfnRate},
        {pfn_SD_Amount, pfnAmount},
        {pfn_SD_OrgAmount, pfnOrgAmount},
        {pfn_SD_TechAmount, pfnTechAmount},
        {pfn_SD_Quantity, pfnQuantity},
        {pfn_SD_QuantityExpr, pfnQuantityExpr},
        {pfn_SD_RateDetail, pfnRateDetail},
        {pfn_SD_OrgRate, pfnOrgRate},
    }};
    for (const auto& [copy, field] : copies)
        VELShareORBUtils::copyFieldValue(row, source, copy, field, true);
}

void KAVMeasureLockUtils::pushDownDynamicCalc(const ORBRecord& measure)
{
    if (!measure.hasField(pfnDynamicCalc) || isDynamicThroughNorms(measure))
        return;
    // The children are set whatever they held before, while the measure's own flag is left alone.
    // A caller sets that flag first, because the roll-up below starts from it.
    for (const ORBRecord& child : childrenOf(measure))
        child.setAsBoolean(pfnDynamicCalc, true);
    rollUpParentsDynamicCalc(measure);
}

void KAVMeasureLockUtils::rollUpParentsDynamicCalc(const ORBRecord& measure)
{
    if (!isRateLockProcess(measure.model()) || !VELMeasureItemUtils::isMeasureItem(measure))
        return;
    // Each parent is derived before the walk steps onto it, so a change can climb several levels.
    // Where a row is not dynamic its parent is left as it is, but the walk goes on, and a dynamic
    // parent still renews the grandparent.
    for (ORBRecord row = measure; row.masterRecord(pfnPID); row = row.masterRecord(pfnPID)) {
        if (isDynamic(row))
            rollUpDynamicCalc(row.masterRecord(pfnPID));
    }
}

void KAVMeasureLockUtils::rollUpDynamicCalc(const ORBRecord& measure)
{
    if (!measure.hasField(pfnDynamicCalc))
        return;
    // In a group of bills with three children, three dynamic ones give true, one gives null and
    // zero give false. A style that cannot be mixed keeps its old value in the one-of-three case.
    // Without children "all" and "none" both hold; "all" is asked first, so the result is true.
    if (isDynamicThroughNorms(measure) || allChildrenDynamicCalc(measure))
        measure.setAsBoolean(pfnDynamicCalc, true);
    else if (mixedChildrenDynamicCalc(measure))
        measure.setIsNull(pfnDynamicCalc);
    else if (noChildDynamicCalc(measure))
        measure.setAsBoolean(pfnDynamicCalc, false);
}

bool KAVMeasureLockUtils::hasNormMeasureChild(const ORBRecord& measure)
{
    return std::ranges::any_of(childrenOf(measure), VELMeasureItemUtils::isMesNormMeasureItem);
}

bool KAVMeasureLockUtils::allChildrenDynamicCalc(const ORBRecord& measure)
{
    return std::ranges::all_of(childrenOf(measure), isDynamic);
}

bool KAVMeasureLockUtils::noChildDynamicCalc(const ORBRecord& measure)
{
    return std::ranges::none_of(childrenOf(measure), isDynamic);
}

bool KAVMeasureLockUtils::mixedChildrenDynamicCalc(const ORBRecord& measure)
{
    const bool canBeMixed = hasEstiStyle(measure, EstiStyle::BillGroup) ||
                            (hasEstiStyle(measure, EstiStyle::SubMeasures) && !hasNormMeasureChild(measure));
    return canBeMixed && !allChildrenDynamicCalc(measure) && !noChildDynamicCalc(measure);
}

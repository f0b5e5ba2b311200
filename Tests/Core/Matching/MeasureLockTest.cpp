/*
 * Checks how rates and measures are frozen against the submitted state and which rows go on
 * following later prices. Most tests pass the same model as target and source, so a row is its own
 * partner and the expected figures can be read off one unit. Values are copied first, then rates
 * are locked, and then a price is changed to see what moves. The later tests cover the flags that
 * titles and measure groups derive from the rows below them, and reading the process type of a
 * file.
 */
#include "KAVTypes.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "OneBillUnit.h"
#include "TestSupport.h"

namespace {

using Locks = KAVMeasureLockUtils;

// Sets the process type that the locking calls need; with another one they do nothing. The unit is
// built on the model held here, so edits through either are seen by both. Model, unit and measures
// depend on each other in this order of declaration.
struct RateLock : testing::Test
{
    RateLock() { optionOf(model).setAsEnum(pfnAuditingProcessType, KAVTransData::RateLock); }
    // Left out, the dynamic flag is written as an empty value, which the checks tell apart from
    // false.
    ORBRecord measure(const ORBRecord& parent, EstiStyle style, const QVariant& dynamic = {}) const
    {
        ORBRecord row = unit.addMeasure(parent, "M", "措施", style);
        row.setValue(pfnDynamicCalc, dynamic);
        return row;
    }

    ORBModel model = loadAuditTemplate(Template::BillUnit);
    OneBillUnit unit{model};
    ORBRecord measures = unit.addMeasureTitle("措施");
};

TEST_F(RateLock, FreezesRatesAndFormulasAgainstLaterPriceChanges)
{
    // A bill whose quantity expression uses CZYSGRHJ stays unlocked, so its rate follows the
    // cement price from 5 to 50.
    const ORBRecord exempt = unit.addBill(unit.title, "0102", "随人工", "CZYSGRHJ + 1");
    const ORBRecord formula = unit.addFormulaMeasure(measures, "F", "安全", "FBFXHJ", 3);
    const ORBRecord asBill = measure(measures, EstiStyle::Bill);
    const ORBRecord group = measure(measures, EstiStyle::SubMeasures);
    const ORBRecord byNorms = measure(group, EstiStyle::Norm);
    for (const ORBRecord& row : {exempt, asBill, byNorms})
        unit.addLine(unit.addNorm(row, "2-1", "子目", "1"), unit.cement, 1);

    // Copying and locking must both come before the price change, since they take the values of
    // that moment.
    Locks::copyMeasureValuesToSD(model, model);
    Locks::lockBQRatesFromSourceModel(model, model);
    unit.cement.setAsFloat(pfnMarketRate, 50);
    // The source is now an unlocked bill with a rate of 50; the bill must keep its own lock at 10.
    Locks::lockBQRateFromSource(unit.bill, exempt);

    EXPECT_TRUE(unit.title.asBoolean(pfnBQRateLocked));
    EXPECT_EQ(rowTexts(unit.bill.table(), {pfnRate, pfnLockedBQRate}), QStringList({"10|10", "50|"}));
    // The formula is frozen at 3 percent of 105, the 100 of the first bill plus the 5 of the
    // exempt one, which is 3.15. The measure calculated by bills stays at 5, while the group and
    // its norm measure move to 50.
    EXPECT_EQ(rowTexts(formula.table(), {pfnAmount, pfn_SD_Amount, pfn_SD_BaseAmountExpr, pfn_SD_CostRatio}),
              QStringList({"3.15|3.15|FBFXHJ|3", "5|5||", "50|5||", "50|5||"}));
    // The base amount at the time of locking is kept as text beside the formula.
    EXPECT_EQ(businessTable(model, ptnCSXMFormulaEstiItem)[0].asString(pfnBaseAmountRemark), "105");
    EXPECT_TRUE(group.asBoolean(pfnDynamicCalc) && byNorms.asBoolean(pfnDynamicCalc));
    EXPECT_EQ(asBill.value(pfnDynamicCalc), QVariant(false));
}

TEST_F(RateLock, NothingIsLockedInAnotherProcessOrProduct)
{
    const ORBRecord asBill = measure(measures, EstiStyle::Bill);
    // Either option alone, set to 2, is enough to turn the locking calls into no-ops.
    for (const QString& option : {pfnAuditingProcessType, pfnAuditingProductType}) {
        const UpdateScope undone(model);
        optionOf(model).setAsInteger(option, 2);
        Locks::lockBQRatesFromSourceModel(model, model);
        Locks::lockTableBQRates(unit.title.table());
        Locks::lockBQRateFromSource(unit.bill, unit.bill);
        Locks::applyMeasureLockFromSource(asBill, asBill);
        for (const ORBRecord& row : {unit.title, unit.bill, asBill})
            EXPECT_FALSE(row.asBoolean(pfnBQRateLocked)) << option;
    }
}

TEST_F(RateLock, PairingStopsAtTheShorterTable)
{
    // The copy is taken before the extra bill and measure are added, so the tables differ in
    // length and are paired both ways round.
    const ORBModel shorter = model.clone();
    const ORBRecord extra = unit.addBill(unit.title, "0102", "多出", "1");
    measure(measures, EstiStyle::Norm);
    for (const auto& [target, source] : {std::pair(shorter, model), std::pair(model, shorter)}) {
        Locks::copyMeasureValuesToSD(target, source);
        Locks::lockBQRatesFromSourceModel(target, source);
        EXPECT_EQ(businessTable(target, ptnFBFXBQItem)[0].asFloat(pfnLockedBQRate), 10);
    }
    // The extra bill has no partner in either direction and so is never locked.
    EXPECT_FALSE(extra.asBoolean(pfnBQRateLocked));
}

TEST_F(RateLock, AFormulaWithoutAuditedCopiesKeepsItsWorth)
{
    const ORBRecord formula = unit.addFormulaMeasure(measures, "F", "安全", "FBFXHJ", 3);
    // A measure of style Formula that has no formula row, so there is nothing to copy from.
    const ORBRecord withoutFormula = measure(measures, EstiStyle::Formula);
    Locks::copyMeasureItemToSD(formula, withoutFormula);
    Locks::applyMeasureLockFromSource(formula, withoutFormula);
    EXPECT_TRUE(formula.isNull(pfn_SD_Quantity));
    // The amount remains 3 percent of the bill's 100.
    EXPECT_EQ(formula.asFloat(pfnAmount), 3);
}

TEST_F(RateLock, ARestoredBillBringsItsTitlesInLine)
{
    const ORBRecord subTitle = unit.addTitle("基础", unit.title);
    const ORBRecord restored = unit.addBill(subTitle, "0102", "恢复", "0");
    Locks::lockBQRatesFromSourceModel(model, model);
    // Sets the lock of one bill by hand and lets resetLockedBQRate adjust its locked rate and the
    // titles above; returns the flags of the outer and the inner title.
    const auto titlesAfter = [&](const ORBRecord& bill, bool locked) {
        bill.setAsBoolean(pfnBQRateLocked, locked);
        Locks::resetLockedBQRate(bill);
        return std::pair(unit.title.asBoolean(pfnBQRateLocked), subTitle.asBoolean(pfnBQRateLocked));
    };
    EXPECT_EQ(titlesAfter(restored, false), std::pair(false, false));
    EXPECT_TRUE(restored.isNull(pfnLockedBQRate));
    // The first bill is locked, but the restored one below the same outer title is not, so the
    // titles stay unlocked. They are locked once both bills are.
    EXPECT_EQ(titlesAfter(unit.bill, true), std::pair(false, false));
    EXPECT_EQ(unit.bill.asFloat(pfnLockedBQRate), 10);
    EXPECT_EQ(titlesAfter(restored, true), std::pair(true, true));
}

TEST_F(RateLock, DynamicCalcIsDerivedFromTheChildren)
{
    struct Case
    {
        EstiStyle style;
        EstiStyle childStyle;
        std::vector<bool> children;
        bool before;
        QVariant after;
    };
    using enum EstiStyle;
    // Without children a group becomes dynamic, mixed children give null, and children that are
    // all false give false. Norm children make a SubMeasures row dynamic whatever their own flag,
    // and a Norm row stays true above mixed children.
    for (const Case& one : std::vector<Case>{{BillGroup, Bill, {}, false, true},
                                             {BillGroup, Bill, {true, false}, true, {}},
                                             {BillGroup, Bill, {false, false}, true, false},
                                             {SubMeasures, Bill, {true, false}, true, {}},
                                             {SubMeasures, Norm, {false}, false, true},
                                             {Norm, Bill, {true, false}, true, true}}) {
        const ORBRecord parent = measure(measures, one.style, one.before);
        for (const bool dynamic : one.children)
            measure(parent, one.childStyle, dynamic);
        Locks::rollUpDynamicCalc(parent);
        EXPECT_EQ(parent.value(pfnDynamicCalc), one.after) << parent.recNo();
    }
}

TEST_F(RateLock, DynamicCalcGoesOneLevelDownAndAllTheWayUp)
{
    // A chain of five levels, with the call made on the middle one. Upwards, both ancestors turn
    // true, since their single child is dynamic; downwards, the flag stops at the direct child.
    const ORBRecord root = measure(measures, EstiStyle::BillGroup, false);
    const ORBRecord parent = measure(root, EstiStyle::BillGroup, false);
    const ORBRecord row = measure(parent, EstiStyle::BillGroup, true);
    const ORBRecord child = measure(row, EstiStyle::BillGroup);
    const ORBRecord grandchild = measure(child, EstiStyle::Bill, false);
    Locks::pushDownDynamicCalc(row);
    for (const ORBRecord& dynamic : {root, parent, child})
        EXPECT_TRUE(dynamic.asBoolean(pfnDynamicCalc)) << dynamic.recNo();
    EXPECT_FALSE(grandchild.asBoolean(pfnDynamicCalc));
}

TEST_F(RateLock, ProcessTypeOfAFile)
{
    optionOf(model).setAsEnum(pfnAuditingProcessType, KAVTransData::Standard);
    const ORBModel without = loadPricedTemplate(Template::BillUnit);
    EXPECT_TRUE(Locks::lacksAuditingProcessType(without) && !Locks::lacksAuditingProcessType(model));
    // For "kav5" the type comes from the model, or is 0 if it lacks the option. For "kav4" it is 1
    // whatever the model holds.
    for (const auto& [opened, file, expected] : {std::tuple(model, "a.kav5", 2), std::tuple(without, "a.kav5", 0),
                                                 std::tuple(model, "a.kav4", 1), std::tuple(model, "a.vel5", 7)}) {
        // A value that no handled file type gives, so that the "vel5" case shows the argument left
        // untouched.
        int processType = 7;
        Locks::getFileAuditingProcessType(opened, processType, file);
        EXPECT_EQ(processType, expected) << file;
    }
}

} // namespace

/*
 * Checks the shipped templates by pricing small units and comparing them with figures worked out
 * by hand. HandPricedUnit builds one unit whose amounts run from a resource line through norm,
 * bill and title to the cost index, and its tests read those amounts and change what they depend
 * on. The remaining tests cover the sums of project nodes, the audit's symbols, the evaluation of
 * the formulas, the names of the vocabulary and the stored template hash.
 */
#include "DataFolder.h"
#include "TestSupport.h"
#include "UnitComposer.h"
#include "VELORBUtils.h"

#include <QSet>

namespace {

double costIndex(const ORBModel& unit, CostPart part)
{
    return businessTable(unit, ptnCostIndex).findByID(static_cast<int>(part)).asFloat(pfnValue);
}

/// Two bills, a formula measure and an other item, small enough to be priced on paper.
struct HandPricedUnit : testing::Test
{
    HandPricedUnit()
    {
        const ORBRecord overheads = unit.add(ptnGrossRateTempletDict, {{pfnCostRatio, 10}});
        // The overheads of 10 % are given to this norm alone; the sub-norm and the earth norm are
        // priced without a rate of their own.
        wallNorm.setAsInteger(pfn_GrossRateTempletID, overheads.id());
        unit.addLine(wallNorm, brick, 5.3);
        unit.addLine(unit.addNorm(wallNorm, "4-2", "勾缝", "2"), labor, 0.5);
        unit.addLine(unit.addNorm(earth, "1-1", "挖土", "QDL"), labor, 0.335);
        unit.addFormulaMeasure(unit.addMeasureTitle("总价措施项目"), "011707001", "安全文明施工", "RGF", 20);
        unit.add(ptnOtherItem, {{pfnDescription, "暂列金额"}, {pfnQuantity, 1}, {pfnRate, 1000}});
        // This item of 777 is marked as not summed, so the other items come to 1000.
        unit.add(ptnOtherItem, {{pfnQuantity, 1}, {pfnRate, 777}, {pfnNotSumToAmount, true}});
    }

    // The order of these members is the order in which the rows are made: titles before their
    // bills, bills before their norms, and the resources before the line that uses one.
    UnitComposer unit{loadPricedTemplate(Template::BillUnit)};
    ORBRecord labor = unit.addResource("R1", "综合工日", CostType::Labor, 100);
    ORBRecord brick = unit.addResource("C1", "标准砖", CostType::Material, 400);
    ORBRecord top = unit.addTitle("建筑工程");
    ORBRecord wall = unit.addBill(unit.addTitle("砌筑", top), "010401", "砖墙", "10 + 20");
    ORBRecord earth = unit.addBill(top, "010101", "挖土方", "7");
    ORBRecord wallNorm = unit.addNorm(wall, "4-1", "砌砖", "QDL / 10");
    ORBRecord laborLine = unit.addLine(wallNorm, labor, 11);
};

TEST_F(HandPricedUnit, PricesFromLineToCostIndex)
{
    // The wall's quantity is 10 + 20 = 30 and the norm's QDL / 10 = 3, so 11 labor units per norm
    // unit make 33.
    EXPECT_EQ(laborLine.asFloat(pfnQuantity), 33);
    EXPECT_EQ(laborLine.asFloat(pfnAmount), 3300);
    // Labor 33 at 100, brick 3 times 5.3 at 400, and the sub-norm's 2 times 0.5 at 100 make 9760;
    // 10 % on top gives 10736.
    EXPECT_EQ(wallNorm.asFloat(pfnNormAmount), 3300 + 6360 + 100);
    EXPECT_EQ(wallNorm.asFloat(pfnAmount), 10736);
    // 10736 / 30 is rounded to 357.87 before it is multiplied again, so the bill's amount is
    // 10736.10 and not the norm's 10736.
    EXPECT_EQ(wall.asFloat(pfnRate), 357.87);
    EXPECT_EQ(wall.asFloat(pfnAmount), 10736.10);
    EXPECT_EQ(wall.asFloat(pfnNormLaborRate), 113.33);
    EXPECT_EQ(earth.asFloat(pfnAmount), 234.50);
    EXPECT_EQ(top.asFloat(pfnAmount), 10970.60);
    // 33 of the wall, 1 of its sub-norm and 7 times 0.335 = 2.345 of the earthwork.
    EXPECT_EQ(labor.asFloat(pfnQuantity), 36.345);

    const ORBModel& model = unit.model();
    EXPECT_EQ(costIndex(model, CostPart::Work), 10970.60);
    EXPECT_EQ(costIndex(model, CostPart::Measures), 726.90); // 20 % of 3634.50
    EXPECT_EQ(costIndex(model, CostPart::OtherItems), 1000);
    EXPECT_EQ(costIndex(model, CostPart::Levies), 233.95); // 2 % of 11697.50
    EXPECT_EQ(costIndex(model, CostPart::Tax), 1163.83);   // 9 % of 12931.45
    // 10970.60 + 726.90 + 1000 + 233.95 is 12931.45, and the tax of 1163.83 completes the total.
    EXPECT_DOUBLE_EQ(costIndex(model, CostPart::Total), 14095.28);
}

TEST_F(HandPricedUnit, FollowsQuantitiesRatesAndLocks)
{
    // Read before the changes, so the later figures have to follow from one already given.
    ASSERT_EQ(costIndex(unit.model(), CostPart::Work), 10970.60);
    earth.setExpression(pfnQuantityExpr, "14");
    // The earthwork's rate is 33.50: 14 times that is 469, and with the wall's 10736.10 it makes
    // 11205.10.
    EXPECT_EQ(costIndex(unit.model(), CostPart::Work), 11205.10);

    earth.setAsFloat(pfnLockedBQRate, 30);
    earth.setAsBoolean(pfnBQRateLocked, true);
    wall.setExpression(pfnQuantityExpr, "0");
    EXPECT_EQ(wallNorm.asFloat(pfnAmount), 0) << "its sub-norm has a quantity of its own";
    // The wall counts for nothing, and the locked rate gives 14 times 30.
    EXPECT_EQ(costIndex(unit.model(), CostPart::Work), 420);

    earth.setAsBoolean(pfnBQRateLocked, false);
    labor.setAsFloat(pfnBudgetRate, 50);
    optionOf(unit.model()).setAsBoolean(pfnEstiByMarketRate, false);
    // Unlocked and priced by the budget rate, the earthwork is 14 times 0.335 at 50.
    EXPECT_EQ(costIndex(unit.model(), CostPart::Work), 234.50);
}

TEST(Templates, ANodeIsWorthItsUnitAndTheNodesBelowIt)
{
    const ORBTable nodes = businessTable(loadPricedTemplate(Template::Project), ptnBidNode);
    const ORBRecord item = appendRow(nodes, {{pfnPID, rootNodeID}});
    appendRow(nodes, {{pfnPID, item.id()}, {pfnCostList, "1=10.25;100=7"}});
    appendRow(nodes, {{pfnPID, rootNodeID}, {pfnCostList, "100=3;1=5"}});
    // 10.25 below the item and 5 directly below the root, each from key 1 wherever it stands in
    // the list; the values of key 100 are not added.
    EXPECT_EQ(nodes.findByID(rootNodeID).asFloat(pfnAmount), 15.25);
}

TEST(Templates, SymbolTellsWhatTheAuditDid)
{
    const UnitComposer unit(loadAuditTemplate(Template::BillUnit));
    const ORBRecord bill = unit.addBill(unit.addTitle("分部"), "01", "砖墙", "2");
    EXPECT_EQ(bill.asEnum<Symbol>(pfnSymbol), Symbol::Added);
    // Copies each figure to its submitted counterpart, after which both sides agree. The quantity
    // of 3 then differs from the submitted 2, and the deletion mark outranks that change.
    for (const QString& field : {pfnBQItemID, pfnCode, pfnDescription, pfnQuantity, pfnRate, pfnAmount})
        bill.copyValue(c_sSSPrefix + field, bill, field);
    EXPECT_EQ(bill.asEnum<Symbol>(pfnSymbol), Symbol::Unchanged);
    bill.setExpression(pfnQuantityExpr, "3");
    EXPECT_EQ(bill.asEnum<Symbol>(pfnSymbol), Symbol::Changed);
    bill.setAsBoolean(pfnIsRealDel, true);
    EXPECT_EQ(bill.asEnum<Symbol>(pfnSymbol), Symbol::Deleted);
}

/// Reads every field of every row and of one new row, noting the names met.
void readAll(const ORBTable& table, QSet<QString>& names)
{
    names << table.fullName() << table.name();
    const ORBRecordList rows = table.createRecordList();
    // With a new record added, the formulas of a table without rows are evaluated too.
    rows.add(table.newRecord());
    for (const ORBRecord& row : rows) {
        for (const ORBFieldSchema& field : table.tableSchema()) {
            names << field.name.toLower();
            if (field.kind == FieldKind::NestedTable)
                readAll(row.asTable(field.name), names);
            else
                EXPECT_NO_THROW(row.value(field.name)) << table.fullName() << '.' << field.name;
        }
    }
}

TEST(Templates, EveryFormulaEvaluatesAndEveryNameOfTheVocabularyIsShipped)
{
    std::vector<ORBModel> models{
        VELShareORBUtils::loadORBModel(SUDShellInstallPathUtils::getSHShareORBPath() + CNewWizardConfigFile)};
    for (const TemplateInfo& info : allTemplates())
        models.insert(models.end(), {loadPricedTemplate(info.which), loadAuditTemplate(info.which)});
    // The cache of deleted rows has these in tables of its own making.
    QSet<QString> names{pfnRecNo.toLower(), pfnTableName.toLower(), pfnOriginalResID.toLower()};
    for (const ORBModel& model : models) {
        for (const ORBDatabase& database : model.databases()) {
            for (const ORBTable& table : database.tables())
                readAll(table, names);
        }
    }

// The two included lists expand to one expectation per name. Field names were noted in lower case
// and table names as they stand, so either form counts.
#define NAME(constant) EXPECT_TRUE(names.contains(constant) || names.contains(constant.toLower())) << constant;
#define SPELLED(constant, text) NAME(constant)
#include "Fields.inc"
#include "Tables.inc"
}

TEST(Templates, TheConfigurationHoldsTheHashOfEachShippedFile)
{
    const ORBModel configuration =
        VELShareORBUtils::loadORBModel(SUDShellInstallPathUtils::getSHShareORBPath() + CNewWizardConfigFile);
    const ORBTable settings = configuration.table(pdnLUNDB, ptnJobConfigFile);
    const QString hash = settings.locate(pfnName, identBQEsti + identHashSuffix).asString(pfnValue);
    const ORBModel shipped = loadAuditTemplate(Template::BillUnit);
    EXPECT_EQ(hash, templateHash(shipped));
    optionOf(shipped).setAsString(pfnRegion, "HeBei");
    // A changed option must change the hash; one that ignored the values would still pass the
    // check before.
    EXPECT_NE(hash, templateHash(shipped));
}

} // namespace

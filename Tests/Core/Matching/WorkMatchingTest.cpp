/*
 * Checks how the work of a submitted unit is paired with the rows of an audited one, and what an
 * audited row then keeps of its partner. The tests fill both units through UnitComposer, pass
 * records from each to a Sync function, and read the audited tables back as joined text. A
 * submitted row ends up linked from one audited row, either one that was already there or a new
 * one flagged pfnIsRealDel; lines whose resource is gone are left out. WorkMatching supplies the
 * builders and expectKept, which compares a submitted row with its audited row and that row's
 * twin.
 */
#include "MatchingFixture.h"

#include "KAVResourceUtils.h"

namespace {

class WorkMatching : public UnitPair
{
protected:
    using UnitPair::UnitPair;

    // The quantity is text because it may be an expression: "4 * 2.5" is stored as written and
    // counts as 10.
    static ORBRecord bill(const UnitComposer& unit, const QString& quantity = "10")
    {
        return unit.addBill(unit.addTitle("土方"), "010101", "挖土方", quantity);
    }

    // The usage is per unit of the norm, so usage 3 at rate 50 adds 150 to the norm's rate. Code,
    // name and usage are what the pairing compares, which is why callers vary them.
    static ORBRecord line(const UnitComposer& unit, const ORBRecord& norm, const QString& code, const QString& name,
                          double usage, double rate = 1)
    {
        return unit.addLine(norm, unit.addResource(code, name, CostType::Material, rate), usage);
    }

    /// The one audited row that stands for `original`, after checking every value that it and its twin keep.
    ORBRecord expectKept(const ORBRecord& original) const
    {
        const ORBTableSchema& schema = original.tableSchema();
        SCOPED_TRACE(schema.fullName() + " " + QString::number(original.id()));
        // An audited row points to its partner through the prefixed name of the partner's primary
        // key. A count of 0 means the row was dropped or its link was overwritten by another
        // pairing; 2 means it was paired twice.
        const ORBRecordList rows =
            rowsLinkedTo(audited(schema.fullName()), c_sSSPrefix + schema.primaryKey(), original.id());
        EXPECT_EQ(rows.count(), 1);
        const ORBRecord row = rows[0];
        const ORBRecord twin = twinOf(row);
        for (const ORBFieldSchema& field : schema) {
            // Text fields are compared by their expression, so that "4 * 2.5" must survive as
            // typed and not as its result 10.
            const QString value = field.isText() ? original.expression(field.name) : original.asString(field.name);
            if (row.hasField(c_sSSPrefix + field.name)) {
                EXPECT_EQ(row.asString(c_sSSPrefix + field.name), value) << field.name;
            }
            // The twin holds the values under their plain names, without the prefix. Key fields
            // are left out of its comparison.
            if (twin.hasField(field.name) && field.kind != FieldKind::Key) {
                EXPECT_EQ(twin.asString(field.name), value) << field.name;
            }
        }
        return row;
    }
};

class NormUnitMatching : public WorkMatching
{
protected:
    NormUnitMatching() : WorkMatching(Template::NormUnit) {}
};

// Runs the same scenario on three templates, whose tables differ in their fields. That is why the
// checks ask hasField before they read or write a contract field.
class BillMatching : public WorkMatching, public testing::WithParamInterface<Template>
{
protected:
    BillMatching() : WorkMatching(GetParam()) {}

    static bool hasContractFigures() { return GetParam() != Template::SettlementUnitOutside; }
};
INSTANTIATE_TEST_SUITE_P(OnEachTemplate, BillMatching,
                         testing::Values(Template::BillUnit, Template::SettlementUnitInside,
                                         Template::SettlementUnitOutside),
                         [](const auto& one) { return templateInfo(one.param).name.toStdString(); });

// The audited unit has partners for the bill, norm 1-1, its sub-norm 1-2, the lines C1 and J1, one
// scaffold and the night work. C9 and 9-9 exist only there and must come out as Added, without a
// twin. What exists only in the submitted unit must appear as new rows that cost nothing.
TEST_P(BillMatching, EverySubmittedRowIsKeptAndTheAuditedCostStays)
{
    const ORBRecord auditedBill = bill(m_audited, "8");
    const ORBRecord auditedNorm = m_audited.addNorm(auditedBill, "1-1", "人工挖土", "QDL");
    line(m_audited, auditedNorm, "C1@2", "水泥", 2, 40);
    const ORBRecord addedLine = line(m_audited, auditedNorm, "C9", "审核新增", 1, 5);
    line(m_audited, m_audited.addNorm(auditedNorm, "1-2", "运距", "2"), "J1", "汽车", 1, 70);
    const ORBRecord addedNorm = m_audited.addNorm(auditedBill, "9-9", "审核新增", "1");
    const ORBRecord auditedGroup =
        m_audited.addMeasure(m_audited.addMeasureTitle("措施"), "1", "通用", EstiStyle::SubMeasures);
    m_audited.addMeasure(auditedGroup, "011701", "脚手架(改)", EstiStyle::Bill, "4");
    m_audited.addFormulaMeasure(auditedGroup, "other code", "夜间施工", "FBFXHJ", 1);

    // These rows give the bill its figures. Norm 1-1 costs 3 * 50 + 1 * 20 = 170 on quantity 10,
    // or 1700; its sub-norms add 3 * 80 = 240 and 1 * 90, and the second 1-1 adds 5 * 50 = 250.
    // The amount is 2280 and the rate 228.
    const ORBRecord changedBill = bill(m_submitted, "4 * 2.5");
    const ORBRecord norm = m_submitted.addNorm(changedBill, "1-1", "人工挖土", "QDL");
    line(m_submitted, norm, "C1", "水泥", 3, 50);
    line(m_submitted, norm, "C2", "砂", 1, 20);
    line(m_submitted, m_submitted.addNorm(norm, "1-2", "运距", "3"), "J1", "汽车", 1, 80);
    line(m_submitted, m_submitted.addNorm(norm, "1-3", "缺少的子项", "1"), "J2", "推土机", 1, 90);
    line(m_submitted, m_submitted.addNorm(changedBill, "1-1", "第二次", "5"), "C1", "水泥", 1, 50);
    const ORBRecord missingBill = m_submitted.addBill(m_submitted.addTitle("砌筑"), "010401", "砖墙", "6");
    line(m_submitted, m_submitted.addNorm(missingBill, "4-1", "砖墙", "QDL"), "C3", "砖", 500, 0.5);
    const ORBRecord group =
        m_submitted.addMeasure(m_submitted.addMeasureTitle("措施"), "1", "通用", EstiStyle::SubMeasures);
    // Two scaffolds share code 011701 but the audited group has only one, so one of them pairs and
    // the other needs a new row.
    for (const char* name : {"脚手架", "同码脚手架"}) {
        const ORBRecord scaffold = m_submitted.addMeasure(group, "011701", name, EstiStyle::Bill, "5");
        line(m_submitted, m_submitted.addNorm(scaffold, "17-1", name, "QDL"), "C4", "钢管", 2, 6);
    }
    // The audited night work has another code but the same name and base, so the pairing cannot
    // rest on the code here.
    const ORBRecord nightWork = m_submitted.addFormulaMeasure(group, "2", "夜间施工", "FBFXHJ", 2);
    m_submitted.addFormulaMeasure(group, "3", "冬雨季", "1000", 3);

    if (changedBill.hasField(pfnJS_ContractRate)) {
        // missingBill gets a contract rate too, although it has no partner. The new row made for
        // it must still leave its own contract rate null.
        for (const ORBRecord& contracted : {changedBill, missingBill, norm, nightWork})
            contracted.setAsFloat(pfnJS_ContractRate, 200);
    }

    // Both snapshots must be taken before the first Sync call. They show at the end that the
    // submitted unit was only read and that the audited cost did not move.
    const QJsonObject submittedBefore = modelToJson(m_submitted.model());
    const QStringList costsBefore = column(audited(ptnCostIndex), {pfnValue});
    Sync::matchBQItem_SH(auditedBill, changedBill);
    Sync::newBQItem_SH(auditedBill, missingBill, true, {});
    Sync::matchMeasureItem_SH(auditedGroup, group);

    int created = 0;
    for (const QString& table :
         {ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnCSXMMeasureItem, ptnCSXMNormItem, ptnCSXMLMMDetail}) {
        for (const ORBRecord& original : submitted(table)) {
            const ORBRecord row = expectKept(original);
            // A line's code and name live on its resource and not in the line's schema, so
            // expectKept does not reach them and they are compared here.
            if (row.table().name() == ptnLMMDetail) {
                const QString resource = cells(original.masterRecord(pfnResID), {pfnCode, pfnDescription});
                EXPECT_EQ(cells(row, {pfn_SS_Code, pfn_SS_Description}), resource);
                EXPECT_EQ(cells(twinOf(row), {pfnCode, pfnDescription}), resource);
            }
            // A new row has an amount of 0 of its own and keeps the submitted amount beside it, so
            // it shows what was claimed without adding to the audited cost.
            if (row.asBoolean(pfnIsRealDel)) {
                ++created;
                EXPECT_EQ(row.asFloat(pfnAmount), 0);
                EXPECT_GT(row.asFloat(pfn_SS_Amount), 0);
                EXPECT_FALSE(row.isNull(pfnGUID));
                EXPECT_TRUE(twinOf(row).isNull(c_sHTPrefix + pfnAmount));
                EXPECT_TRUE(!row.hasField(pfnJS_ContractRate) || row.isNull(pfnJS_ContractRate));
            }
        }
    }
    // Eight come from the bills: line C2, sub-norm 1-3 with J2, the second 1-1 with its C1, and
    // the missing bill with 4-1 and C3. Six come from the measures: one scaffold, the winter work,
    // and the two norms 17-1 with their C4 lines.
    EXPECT_EQ(created, 14);
    EXPECT_EQ(cells(auditedBill, {pfn_SS_QuantityExpr, pfn_SS_Rate, pfn_SS_Amount}), "4 * 2.5|228|2280");
    const ORBRecord auditedNightWork = expectKept(nightWork);
    // FBFXHJ comes to 3780 in the submitted unit: 2280 for the first bill plus 6 * 500 * 0.5 =
    // 1500 for the missing one.
    EXPECT_EQ(cells(auditedNightWork, {pfn_SS_BaseAmountExpr, pfn_SS_BaseAmount, pfn_SS_CostRatio}), "FBFXHJ|3780|2");
    EXPECT_EQ(cells(twinOf(auditedNightWork), {pfnBaseAmountExpr, pfnBaseAmount, pfnCostRatio}), "FBFXHJ|3780|2");
    EXPECT_EQ(twinOf(auditedNightWork).asString(pfnHT_CostRatio), hasContractFigures() ? "2" : "");
    for (const ORBRecord& added : {addedLine, addedNorm}) {
        EXPECT_EQ(added.asEnum<Symbol>(pfnSymbol), Symbol::Added);
        EXPECT_FALSE(twinOf(added));
    }
    // New lines refer to the model's shared empty resource, which keeps submitted resources out of
    // the audited unit. The four are C2, J2, the second C1 and C3.
    EXPECT_EQ(
        rowsLinkedTo(audited(ptnFBFXLMMDetail), pfnResID, KAVResourceUtils::findEmptyRecord(m_audited.model()[0]).id())
            .count(),
        4);
    EXPECT_EQ(column(audited(ptnCostIndex), {pfnValue}), costsBefore);
    EXPECT_EQ(modelToJson(m_submitted.model()), submittedBefore);
}

// The audited bill has one X, below P, while the submitted bill has an X directly under it and
// another below P. Once one of them has taken the audited X, the other needs a row of its own; a
// second pairing would overwrite the first link, and expectKept would find no row for it.
TEST_F(WorkMatching, ASubNormTakenUnderTheBillIsNotPairedAgain)
{
    // Both orders are tried because the norm met first must get an existing row: P finds P, or the
    // upper X finds the sub-norm X. Each round builds new bills, so no norm from the round before
    // can be paired.
    for (const bool parentFirst : {true, false}) {
        const ORBRecord auditedBill = bill(m_audited);
        m_audited.addNorm(m_audited.addNorm(auditedBill, "P", "", "1"), "X", "", "1");
        const ORBRecord submittedBill = bill(m_submitted);
        const ORBRecord first = m_submitted.addNorm(submittedBill, parentFirst ? "P" : "X", "", "2");
        const ORBRecord second = m_submitted.addNorm(submittedBill, parentFirst ? "X" : "P", "", "3");
        const ORBRecord child = m_submitted.addNorm(parentFirst ? first : second, "X", "", "4");

        Sync::matchBQItem_SH(auditedBill, submittedBill);
        EXPECT_EQ(expectKept(first).asBoolean(pfnIsRealDel), false);
        expectKept(second);
        expectKept(child);
    }
}

// matchDetailNormItem pairs only what lies below the two norms. P therefore keeps an empty
// submitted code while its child X is linked.
TEST_F(WorkMatching, SubNormsCanBePairedWithoutTheirParents)
{
    const ORBRecord norm = m_audited.addNorm(bill(m_audited), "P", "", "1");
    m_audited.addNorm(norm, "X", "", "1");
    const ORBRecord original = m_submitted.addNorm(bill(m_submitted), "P", "", "2");
    m_submitted.addNorm(original, "X", "", "3");

    Sync::matchDetailNormItem(norm, original);
    EXPECT_EQ(column(audited(ptnFBFXNormItem), {pfnCode, pfn_SS_Code}), QStringList({"P|", "X|X"}));
}

// A matching name wins over equal usage and equal code, whatever its case: in the first case
// "SAND" beats both. In the second, two lines agree in name and usage and the later one is taken.
// Lines of usage 0 are passed over while another is left, as in the fourth and fifth cases; if all
// are 0, as in the last, the first is taken even though the second has the same code and name.
TEST_F(WorkMatching, LinesOfOneRootCodeAreChosenByNameThenUsageThenCode)
{
    struct Line
    {
        QString code;
        QString name;
        double usage;
        double factor = 1;
    };
    struct Case
    {
        std::vector<Line> audited;
        // Index into `audited` of the line that must receive the link; the others must read 0.
        int chosen;
    };
    // The submitted line is "C@5", "sand", of usage 2. The audited ones are listed in the order of their codes.
    const std::vector<Case> cases{
        {{{"C@1", "x", 2}, {"C@2", "SAND", 7}, {"C@3", "sand", 8}, {"C@5", "x", 9}}, 1},
        {{{"C@1", "sand", 2}, {"C@2", "sand", 2}, {"C@3", "sand", 7}}, 1},
        {{{"C@1", "x", 2}, {"C@2", "sand", 2, 0}, {"C@5", "x", 7}}, 1},
        {{{"C@1", "x", 7}, {"C@5", "x", 0}, {"C@5", "x", 8}, {"C@5", "x", 9}}, 2},
        {{{"C@1", "sand", 0}, {"C@2", "x", 7}, {"C@3", "x", 8}}, 1},
        {{{"C@1", "x", 0}, {"C@5", "sand", 0}}, 0},
    };
    const ORBRecord submittedNorm = m_submitted.addNorm(bill(m_submitted), "1", "", "1");
    const ORBRecord original = line(m_submitted, submittedNorm, "C@5", "sand", 2);
    for (const Case& one : cases) {
        SCOPED_TRACE(&one - cases.data());
        const ORBRecord norm = m_audited.addNorm(bill(m_audited), "1", "", "1");
        const ORBRecordList lines;
        for (const Line& candidate : one.audited) {
            lines.add(line(m_audited, norm, candidate.code, candidate.name, candidate.usage));
            // A factor of 0 is not a usage of 0: in the third case such a line is still chosen for
            // its name.
            lines[lines.count() - 1].setAsFloat(pfnFactor1, candidate.factor);
        }
        Sync::matchNormItem_SH(norm, submittedNorm);
        for (int place = 0; place < lines.count(); ++place)
            EXPECT_EQ(lines[place].asInteger(pfn_SS_LMMDetailID), place == one.chosen ? original.id() : 0);
    }
}

// The one audited A goes to the submitted A of usage 3, the first in table order that is not zero.
// New lines follow as A 4, A 5 and B 1, and the A of usage 0 comes last although it has the
// audited line's name. Lines with a deleted resource take no part on either side: the audited one
// stays empty and the submitted one gets no row.
TEST_F(WorkMatching, LinesGoByCodeThenTableOrderWithZeroQuantitiesLastAndMissingResourcesSkipped)
{
    const ORBRecord norm = m_audited.addNorm(bill(m_audited), "1", "", "1");
    line(m_audited, norm, "gone", "", 9).masterRecord(pfnResID).Delete();
    line(m_audited, norm, "A", "a", 9);
    const ORBRecord submittedNorm = m_submitted.addNorm(bill(m_submitted), "1", "", "1");
    line(m_submitted, submittedNorm, "A", "a", 0);
    line(m_submitted, submittedNorm, "B", "", 1);
    line(m_submitted, submittedNorm, "gone", "", 2).masterRecord(pfnResID).Delete();
    for (const double usage : {3, 4, 5})
        line(m_submitted, submittedNorm, "A", "", usage);

    Sync::matchNormItem_SH(norm, submittedNorm);
    EXPECT_EQ(column(audited(ptnFBFXLMMDetail), {pfn_SS_Code, pfn_SS_Usage}),
              QStringList({"|", "A|3", "A|4", "A|5", "B|1", "A|0"}));
}

// A norm that is itself a resource takes its rate and kind of cost from that resource, not from
// the sum of its lines.
TEST_F(NormUnitMatching, AResourceNormKeepsItsOwnKindOfCostAndPairsItsFirstLineFirst)
{
    optionOf(m_audited.model()).setAsString(pfnRegion, "jiangxi");
    const ORBRecord original = m_submitted.addNorm(m_submitted.addTitle("安装"), "Z1", "钢管", "2");
    const ORBRecord pipe = m_submitted.addResource("Z1", "钢管", CostType::PrimaryMaterial, 30);
    original.setAsInteger(pfnResID, pipe.id());
    m_submitted.addLine(original, pipe, 1);

    const ORBRecord title = m_audited.addTitle("安装");
    // There is no audited bill to hang the norm on, so it is created directly under the title.
    Sync::newNormItem_SH({}, original, false, title);
    const ORBRecord norm = audited(ptnFBFXNormItem)[0];
    EXPECT_EQ(norm.masterRecord(pfnNormItemTitleID), title);
    EXPECT_TRUE(norm.masterRecord(pfnResID).asBoolean(pfnIsEmptyRes));

    // The resource norm's own line pairs first; a further line is paired or added as under any norm.
    line(m_submitted, original, "C1", "辅材", 1, 4);
    Sync::matchNormItem_SH(norm, original);
    // The norm's own rate stays the pipe's 30, or 60 for quantity 2. The norm rate also counts the
    // line C1: 30 + 4 = 34, or 68.
    EXPECT_EQ(cells(norm, {pfn_SS_Rate, pfn_SS_Amount, pfn_SS_NormRate, pfn_SS_NormAmount, pfn_SS_CostTypeID}),
              "30|60|34|68|5");
    EXPECT_EQ(cells(twinOf(norm), {pfnCostTypeID, pfnHT_CostTypeID}), "5|5");
    EXPECT_EQ(column(audited(ptnFBFXLMMDetail), {pfn_SS_Code, pfn_SS_Rate, pfnIsRealDel}),
              QStringList({"Z1|30|True", "C1|4|True"}));

    // Matching the same pair again must refresh the kept values: 40 * 2 = 80, with the kind of
    // cost changing from 5 to 4.
    pipe.setAsEnum(pfnCostTypeID, CostType::Equipment);
    pipe.setAsFloat(pfnBudgetRate, 40);
    pipe.setAsFloat(pfnMarketRate, 40);
    Sync::matchNormItem_SH(norm, original);
    EXPECT_EQ(cells(norm, {pfn_SS_Rate, pfn_SS_Amount, pfn_SS_CostTypeID}), "40|80|4");
}

// The flag picks the id used to look up the formula: that of the submitted measure, or the one
// stored in the audited row.
TEST_F(WorkMatching, AFormulaIsFoundByEitherId)
{
    const ORBRecord title = m_submitted.addMeasureTitle("措施");
    const ORBRecord sameID = m_submitted.addFormulaMeasure(title, "1", "", "40 + 2", 3);
    const ORBRecord original = m_submitted.addFormulaMeasure(title, "2", "", "7", 1.5);
    submitted(ptnCSXMFormulaEstiItem)[0].setAsString(pfnBaseAmountRemark, "人工费");
    // The row is given the id of the first submitted measure on purpose, so the two ways of
    // looking up lead to different formulas.
    const ORBRecord row = m_audited.add(ptnCSXMMeasureItem, {{pfnMeasureItemID, sameID.id()}});
    const auto keptFrom = [&](const ORBRecord& measure, bool bySubmittedId) {
        Sync::copyFieldsFromSHFromFormulaEstiItemInfo(row, measure, bySubmittedId);
        return cells(row, {pfn_SS_BaseAmountExpr, pfn_SS_BaseAmount, pfn_SS_CostRatio, pfn_SS_BaseAmountRemark});
    };
    EXPECT_EQ(keptFrom(original, true), "7|7|1.5|7");
    EXPECT_EQ(keptFrom(original, false), "40 + 2|42|3|人工费");
    // This measure has no formula, so the row still holds what the call before it wrote. The order
    // of these three checks matters.
    EXPECT_EQ(keptFrom(m_submitted.addMeasure(title, "3", "", EstiStyle::Norm), true), "40 + 2|42|3|人工费");
}

// The map decides which fields are copied, and the flag whether the market figures (true) or the
// budget figures (false) are used. The resource has market rate 9 and budget rate 7 to tell them
// apart.
TEST_F(WorkMatching, ALineTakesItsResourcesValuesByTheFieldMap)
{
    const ORBRecord row = line(m_audited, m_audited.addNorm(bill(m_audited), "1", "", "1"), "other", "", 1);
    const ORBRecord original =
        line(m_submitted, m_submitted.addNorm(bill(m_submitted), "1", "", "1"), "C1", "砂", 3, 9);
    original.masterRecord(pfnResID).setAsFloat(pfnBudgetRate, 7);
    original.setExpression(pfnBudgetBaseQuantity, "Usage * 2");
    const QStringList kept{pfn_SS_Code, pfn_SS_Description, pfn_SS_Rate, pfn_SS_BudgetBaseQuantity, pfn_SS_Usage};

    // An empty map copies nothing, not even the code and name.
    Sync::copyFieldsFromSHFromLMMDetailInfo(row, original, {}, true);
    EXPECT_EQ(cells(row, kept), "||||");

    Sync::FieldMap map = Sync::getResCopyFieldList(row.table(), original.table());
    // Mapping a field to noField holds it back, so the usage of 3 never reaches the row.
    map.insert(row.tableSchema().indexOf(pfn_SS_Usage), Sync::noField);
    Sync::copyFieldsFromSHFromLMMDetailInfo(row, original, map, true);
    EXPECT_EQ(cells(row, kept), "C1|砂|9||");

    // With the flag off, the budget expression counts, Usage * 2 = 6, and this market quantity of
    // 1 must not show up.
    original.setExpression(pfnMarketBaseQuantity, "1");
    Sync::copyFieldsFromSHFromLMMDetailInfo(row, original, map, false);
    EXPECT_EQ(cells(row, kept), "C1|砂|7|6|");
}

} // namespace

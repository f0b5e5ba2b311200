/*
 * Tests syncJobToBid, which carries a unit's figures into its node of the project and into the
 * project's own tables. The first test follows a priced unit shared by two nodes. The
 * AuditedResources tests then change one unit at a time, sync its node again and read the
 * project's resource rows, where audited and submitted shares of several units are summed. A node
 * that is not synced again keeps its earlier share, and the expected numbers rely on that.
 */
#include "Exceptions.h"
#include "OneBillUnit.h"
#include "TestSupport.h"
#include "VELBidSyncUtils.h"

using VELBidSyncUtils::syncJobToBid;

namespace {

TEST(JobToBid, BringsAPricedUnitsFiguresIntoItsProject)
{
    const ORBModel project = loadPricedTemplate(Template::Project);
    const ORBRecord building = addNode(project, "一号楼", NodeType::SingleItem);
    const ORBRecord first = addNode(project, "土建", NodeType::Unit, building.id());
    const ORBRecord second = addNode(project, "装饰", NodeType::Unit, building.id());
    const OneBillUnit unit(loadPricedTemplate(Template::BillUnit));
    // No line uses this resource, so it must not appear among the project's resources.
    unit.addResource("X", "未用", CostType::Material, 1);
    unit.add(ptnProjectInfo, {{pfnDescription, "地点"}, {pfnContent, "城东"}});
    const int trade = unit.add(ptnTradeSummary, {}).id();
    const QStringList options{pfnNormDBID, pfnBQDBID, pfnIndustry, pfnBQTradeID, pfnNormTradeID, pfnTradeTypeID};
    // Gives the six options the values 11 to 16 by position, so a value copied into the wrong
    // field shows in the row's text.
    for (const QString& option : options)
        optionOf(unit.model()).setValue(option, 11 + options.indexOf(option));

    // The first node is synced twice: its figures have to replace those of the first pass, not add
    // to them.
    for (const ORBRecord& node : {first, second, first})
        syncJobToBid(node, unit.model());

    // Row 2 is the first unit, after the root and the building.
    EXPECT_EQ(rowTexts(first.table(), options + QStringList{pfnEstiType, pfnAmount})[2], "11|12|13|14|15|16|1|111.18");
    EXPECT_TRUE(first.asBoolean(pfnMeasureItemIsEnable));
    EXPECT_EQ(first.asString(pfnTradeSummaryIDs), QString::number(trade));
    const auto rows = [&](const QString& table, const QStringList& fields) {
        return rowTexts(businessTable(project, table), fields);
    };
    // Two units of 111.18 make 222.36, although there were three syncs. The cement likewise counts
    // 2 times 20, or 40, at a rate of 5.
    EXPECT_EQ(rows(ptnSummary, {pfnDescription, pfnAmount}), QStringList{"一号楼|222.36"});
    EXPECT_EQ(rows(ptnResource, {pfnCode, pfnQuantity, pfnAmount}), QStringList{"C1|40|200"});
    EXPECT_EQ(rows(ptnProjectInfo, {pfnDescription, pfnContent}), QStringList({"工程名称|", "地点|城东"}));
    EXPECT_EQ(rows(ptnGrossRateTypeDict, {pfnDescription}).size(), 6);

    unit.line.Delete();
    for (const ORBRecord& node : {first, second})
        syncJobToBid(node, unit.model());
    // Once neither unit uses the cement, its row leaves the project.
    EXPECT_EQ(rows(ptnResource, {pfnCode}), QStringList());
}

/// Two units that were submitted with the same cement.
struct AuditedResources : testing::Test
{
    AuditedResources()
    {
        // The submitted figures have to be in the unit before the syncs carry them over.
        // Afterwards the project's row reads 5|40|5|40|200, with 20 from each node.
        takeAsSubmitted(unit.model());
        sync(other);
        sync(node);
    }
    void sync(const ORBRecord& target, const ORBModel& model = {}) const
    {
        // An empty model stands for the fixture's own unit. The first list has empty parts, a
        // repeated field and one that does not exist, none of which may disturb the sums; the
        // second names a field whose values keep resources in separate rows.
        syncJobToBid(target, model ? model : unit.model(), "_SS_Quantity;;_SS_Amount;_SS_Quantity;NoSuchField;ResID;",
                     ";_SS_MarketRate");
    }
    QStringList summary() const
    {
        return rowTexts(businessTable(project, ptnResource),
                        {pfnMarketRate, pfnQuantity, pfn_SS_MarketRate, pfn_SS_Quantity, pfn_SS_Amount});
    }

    ORBModel project = loadAuditTemplate(Template::Project);
    ORBRecord other = addNode(project, "甲");
    ORBRecord node = addNode(project, "乙");
    OneBillUnit unit{loadAuditTemplate(Template::BillUnit)};
};

TEST_F(AuditedResources, EachShareLiesUnderTheResourceOfItsOwnKey)
{
    // A third unit, whose cement was submitted under another code.
    const OneBillUnit third{loadAuditTemplate(Template::BillUnit), "C2"};
    takeAsSubmitted(third.model());
    const ORBRecord thirdNode = addNode(project, "丙");
    sync(thirdNode, third.model());
    const auto rows = [&] {
        return rowTexts(businessTable(project, ptnResource),
                        {pfnCode, pfnMarketRate, pfnQuantity, pfnAmount, pfn_SS_Quantity, pfn_SS_Amount});
    };
    EXPECT_EQ(rows(), QStringList({"C1|5|40|200|40|200", "C2|5|20|100|20|100"}));

    // Repriced in one unit, and audited as the other resource in another: the audited shares move, and the
    // submitted figures stay whole where they were.
    unit.cement.setAsFloat(pfnMarketRate, 4);
    sync(node);
    third.cement.setAsString(pfnCode, "C1");
    sync(thirdNode, third.model());
    // The repriced unit's 20 move to a new row at rate 4. The row C1 at 5 keeps 40, now from the
    // other node and the third unit, and C2 is left with its submitted 20 alone.
    EXPECT_EQ(rows(), QStringList({"C1|5|40|200|40|200", "C2|5|0|0|20|100", "C1|4|20|80||"}));

    // Priced back: the share returns, and the resource made for it goes.
    unit.cement.setAsFloat(pfnMarketRate, 5);
    sync(node);
    // All three units now lie in one row: 3 times 20 is 60, while the submitted 40 and 20 have not
    // moved.
    EXPECT_EQ(rows(), QStringList({"C1|5|60|300|40|200", "C2|5|0|0|20|100"}));
    third.cement.setAsString(pfnCode, "C2");
    sync(thirdNode, third.model());
    EXPECT_EQ(rows(), QStringList({"C1|5|40|200|40|200", "C2|5|20|100|20|100"}));

    // A resource whose audited share is one unit's alone shows what that unit makes of it.
    third.cement.setAsString(pfnCode, "C3");
    sync(thirdNode, third.model());
    EXPECT_EQ(rows(), QStringList({"C1|5|40|200|40|200", "C3|5|20|100|20|100"}));
}

TEST_F(AuditedResources, OneSidedSharesOfOneResourceMeetInOneRow)
{
    // In a contrast, a unit that was only submitted, beside one that was only audited.
    const ORBModel contrast = loadAuditTemplate(Template::Project);
    // A quantity of 0 takes away this unit's audited share and leaves the submitted one; the other
    // unit was never taken as submitted.
    unit.bill.setExpression(pfnQuantityExpr, "0");
    const OneBillUnit audited{loadAuditTemplate(Template::BillUnit)};
    sync(addNode(contrast, "丙"));
    sync(addNode(contrast, "丁"), audited.model());
    EXPECT_EQ(rowTexts(businessTable(contrast, ptnResource), {pfnCode, pfnQuantity, pfn_SS_Code, pfn_SS_Quantity}),
              QStringList{"C1|20|C1|20"});
}

TEST_F(AuditedResources, MergeFieldsKeepResourcesApart)
{
    unit.cement.setAsFloat(pfn_SS_MarketRate, 6);
    sync(node);
    // Audited code and rate agree, but submitted rates of 5 and 6 make two rows of 20 each.
    EXPECT_EQ(summary(), QStringList({"5|20|5|20|100", "5|20|6|20|100"}));
}

TEST_F(AuditedResources, SubmittedValuesOutliveTheAuditedOnes)
{
    unit.cement.setIsNull(pfn_SS_Amount);
    unit.bill.setExpression(pfnQuantityExpr, "0");
    sync(node);
    // The audited 20 left are the other node's. The submitted 200 stands although this unit's own
    // submitted amount is null.
    EXPECT_EQ(summary(), QStringList{"5|20|5|40|200"});

    unit.cement.Delete();
    sync(other);
    EXPECT_EQ(summary(), QStringList{"5|0|5|40|200"});
}

TEST_F(AuditedResources, AFailureLeavesTheProjectAsItWas)
{
    // The quantity now depends on the bill's own amount, so pricing throws; node and resource row
    // must still hold the figures of the fixture's syncs.
    unit.bill.setExpression(pfnQuantityExpr, "Amount");
    EXPECT_THROW(sync(node), ORBException);
    EXPECT_EQ(node.asFloat(pfnAmount), 111.18);
    EXPECT_EQ(summary(), QStringList{"5|40|5|40|200"});
}

} // namespace

/*
 * Exercises what a project node takes over from a unit: cost lists, item counts, index values,
 * resources with their contract values, and the field lists used to sum resources. The tests load
 * project and unit from templates, and most then sync the unit into a node and compare the rows as
 * joined text. Order carries the meaning: what is in the unit before takeAsSubmitted forms the
 * submitted state, and what changes afterwards shows up as the audited difference. Repeated syncs
 * into one node check that earlier results are replaced and not piled up.
 */
#include "KAVBidSyncUtils.h"
#include "Matching/KAVSettlementSync.h"
#include "OneBillUnit.h"
#include "TestSupport.h"

namespace {

// Runs the sync with a null service and the Rebuilt job type. The two field lists are output
// arguments that these tests don't look at, so they are dropped here.
void syncWithoutService(const ORBRecord& node, const ORBModel& unit, KAVProductType product)
{
    QString regionFields;
    QString mergeFields;
    KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(node, unit, regionFields, mergeFields, nullptr,
                                                        VELJobToBidType::Rebuilt, product);
}

/// The values that the project holds for an index, over all nodes.
QStringList indexValues(const ORBModel& project, const QString& name)
{
    // The name row gives the id through which the detail rows are linked; those rows hold one
    // value per node, so the result mixes nodes if a project has several.
    const int id = businessTable(project, ptnAuditingIndexInfo).locate(pfnName, name).id();
    QStringList values;
    for (const ORBRecord& detail : rowsLinkedTo(businessTable(project, ptnIndexInfoDetail), pfnAuditingIndexInfoID, id))
        values.append(detail.asString(pfnIndex));
    return values;
}

TEST(NodeSync, CostsCountsAndIndexValuesReachTheNode)
{
    for (const auto& [product, projectTemplate, unitTemplate] :
         {std::tuple(KAVProductType::Budget, Template::Project, Template::BillUnit),
          std::tuple(KAVProductType::Settlement, Template::SettlementProject, Template::SettlementUnitInside)}) {
        SCOPED_TRACE(static_cast<int>(product));
        const ORBModel project = loadAuditTemplate(projectTemplate);
        const ORBRecord node = addNode(project, "土建");
        // The area is put on the node itself and not in the unit, so the checks below can tell
        // whether a sync keeps or resets it.
        node.setAsFloat(pfn_SS__FloorArea, 80);
        const OneBillUnit unit(loadAuditTemplate(unitTemplate));
        // This bill has to exist before takeAsSubmitted: marking it as deleted later then counts
        // as one deletion of a submitted bill.
        const ORBRecord dropped = unit.addBill(unit.title, "0102", "删项", "0");
        takeAsSubmitted(unit.model());
        // An early sync, so that the one after the edits has to overwrite existing costs and index
        // rows.
        syncWithoutService(node, unit.model(), product);

        // The quantity goes from 10 to 20, which doubles each cost: 200 + 4 + 18.36 = 222.36
        // against the submitted 111.18.
        unit.bill.setExpression(pfnQuantityExpr, "20");
        dropped.setAsBoolean(pfnIsRealDel, true);
        const ORBRecord measures = unit.addMeasureTitle("措施");
        unit.addNorm(unit.addMeasure(measures, "M1", "模板", EstiStyle::Bill), "2-1", "钢模", "1");
        // A measure of style Norm is left out of the bill counts, so M1 alone gives the single
        // added bill expected below.
        unit.addMeasure(measures, "M2", "不计数", EstiStyle::Norm);
        syncWithoutService(node, unit.model(), product);

        EXPECT_EQ(node.asString(pfnCostList), "1=222.36;100=200;200=0;300=0;800=4;900=18.36");
        // Row 1 is the node added above. A Rebuilt sync leaves the submitted cost list and name
        // empty and keeps the area of 80.
        EXPECT_EQ(rowTexts(node.table(), {pfnAmount, pfn_SS_CostList, pfn_SS_NodeName, pfn_SS__FloorArea})[1],
                  "222.36|||80");
        // The one edited norm is the one that the unit started with: the test changes just the
        // quantity of its bill. The one added norm is "2-1".
        EXPECT_EQ(rowTexts(node.table(), {pfnBQItemCount_Add, pfnBQItemCount_Del, pfnBQItemCount_Edit,
                                          pfnNormItemCount_Add, pfnNormItemCount_Del, pfnNormItemCount_Edit})[1],
                  "1|1|1|1|0|1");
        // Each list has a single entry after two syncs, so the detail row of the first was reused
        // or replaced. The difference is 222.36 - 111.18 = 111.18.
        EXPECT_EQ(indexValues(project, "审定工程造价"), QStringList{"222.36"});
        EXPECT_EQ(indexValues(project, "工程增减金额"), QStringList{"111.18"});
        // The amount in capital letters gets no detail row at all.
        EXPECT_EQ(indexValues(project, "审定工程造价(大写)"), QStringList());

        // The Edited sync fills the submitted side instead: the costs before the edits, half of
        // those above, and the node's name. The area set by hand is emptied.
        KAVBidSyncUtils::syncKAVModelToBid(node, unit.model(), {}, {}, nullptr, {}, VELJobToBidType::Edited);
        EXPECT_EQ(rowTexts(node.table(), {pfn_SS_CostList, pfn_SS_NodeName, pfn_SS__FloorArea})[1],
                  "1=111.18;100=100;200=0;300=0;800=2;900=9.18|土建|");
    }
}

TEST(NodeSync, CostListIsInIndexOrderAndAnUnreadableValueIsRefused)
{
    const ORBRecord node = addNode(loadAuditTemplate(Template::Project), "土建");
    const ORBTable indexes = businessTable(loadAuditTemplate(Template::BillUnit), ptnCostIndex);
    indexes.clear();
    // With no cost rows to take over, synSSNodeName leaves the submitted name null, whereas the
    // Edited sync in the test above fills it.
    KAVBidSyncUtils::syncCostIndex(indexes, node, true);
    KAVBidSyncUtils::synSSNodeName(node);
    EXPECT_TRUE(node.isNull(pfn_SS_NodeName));

    appendRow(indexes, {{pfnID, 1}, {pfnCostIndexID, 9}, {pfnValue, "2.5"}});
    appendRow(indexes, {{pfnID, 2}, {pfnCostIndexID, 3}, {pfnValue, "7"}});
    KAVBidSyncUtils::syncCostIndex(indexes, node, false);
    // Entries are sorted by pfnCostIndexID but labelled with the row's pfnID: the row with index 3
    // comes first as "2=7", the one with index 9 second as "1=2.5".
    EXPECT_EQ(node.asString(pfnCostList), "2=7;1=2.5");

    // The value refers to itself, so it can't be evaluated. Its index 5 puts it between the two
    // good rows, which would expose a list that was written halfway.
    appendRow(indexes, {{pfnID, 3}, {pfnCostIndexID, 5}, {pfnDescription, "其他"}, {pfnValue, "Value + 1"}});
    EXPECT_THROW_WITH(KAVBidSyncUtils::syncCostIndex(indexes, node, false), VELException,
                      "The cost index \"其他\" (3) of the unit \"土建\" cannot be read");
    // The node keeps its former list as a whole when one value fails.
    EXPECT_EQ(node.asString(pfnCostList), "2=7;1=2.5");
}

TEST(NodeSync, IndexRowsOfAUnitThatWasNeverSubmitted)
{
    const ORBModel project = loadAuditTemplate(Template::Project);
    const ORBRecord node = addNode(project, "新增");
    const ORBTable names = businessTable(project, ptnAuditingIndexInfo);
    const ORBTable details = businessTable(project, ptnIndexInfoDetail);
    // A name that the unit doesn't have; the sync must remove it from the project.
    appendRow(names, {{pfnName, "过时"}});
    const OneBillUnit unit(loadAuditTemplate(Template::BillUnit));
    // The unit does have this index, but an index whose selection evaluates to false is kept out
    // of the project too.
    businessTable(unit.model(), ptnAuditingIndexInfo)
        .locate(pfnName, "税金增减金额")
        .setExpression(pfnSelected, "false");

    KAVBidSyncUtils::syncDefMacroOfAnalyse(node, unit.model());
    EXPECT_FALSE(names.locate(pfnName, "过时") || names.locate(pfnName, "税金增减金额"));
    // Without takeAsSubmitted the submitted cost is written as 0 and not left out, so the
    // difference is the full 111.18.
    EXPECT_EQ(indexValues(project, "送审工程造价"), QStringList{"0"});
    EXPECT_EQ(indexValues(project, "工程增减金额"), QStringList{"111.18"});

    // A second detail row for the same name and node. The next sync then updates neither of the
    // two but appends a third, hence 0, 7, 0.
    appendRow(details, {{pfnAuditingIndexInfoID, names[0].id()}, {pfnBidNodeID, node.id()}, {pfnIndex, 7}});
    KAVBidSyncUtils::syncDefMacroOfAnalyse(node, unit.model());
    EXPECT_EQ(indexValues(project, "送审工程造价"), QStringList({"0", "7", "0"}));
}

TEST(ResourceFieldLists, FollowProductTaxMethodAndRegion)
{
    struct Case
    {
        KAVProductType product;
        TaxMethod tax;
        QString region;
        QString merge;
        QString afterRemark;
    };
    using enum KAVProductType;
    const QString rates = "_SS_BudgetRate;_SS_MarketRate";
    // Each case lists the fields to merge and those expected after the remark. Compare the two VAT
    // cases of Budget: "beijing" adds two tax fields to the rates, "ShanDong" a third one and two
    // more fields behind the remark.
    for (const Case& one : std::vector<Case>{
             {Budget, TaxMethod::BusinessTax, "HeBei", rates, ""},
             {Budget, TaxMethod::GeneralVAT, "beijing", rates + ";_SS_TaxRatio;_SS_BudgetTaxRate", ""},
             {Budget, TaxMethod::GeneralVAT, "ShanDong", rates + ";_SS_TaxRatio;_SS_BudgetTaxRate;_SS_MarketTaxRate",
              ";RatePrecision;ProvinceRate"},
             {Budget, TaxMethod::FactorVAT, "HeBei", rates + ";_SS_VATResFactor",
              ";_VATResFactor;OriginalVATResFactor"},
             {Settlement, TaxMethod::GeneralVAT, "HeNan", "_SS_Code;_SS_Description;_SS_Spec;_SS_JS_ContractTaxRatio",
              ""},
         }) {
        SCOPED_TRACE(one.merge);
        const ORBModel project = loadAuditTemplate(Template::Project);
        optionOf(project).setAsEnum(pfn_SS_TaxMethod, one.tax);
        optionOf(project).setAsString(pfnRegion, one.region);
        QString region;
        QString merge;
        KAVBidSyncUtils::addSSFieldForResSum(project, region, merge, one.product);
        EXPECT_EQ(merge, one.merge);
        EXPECT_TRUE(region.endsWith(";_SS_Quantity;_SS_Amount;;AuditingDeltaRemark" + one.afterRemark)) << region;

        // A second call appends to what the strings already hold and doesn't reset them. The
        // doubled semicolon before the remark appears just in the first pass, so the appended half
        // is expected with a single one.
        const QString once = region;
        KAVBidSyncUtils::addSSFieldForResSum(project, region, merge, one.product);
        EXPECT_EQ(merge, one.merge + ";" + one.merge);
        EXPECT_EQ(region, once + ";" + QString(once).replace(";;", ";"));
    }
}

// A settlement project with one node and a unit whose cement was provisional when submitted. The
// contract values are added to the audited table after the submission, linked to the cement by its
// id.
struct SettlementSync : testing::Test
{
    SettlementSync()
    {
        unit.cement.setAsBoolean(pfnIsProvisional, true);
        takeAsSubmitted(unit.model());
        appendRow(findAuditingTable(unit.model(), ptnResource),
                  {{pfnResID, unit.cement.id()}, {pfnHT_Code, "H1@3"}, {"HT_MarketRate", 4.5}, {pfnSaveCostRatio, 3}});
    }
    // The contract type is read from the node during the sync, so it must be set first.
    void sync(const ORBRecord& target, ContractType contract) const
    {
        target.setAsEnum(pfnJS_HTType, contract);
        syncWithoutService(target, unit.model(), KAVProductType::Settlement);
    }

    // Members are initialized in the order of declaration; resources and node both use project and
    // must stay below it.
    ORBModel project = loadAuditTemplate(Template::SettlementProject);
    ORBTable resources = businessTable(project, ptnResource);
    ORBRecord node = addNode(project, "合同内");
    OneBillUnit unit{loadAuditTemplate(Template::SettlementUnitInside), "C1@2"};
};

TEST_F(SettlementSync, KeepsSubmittedResourceValuesAndBringsContractValues)
{
    sync(node, ContractType::Inside);
    const ORBTable details = resources[0].asTable(pfnResourceDetail);
    EXPECT_TRUE(unit.cement.asBoolean(pfnIsProvisional));
    // The plain sync doesn't bring the saved cost ratio; the call to syncJSResources below does.
    EXPECT_TRUE(details[0].isNull(pfn_SS_SaveCostRatio));
    KAVSettlementSync::syncJSResources(node, unit.model(), false);

    // Cement is used at 2 per unit of the bill: 4 gives 8, while the submitted 10 keeps its 20.
    unit.bill.setExpression(pfnQuantityExpr, "4");
    sync(node, ContractType::Inside);
    const QStringList fields{pfnQuantity, pfn_SS_Quantity, pfn_SS_Code, pfnHT_Code, "HT_MarketRate"};
    // The contract code is cut to its root; the submitted code stays as it was submitted.
    EXPECT_EQ(rowTexts(resources, fields), QStringList{"8|20|C1@2|H1|4.5"});
    // The ratio of 3 is still there after another plain sync.
    EXPECT_EQ(rowTexts(details, fields + QStringList{pfn_SS_SaveCostRatio}), QStringList{"8|20|C1@2|H1|4.5|3"});

    // Only the first detail row speaks for the project's resource. Submitted codes of one root share it.
    findAuditingTable(unit.model(), ptnResource)[0].setAsFloat("HT_MarketRate", 9);
    // "C1@7" and "C1@2" share the root "C1", so both nodes add up in one resource: 8 + 8 = 16 and
    // 20 + 20 = 40.
    unit.cement.setAsString(pfn_SS_Code, "C1@7");
    sync(addNode(project, "其二"), ContractType::Inside);
    EXPECT_EQ(rowTexts(resources, fields), QStringList{"16|40|C1@2|H1|4.5"});
    EXPECT_EQ(rowTexts(details, {pfn_SS_Code, "HT_MarketRate"}), QStringList({"C1@2|4.5", "C1@7|9"}));
}

TEST_F(SettlementSync, RemovesOnlyTheNodesDetailsThatWereNotSubmitted)
{
    const ORBRecord other = addNode(project, "其二");
    // Added after the submission made in the fixture, so this resource counts as not submitted.
    // OWN is added later still, when the other node has already been synced.
    unit.addLine(unit.norm, unit.addResource("SHARED", "砂", CostType::Material, 1), 1);
    sync(other, ContractType::Inside);
    unit.addLine(unit.norm, unit.addResource("OWN", "石", CostType::Material, 1), 1);
    sync(node, ContractType::Inside);
    ASSERT_EQ(resources.recordCount(), 3);

    KAVSettlementSync::removeBidNodeResDetails(project, node.id());
    // OWN belonged to this node alone and disappears, SHARED falls from 20 to the other node's 10,
    // and the submitted cement keeps 20 + 20 = 40.
    EXPECT_EQ(rowTexts(resources, {pfnCode, pfnQuantity}), QStringList({"C1@2|40", "SHARED|10"}));
}

TEST_F(SettlementSync, ClearsProvisionalMarksOutsideTheContract)
{
    const auto marked = [&](QVariantMap values) {
        values.insert(pfnIsProvisional, true);
        return unit.add(ptnResource, values);
    };
    // The ingredient has no submitted quantity of its own; it is linked to the cement as part of a
    // mix and loses its mark along with it.
    const ORBRecord ingredient = marked({});
    unit.add(ptnMixResLMMDetail, {{pfnMasterResID, unit.cement.id()}, {pfnResID, ingredient.id()}});
    // Three reasons to keep the mark: a submitted quantity of 0, a system delta resource, and the
    // code "LRBC". The last two have a quantity of 1, so that it can't be the zero that saves
    // them.
    const ORBRecordList kept{marked({{pfn_SS_Quantity, 0}}), marked({{pfn_SS_Quantity, 1}, {pfnIsSysDeltaRes, true}}),
                             marked({{pfn_SS_Quantity, 1}, {pfn_SS_Code, "LRBC"}})};

    sync(node, ContractType::Outside);
    // Cleared means null here, not false. The submitted mark checked next must survive.
    EXPECT_TRUE(unit.cement.isNull(pfnIsProvisional) && ingredient.isNull(pfnIsProvisional));
    EXPECT_TRUE(unit.cement.asBoolean(pfn_SS_IsProvisional));
    for (const ORBRecord& resource : kept)
        EXPECT_TRUE(resource.asBoolean(pfnIsProvisional)) << resource.recNo();
    // Outside the contract, the contract code isn't passed on to the project's resource.
    EXPECT_TRUE(resources[0].isNull(pfnHT_Code));
}

} // namespace

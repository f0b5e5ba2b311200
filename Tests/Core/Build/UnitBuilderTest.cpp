/*
 * Builds audit models from priced sample units with KAVJobModelBuilder and checks what arrives:
 * the audited values, the submitted values kept beside them, the options, the progress calls and
 * the errors. Many tests edit m_priced first, pass it through build() and compare the result with
 * the source. A const ORBModel only fixes the handle; its rows can still be written, so edits to
 * m_priced reach the builder. The twins read through findAuditingTable and TwinSlot lie in
 * separate auditing tables, while fields such as pfn_SS_Amount lie on the audited row itself.
 */
#include "BuildFixtures.h"
#include "KAVDeleteHandleUtils.h"

#include "Build/KAVJobModelBuilder.h"
#include "Exceptions.h"
#include "KAVAuditingDBUtils.h"
#include "Sample.h"
#include "UnitComposer.h"
#include "VELORBUtils.h"

#include <gmock/gmock.h>

namespace {

using enum KAVProductType;
using enum KAVTransData;

// Loads the project template anew on each call, so nodes share no table and one case cannot
// disturb another. The record is used after the local model handle is gone and has to keep its
// data reachable by itself.
ORBRecord makeNode(NodeType type, ContractType contract = ContractType::Outside)
{
    return appendRow(businessTable(loadAuditTemplate(Template::SettlementProject), ptnBidNode),
                     {{pfnNodeType, static_cast<int>(type)}, {pfnJS_HTType, static_cast<int>(contract)}});
}

// Also serves to prove absence: when no row matches, the record converts to false, which is what
// the EXPECT_FALSE checks on it rely on.
ORBRecord firstRow(const ORBModel& model, const QString& table, const QString& filter = {})
{
    return businessTable(model, table).locateEx(filter);
}

class UnitBuilder : public BuildTest
{
protected:
    // The source comes by value because buildModel takes a non-const reference and may change the
    // handle it is given. The caller's handle, often the const m_priced, stays as it was.
    ORBModel build(ORBModel source, KAVProductType type = Budget, KAVTransData process = Standard,
                   const ORBRecord& node = {}, const ORBModel& funcData = {})
    {
        KAVJobModelBuilder builder(nullptr, &m_context, type, process, "/bids/一号楼.vel5", &m_form, funcData);
        builder.setBidNode(node);
        return builder.buildModel(source, true, true, {});
    }

    // Made anew for each test, since GoogleTest constructs the fixture per test. That is why tests
    // may edit its rows without restoring them.
    const ORBModel m_priced = makeSampleUnit(Template::BillUnit);
};

// Runs six kinds of unit through three pairs of process and rate option, 18 builds in all. An
// empty node means that the unit is built without a bid node.
TEST_F(UnitBuilder, EveryKindOfUnitKeepsItsPricedValuesOnBothSides)
{
    const struct
    {
        Template which;
        KAVProductType type;
        ORBRecord node;
    } cases[] = {
        {Template::BillUnit, Budget, {}},
        {Template::NormUnit, Budget, makeNode(NodeType::Unit)},
        {Template::BidEditor, Budget, makeNode(NodeType::ProjectLevel)},
        {Template::BuildingEditor, Budget, makeNode(NodeType::Building)},
        {Template::SettlementUnitInside, Settlement, makeNode(NodeType::Unit, ContractType::Inside)},
        {Template::SettlementUnitOutside, Settlement, {}},
    };
    for (const auto& [which, type, node] : cases) {
        for (const auto& [process, byMarketRate] : {std::pair(Standard, true), {Standard, false}, {RateLock, true}}) {
            SCOPED_TRACE(templateInfo(which).name + QString(" %1 %2").arg(int(process)).arg(byMarketRate));
            // A new sample for each combination, as the option written next changes the source
            // itself.
            const ORBModel priced = makeSampleUnit(which);
            optionOf(priced).setAsBoolean(pfnEstiByMarketRate, byMarketRate);
            const ORBModel audit = build(priced, type, process, node);

            EXPECT_TRUE(keepsSubmittedSide(audit, priced));
            // Keeps the two comparisons below from passing merely because both totals are 0.
            EXPECT_GT(totalCost(priced), 0);
            EXPECT_EQ(totalCost(audit), totalCost(priced));
            EXPECT_EQ(totalCost(audit, pfn_SS_Value), totalCost(priced));
            // The audit has to end with exactly as many tables as its template, so a helper table
            // left behind or a table dropped on the way fails here.
            EXPECT_EQ(audit[0].tableCount(), loadAuditTemplate(which)[0].tableCount());
            EXPECT_EQ(optionOf(audit).asEnum<KAVProductType>(pfnAuditingProductType), type);
            EXPECT_EQ(optionOf(audit).asEnum<KAVTransData>(pfnAuditingProcessType), process);
            // Reshaping tables needs another mode, as the SchemaChange step of a later test shows;
            // a finished audit must not be left in one.
            EXPECT_EQ(audit.mode(), ModelMode::Normal);
        }
    }
}

// Tests the checker that other tests lean on. It has to turn false for a cleared submitted code, a
// twin amount overwritten with 0.01, a missing twin row and a missing audited row.
TEST_F(UnitBuilder, TheCheckOfTheSubmittedSideNoticesWhatIsAlteredOrLost)
{
    const ORBModel audit = build(m_priced);
    const std::function<void(const ORBModel&)> damages[] = {
        [](const ORBModel& unit) { firstRow(unit, ptnFBFXLMMDetail).setIsNull(pfn_SS_Code); },
        [](const ORBModel& unit) { findAuditingTable(unit, ptnFBFXBQItem)[0].setAsFloat(pfnAmount, 0.01); },
        [](const ORBModel& unit) { findAuditingTable(unit, ptnAudiTradeSummary_SummaryDetail)[0].Delete(); },
        [](const ORBModel& unit) { firstRow(unit, ptnOtherItem).Delete(); },
    };
    for (const auto& damage : damages) {
        // A deep copy for each damage, so every one must be noticed alone; a plain copy of the
        // handle would pile them up in the same data.
        const ORBModel damaged = audit.clone();
        damage(damaged);
        EXPECT_FALSE(keepsSubmittedSide(damaged, m_priced));
    }
}

TEST_F(UnitBuilder, KeepsTheSubmittedMixesAndOverheadsApart)
{
    const ORBModel audit = build(m_priced);
    const ORBRecord ingredient = firstRow(m_priced, ptnMixResLMMDetail);
    // Found by the id of the priced row, so the submitted copy has to keep the ids of its source.
    const ORBRecord kept = businessTable(audit, ptn_SS_MixResLMMDetail).findByID(ingredient.id());
    EXPECT_EQ(kept.value(pfnUsage), ingredient.value(pfnUsage));
    EXPECT_EQ(kept.value(pfnMasterResID), ingredient.value(pfnMasterResID));
    // The copy holds the code itself, whereas the priced row reaches it through its resource. The
    // submitted mix thus stays readable on its own when the audited resource changes.
    EXPECT_EQ(kept.value(pfnCode), ingredient.masterRecord(pfnResID).value(pfnCode));
    EXPECT_TRUE(KAVDeleteHandleUtils::needCacheMixResLMMDetailData(firstRow(audit, ptnMixResLMMDetail)));
    EXPECT_EQ(firstRow(audit, ptn_SS_GrossRateTempletDict).value(pfnCostRatio),
              firstRow(m_priced, ptnGrossRateTempletDict).value(pfnCostRatio));

    // The audit must contain a resource row flagged as empty.
    EXPECT_TRUE(firstRow(audit, ptnResource, pfnIsEmptyRes));
    // Only the file name is stored: "/bids/一号楼.vel5" becomes "一号楼.vel5".
    EXPECT_EQ(optionOf(audit).asString(pfnSubmittedFile), "一号楼.vel5");
    EXPECT_EQ(firstRow(audit, ptnAuditingProcessInfo).asString(pfnContent), m_context.getProductName());
}

// Doubles every market rate and looks at whether the amounts follow. No recalculation is called,
// so the new amounts have to come from the write itself.
TEST_F(UnitBuilder, OnlyTheRateLockProcessKeepsRatesWhenPricesChange)
{
    for (const KAVTransData process : {Standard, RateLock}) {
        const ORBModel audit = build(m_priced, Budget, process);
        for (const ORBRecord& resource : businessTable(audit, ptnResource))
            resource.setAsFloat(pfnMarketRate, resource.asFloat(pfnMarketRate) * 2);
        // Compares two truth values, so both directions are tested: under RateLock the amount must
        // still equal the submitted one, under Standard it must have moved away from it.
        for (const ORBRecord& row :
             {firstRow(audit, ptnFBFXBQItem, "not IsNull(Code)"), firstRow(audit, ptnCSXMMeasureItem, "EstiStyle = 1")})
            EXPECT_EQ(row.value(pfnAmount) == row.value(pfn_SS_Amount), process == RateLock) << row.table().name();
        EXPECT_EQ(firstRow(audit, ptnFBFXBQItemTitle).asBoolean(pfnBQRateLocked), process == RateLock);
    }
}

// Uses the other builder, KAVDBJobModelBuilder. The priced amount of a measure goes to
// pfn_SD_Amount here, while pfn_SS_Amount of a bill stays null.
TEST_F(UnitBuilder, AContrastUnitIsLockedButHasNoSubmittedSide)
{
    // buildModel needs an lvalue it may change, and m_priced is const.
    ORBModel source = m_priced;
    const ORBModel audit =
        KAVDBJobModelBuilder(nullptr, &m_context, Budget, RateLock, nullptr, {}).buildModel(source, true, false, {});
    EXPECT_EQ(optionOf(audit).asEnum<AuditingProjType>(pfnAuditingProjType), AuditingProjType::Contrast);
    EXPECT_EQ(totalCost(audit), totalCost(m_priced));
    EXPECT_TRUE(firstRow(audit, ptnFBFXBQItem).asBoolean(pfnBQRateLocked));
    EXPECT_TRUE(firstRow(audit, ptnFBFXBQItem).isNull(pfn_SS_Amount));
    EXPECT_EQ(firstRow(audit, ptnCSXMMeasureItem).value(pfn_SD_Amount),
              firstRow(m_priced, ptnCSXMMeasureItem).value(pfnAmount));
}

// The contract type of the node must reach the options. The twin of a bill carries the contract
// amount on both sides, but the twin of a measure gets a contract formula only for Inside.
TEST_F(UnitBuilder, TheNodeChoosesTheSideOfTheContractAndOnlyInsideItAFormulaIsAContractFigure)
{
    for (const ContractType contract : {ContractType::Inside, ContractType::Outside}) {
        const ORBModel audit = build(m_priced, Settlement, Standard, makeNode(NodeType::Unit, contract));
        EXPECT_EQ(optionOf(audit).asEnum<ContractType>(pfnJS_HTType), contract);
        const ORBRecord bill = firstRow(audit, ptnFBFXBQItem);
        EXPECT_EQ(TwinSlot(bill).find().value("HT_Amount"), bill.value(pfnAmount));
        const ORBRecord twin = TwinSlot(firstRow(audit, ptnCSXMMeasureItem, "EstiStyle = 1")).find();
        // For Outside the field has to be null, which compares equal to an empty QVariant.
        EXPECT_EQ(twin.value(pfnHT_BaseAmountExpr),
                  contract == ContractType::Inside ? twin.value(pfnBaseAmountExpr) : QVariant());
    }
}

// Fills the source with view settings, a colour, a pre-deletion and a custom report, none of which
// may reach the audit, and then checks that the submitted values came through all the same.
TEST_F(UnitBuilder, TheStateOfThePricingWorkStaysBehind)
{
    const ORBPropTable option = optionOf(m_priced);
    for (const QString& flag : {pfnJustShowMainBQItem, pfnBQLocked, pfnIsUpdateBQOrMeause})
        option.setAsBoolean(flag, true);
    option.setAsString(pfnFBFXFilterCondition, "Amount > 0");
    firstRow(m_priced, ptnFBFXBQItem).setAsString(pfnBGColor, "red");
    firstRow(m_priced, ptnFBFXLMMDetail).setAsBoolean(pfnIsPreDeleted, true);
    appendRow(businessTable(m_priced, ptnCustomReport), {{pfnDescription, "自定义"}});
    const ORBModel funcData = loadPricedTemplate(Template::FuncData);
    const ORBModel audit = build(m_priced, Budget, Standard, {}, funcData);

    // One filter covers all four settings: the option row is found if any of them survived.
    EXPECT_FALSE(firstRow(audit, ptnOption,
                          "JustShowMainBQItem or BQLocked or IsUpdateBQOrMeause or not IsNull(FBFXFilterCondition)"));
    EXPECT_TRUE(firstRow(audit, ptnFBFXBQItem).isNull(pfnBGColor));
    // The pre-deleted line is still copied. It loses its mark and counts 0 on the audited side,
    // while the check of the submitted side below still finds its priced values.
    const ORBRecord line = firstRow(audit, ptnFBFXLMMDetail);
    EXPECT_FALSE(line.asBoolean(pfnIsPreDeleted));
    EXPECT_EQ(line.asFloat(pfnAmount), 0);
    EXPECT_TRUE(keepsSubmittedSide(audit, m_priced));
    EXPECT_FALSE(firstRow(audit, ptnCustomReport));
    // The report templates passed in must still be there after the build, so the builder may copy
    // from funcData but not empty it.
    EXPECT_TRUE(firstRow(funcData, ptnReport));
}

TEST_F(UnitBuilder, ReportsRisingProgressFromBeginToEnd)
{
    build(m_priced);
    // The takes depend on their order. Each removes an entry, so after "begin", "end" and the 100
    // line are gone, the 70 line is the last one left.
    EXPECT_EQ(m_form.calls.takeFirst(), "begin 单位开始拷贝审定");
    EXPECT_EQ(m_form.calls.takeLast(), "end");
    EXPECT_EQ(m_form.calls.takeLast(), "100 单位拷贝送审完成");
    EXPECT_EQ(m_form.calls.last(), "70 单位拷贝审定完成，开始拷贝送审");
    EXPECT_THAT(m_form.calls, testing::Contains(testing::Truly(
                                  [](const QString& call) { return call.endsWith("正在处理分部分项清单..."); })));
    // Each remaining entry starts with its percentage, which is what gets compared. "begin" and
    // "end" would read as 0 and spoil the order, hence their removal above. Equal neighbours are
    // allowed.
    EXPECT_TRUE(
        std::ranges::is_sorted(m_form.calls, {}, [](const QString& call) { return call.section(' ', 0, 0).toInt(); }));
}

// Turns the ratio column of a finished audit into text and builds again from that audit. "2.5"
// must become 2.5, while text that is no number, and null, must both become null instead of 0.
TEST_F(UnitBuilder, TheTextRatiosOfAnOlderAuditBecomeNumbers)
{
    ORBModel old = build(m_priced);
    const ORBTable current = findAuditingTable(old, ptnCSXMMeasureItem);
    ORBTableSchema schema = current.tableSchema();
    schema.replaceField(ORBFieldSchema::data(pfnCostRatio, DataType::LongText));
    old.setMode(ModelMode::SchemaChange);
    // Work goes on with the table that reshapeTable returns, as that one has the text column.
    const ORBTable twins = old.find(dbnAuditingDB).reshapeTable(schema);
    twins[0].setAsString(pfnCostRatio, "2.5");
    twins[1].setAsString(pfnCostRatio, "按实");
    twins[2].setIsNull(pfnCostRatio);

    const ORBTable copies = findAuditingTable(
        KAVJobModelBuilder(nullptr, &m_context, Budget, Standard, {}, nullptr, {}).buildModel(old, false, true, {}),
        ptnCSXMMeasureItem);
    // The checks below index both tables in step, so a differing count has to stop the test here.
    ASSERT_EQ(copies.recordCount(), twins.recordCount());
    EXPECT_EQ(copies[0].value(pfnCostRatio), 2.5);
    EXPECT_TRUE(copies[1].isNull(pfnCostRatio));
    EXPECT_TRUE(copies[2].isNull(pfnCostRatio));
    // A row without a usable ratio must still be copied, in its place and with its key.
    EXPECT_EQ(copies[2].value(pfnMeasureItemID), twins[2].value(pfnMeasureItemID));
}

// Covers a fallback that needs three conditions together: the region ShangHai, a settlement, and a
// summary without its row of type 1.
TEST_F(UnitBuilder, ASettlementInShangHaiWithoutATotalTakesItsCostFromThreeRows)
{
    // Builds a new audit on each call, so it sees the state of the summary at that moment.
    const auto indexes = [this](KAVProductType type) {
        const ORBTable table = businessTable(build(m_priced, type), ptnAuditingIndexInfo);
        return QStringList{table.locate(pfnIndexType, 1001).asString(pfnIndex),
                           table.locate(pfnIndexType, 1003).asString(pfnIndex)};
    };
    // 70 is what the three rows added below give: 100 - 20 - 10.
    const QStringList fromTheRows{"70", "70"};
    optionOf(m_priced).setAsString(pfnRegion, "ShangHai");
    const ORBTable summary = businessTable(m_priced, ptnSummary);
    for (const auto& [type, amount] : {std::pair(2000001, 100), {2004010, 20}, {2000900, 10}})
        appendRow(summary, {{pfnGrossRateTypeID, type}, {pfnBaseAmount, amount}});
    // While the row of type 1 exists the three rows must not be used, even though they are already
    // there.
    EXPECT_NE(indexes(Settlement), fromTheRows);

    summary.locate(pfnGrossRateTypeID, 1).Delete();
    EXPECT_EQ(indexes(Settlement), fromTheRows);
    EXPECT_NE(indexes(Budget), fromTheRows);
}

// Goes through three refusals with one source handle. Each has to come before the builder takes
// over the source or reports progress.
TEST_F(UnitBuilder, WhatCannotBeBuiltSaysWhyAndLeavesTheSourceWithTheCaller)
{
    VELContextService plainContext(VELInstallPathUtils::getDataPath(), {});
    ORBModel source = m_priced;
    const auto buildIn = [&](IVELContextService& context) {
        KAVJobModelBuilder(nullptr, &context, Budget, Standard, {}, &m_form, {}).buildModel(source, true, true, {});
    };
    EXPECT_THROW_WITH(buildIn(plainContext), VELException, "Can not find ClassificationConfig");
    optionOf(source).setAsEnum(pfnEstiType, VELEstiType::None);
    EXPECT_THROW_WITH(buildIn(m_context), VELException, "Can not find the audit template file");
    // pfnEstiType is still None from the step before, so the message about the preview also has to
    // win over the one about the missing template.
    optionOf(source).setAsEnum(pfnBQEstiStyle, BQEstiStyle::Preview);
    EXPECT_THROW_WITH(buildIn(m_context), VELException,
                      "当前工程为19清单体验版工程，暂不支持在结算审核模块中编辑，敬请期待正式版！");
    // The handle must still name the same model, neither emptied nor replaced.
    EXPECT_EQ(source, m_priced);
    EXPECT_TRUE(m_form.calls.isEmpty());
}

TEST_F(UnitBuilder, APricedValueThatCannotBeReadFailsTheBuild)
{
    // The quantity is defined by itself, a circular formula that has no value.
    firstRow(m_priced, ptnFBFXBQItem).setAsString(pfnQuantityExpr, "Quantity");
    const TempFolder folder;
    VELORBUtils::saveModelToFile(m_priced, folder.path("VEL.ORB"));
    // Left empty on purpose: the unit is to be loaded from the path given to buildModel, so the
    // error arises while the builder reads the file.
    ORBModel source;
    KAVJobModelBuilder builder(nullptr, &m_context, Budget, Standard, {}, &m_form, {});
    // Without its first letter the word matches whether or not the message capitalises it.
    EXPECT_THROW_WITH(builder.buildModel(source, true, true, folder.path("VEL.ORB")), ORBException, "ircular");
    EXPECT_FALSE(source);
    // Progress had already begun, so it must be closed even when the build throws.
    EXPECT_EQ(m_form.calls.last(), "end");
}

} // namespace

#include "AuditContext.h"
#include "Build/KAVJobModelBuilder.h"
#include "Contrast/KAVContrastAuditModelBuilder.h"
#include "Contrast/SubmittedOnlyUnit.h"
#include "DataFolder.h"
#include "Exceptions.h"
#include "KAVAuditingDBUtils.h"
#include "Sample.h"
#include "SubmittedSide.h"
#include "UnitComposer.h"

namespace {

QStringList column(const ORBTable& table, const QString& field)
{
    QStringList texts;
    for (const ORBRecord& row : table)
        texts << row.asString(field);
    return texts;
}

class UnitContrast : public testing::Test
{
protected:
    ORBModel buildAudited(const ORBModel& priced)
    {
        ORBModel source = priced.clone();
        return KAVDBJobModelBuilder(nullptr, &m_context, KAVProductType::Budget, KAVTransData::Standard, nullptr, {})
            .buildModel(source, true, false, {});
    }
    void contrast(const ORBModel& audit, ORBModel submitted)
    {
        execContrastAuditModelBuilder(audit, submitted, &m_context, nullptr, KAVProductType::Budget, {});
    }
    ORBModel contrast()
    {
        ORBModel audit = buildAudited(m_audited.model());
        contrast(audit, m_submitted.model());
        return audit;
    }

    AuditContext m_context{VELInstallPathUtils::getDataPath()};
    UnitComposer m_submitted{loadPricedTemplate(Template::BillUnit)};
    UnitComposer m_audited{loadPricedTemplate(Template::BillUnit)};
};

TEST_F(UnitContrast, TakesTheTotalsAndMeasuresButNothingIntoBills)
{
    const ORBModel submitted = makeSampleUnit(Template::BillUnit);
    const ORBModel priced = makeSampleUnit(Template::BillUnit, {.revised = true});
    optionOf(submitted).setAsInteger(pfnChargingWay, 7);
    businessTable(submitted, ptnJS_Option)[0].setAsFloat(pfnJS_ContractAmount, 12.5);
    appendRow(businessTable(submitted, ptnProjectAttr), {{pfnDescription, "结构类型"}, {pfnContent, "later"}});
    appendRow(businessTable(submitted, ptnCostIndex), {{pfnCostIndexID, 77}, {pfnCode, "X"}, {pfnValue, "0.1 + 2"}});
    const ORBModel audit = buildAudited(priced);
    contrast(audit, submitted);

    EXPECT_EQ(totalCost(audit), totalCost(priced));
    EXPECT_EQ(totalCost(audit, pfn_SS_Value), totalCost(submitted));
    const ORBRecord newIndex = businessTable(audit, ptnCostIndex).locate(pfnCostIndexID, 77);
    EXPECT_TRUE(newIndex.isNull(pfnValue) && newIndex.asFloat(pfn_SS_Value) == 2.1);
    EXPECT_EQ(column(businessTable(audit, ptnCSXMMeasureItem), pfn_SS_Amount),
              column(businessTable(submitted, ptnCSXMMeasureItem), pfnAmount));
    EXPECT_EQ(column(businessTable(audit, ptnProjectIndexInfo), pfn_SS_Index),
              column(businessTable(submitted, ptnProjectIndexInfo), pfnIndex));
    EXPECT_EQ(column(businessTable(audit, ptnProjectAttr), pfn_SS_Content), QStringList({"later", "8600"}));
    EXPECT_EQ(optionOf(audit).asInteger(c_sSSPrefix + pfnChargingWay), 7);
    EXPECT_EQ(businessTable(audit, ptnJS_Option)[0].asFloat(c_sSSPrefix + pfnJS_ContractAmount), 12.5);
    for (const QString& table : {ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnResource, ptnDayWorkItem}) {
        EXPECT_EQ(column(businessTable(audit, table), pfn_SS_Amount).join(""), "") << table;
        EXPECT_EQ(findAuditingTable(audit, table).recordCount(), 0) << table;
    }
}

TEST_F(UnitContrast, PairsMeasureRootsByKeyInTableOrder)
{
    for (const bool byTrade : {false, true}) {
        m_submitted = UnitComposer(loadPricedTemplate(Template::BillUnit));
        m_audited = UnitComposer(loadPricedTemplate(Template::BillUnit));
        optionOf(m_audited.model()).setAsBoolean(pfnMultiTradeCalcCost, byTrade);
        const ORBRecord submittedTitle = m_submitted.addMeasureTitle("title");
        const ORBRecord otherTrade = m_submitted.addMeasureTitle("other");
        otherTrade.setAsInteger(pfnTradeSummaryID, 2);
        m_submitted.addMeasure(otherTrade, "a", "same", EstiStyle::Norm);
        for (const char* code : {"b", "c", "d"})
            m_submitted.addMeasure(submittedTitle, code, "same", EstiStyle::Norm);
        m_submitted.addMeasure(submittedTitle, "code", "old name", EstiStyle::Bill);
        const ORBRecord title = m_audited.addMeasureTitle("title");
        m_audited.addMeasure(title, "code", "new name", EstiStyle::Bill);
        for (const EstiStyle style : {EstiStyle::SubMeasures, EstiStyle::Norm, EstiStyle::Norm})
            m_audited.addMeasure(title, "x", "same", style);

        EXPECT_EQ(column(businessTable(contrast(), ptnCSXMMeasureItem), pfn_SS_Code),
                  byTrade ? QStringList({"code", "", "b", "c"}) : QStringList({"code", "", "a", "b"}));
    }
}

TEST_F(UnitContrast, HandlesEachDayWorkTitleOnceAndAddsNewOnesUnderTheirParents)
{
    const auto addTitle = [](const UnitComposer& unit, const QString& name, const ORBRecord& parent = {}) {
        return unit.add(ptnDayWorkItemTitle, {{pfnDescription, name}, {pfnPID, parent ? parent.id() : QVariant()}});
    };
    addTitle(m_audited, "audited only");
    addTitle(m_audited, "child", addTitle(m_audited, "root"));
    const ORBRecord grandchild = addTitle(m_submitted, "new grandchild");
    const ORBRecord root = addTitle(m_submitted, " root ");
    addTitle(m_submitted, "child", root);
    grandchild.setAsInteger(pfnPID, addTitle(m_submitted, "new child", root).id());
    m_submitted.add(
        ptnDayWorkItem,
        {{pfnDayWorkItemTitleID, grandchild.id()}, {pfnDescription, "item"}, {pfnQuantity, 2}, {pfnRate, 50}});

    const ORBModel audit = contrast();
    const ORBTable titles = businessTable(audit, ptnDayWorkItemTitle);
    ASSERT_EQ(column(titles, pfnDescription),
              QStringList({"audited only", "root", "child", "new child", "new grandchild"}));
    EXPECT_EQ(column(titles, pfn_SS_Amount), QStringList({"", "", "", "100", "100"}));
    EXPECT_EQ(titles[3].masterRecord(pfnPID), titles[1]);
    EXPECT_EQ(titles[4].masterRecord(pfnPID), titles[3]);
    ASSERT_EQ(businessTable(audit, ptnDayWorkItem).recordCount(), 1);
    const ORBRecord item = businessTable(audit, ptnDayWorkItem)[0];
    EXPECT_EQ(item.masterRecord(pfnDayWorkItemTitleID), titles[4]);
    EXPECT_TRUE(item.asBoolean(pfnIsRealDel) && item.asFloat(pfnAmount) == 0);
    EXPECT_EQ(item.asFloat(pfn_SS_Amount), 100);
    EXPECT_EQ(KAVAuditingDBUtils::getAudiRecByBusRec(item, false).asFloat(pfnRate), 50);
}

TEST_F(UnitContrast, PutsBillsIntoTreeOrderUnlessItFails)
{
    const ORBRecord first = m_audited.addTitle("1");
    m_audited.addBill(m_audited.addTitle("2"), "b", "bill", "1");
    m_audited.addBill(m_audited.addTitle("1.1", first), "a", "bill", "1");
    const ORBModel audit = contrast();
    EXPECT_EQ(column(businessTable(audit, ptnFBFXBQItemTitle), pfnDescription), QStringList({"1", "1.1", "2"}));
    EXPECT_EQ(column(businessTable(audit, ptnFBFXBQItem), pfnCode), QStringList({"a", "b"}));

    businessTable(m_submitted.model(), ptnSummary)[0].setExpression(pfnBaseAmount, "Summary.Amount.SUM");
    const ORBModel failed = buildAudited(m_audited.model());
    EXPECT_THROW(contrast(failed, m_submitted.model()), ORBException);
    EXPECT_EQ(column(businessTable(failed, ptnFBFXBQItem), pfnCode), QStringList({"b", "a"}));
    EXPECT_FALSE(failed.loadModelState());
}

TEST_F(UnitContrast, FeeResourcesOfASubmittedOnlyUnitKeepTheirValues)
{
    m_submitted.addResource("GLF", "fee", CostType::Material, 3);
    m_submitted.addResource("glf", "material", CostType::Material, 4);
    const ORBModel unit = buildAudited(m_submitted.model());
    clearAuditedValues(unit);
    EXPECT_EQ(column(businessTable(unit, ptnResource), pfnMarketRate), QStringList({"3", "", ""}));
}

} // namespace

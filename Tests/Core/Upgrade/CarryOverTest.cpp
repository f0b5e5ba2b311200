/*
 * Builds an audit unit from a priced sample, ages it with makeOlder, converts it to the current
 * model and checks which submitted values and index rows come through. The fixture keeps the
 * priced source in m_priced and the audit made from it in m_unit, and the tests change these
 * before they convert. One test stops after the rebuild; the others go through upgrade, which runs
 * the update handler on the rebuilt model as well.
 */
#include "../Build/BuildFixtures.h"
#include "Build/KAVOldModelToNewModelBuilder.h"
#include "KAVAuditingDBUtils.h"
#include "Outdated.h"
#include "UnitComposer.h"
#include "Upgrade/KAVNewModelUpdateHandler.h"

namespace {

/// A priced sample unit, and its audit on the current template.
class CarryOver : public BuildTest
{
protected:
    CarryOver()
    {
        // The default member initialisers run before this body, so m_priced is already filled
        // here, while m_unit is still empty.
        ORBModel source = m_priced;
        m_unit =
            KAVJobModelBuilder(nullptr, &m_context, KAVProductType::Budget, KAVTransData::Standard, {}, nullptr, {})
                .buildModel(source, true, true, {});
    }

    ORBModel rebuild(ORBModel old, const ORBModel& preUpgrade)
    {
        return KAVJobOldModelToNewModelBuilder::execJobOldModelToNewModelBuilder(
            &m_context, old, preUpgrade, KAVProductType::Budget, {}, KAVTransData::Standard, nullptr);
    }

    ORBModel upgrade(const ORBModel& old, const ORBModel& copy)
    {
        // The old unit serves both as the model to convert and as the pre-upgrade model. The
        // handler must come second, because it completes the rebuilt model, which is then
        // returned.
        ORBModel rebuilt = rebuild(old, old);
        KAVNewModelUpdateHandler(old, rebuilt, copy).update();
        return rebuilt;
    }

    ORBModel m_priced = makeSampleUnit(Template::BillUnit, {.bills = 3});
    ORBModel m_unit;
};

QStringList indexNames(const ORBModel& unit)
{
    QStringList names;
    for (const ORBRecord& index : businessTable(unit, ptnAuditingIndexInfo)) {
        // names.size() is the number of rows already seen, so the types must run without a gap:
        // the third row has to hold firstAuditingIndexType + 2.
        EXPECT_EQ(index.asInteger(pfnIndexType), firstAuditingIndexType + names.size());
        EXPECT_EQ(index.asString(pfnNameExpr), index.asString(pfnName));
        names.append(index.asString(pfnName));
    }
    return names;
}

} // namespace

TEST_F(CarryOver, TheSubmittedSideComesFromThePreUpgradeModel)
{
    // Set on the audit and not on m_priced, so finding these values after the rebuild shows that
    // they came from its second argument.
    businessTable(m_unit, ptnFBFXBQItem)[0].setAsString(pfnAuditingDeltaRemark, "量差");
    businessTable(m_unit, ptnFBFXBQItem)[0].setAsBoolean(pfnIsRealDel, true);
    const ORBRecord measure = businessTable(m_unit, ptnCSXMMeasureItem)[0];
    measure.setAsFloat(pfn_SD_Rate, 77);
    // With this rate null, the rebuilt row is expected to take the row's pfnOrgRate instead.
    measure.setIsNull(pfn_SD_OrgRate);
    makeOlder(m_unit, Older::TextCostRatio | Older::FloatCodes);

    // A host that knows nothing of audits has left only the priced fields.
    const ORBModel rebuilt = rebuild(m_priced, m_unit);

    EXPECT_TRUE(keepsSubmittedSide(rebuilt, m_priced));
    EXPECT_EQ(businessTable(rebuilt, ptnFBFXBQItem)[0].asString(pfnAuditingDeltaRemark), "量差");
    EXPECT_TRUE(businessTable(rebuilt, ptnFBFXBQItem)[0].asBoolean(pfnIsRealDel));
    EXPECT_EQ(businessTable(rebuilt, ptnCSXMMeasureItem)[0].asFloat(pfn_SD_Rate), 77);
    EXPECT_EQ(businessTable(rebuilt, ptnCSXMMeasureItem)[0].value(pfn_SD_OrgRate), measure.value(pfnOrgRate));
    for (const QString& table : {ptn_SS_GrossRateTempletDict, ptnAuditingProcessInfo})
        EXPECT_EQ(businessTable(rebuilt, table).recordCount(), businessTable(m_unit, table).recordCount()) << table;
}

TEST_F(CarryOver, LackedValuesFollowTheSubmittedLinkAndNeverTheRowsOwnId)
{
    // The first row of each is paired with the last submitted one, and the second was added by the auditor.
    const std::vector<std::pair<QString, QString>> lacked{{ptnFBFXBQItem, pfnLaborAmount},
                                                          {ptnOtherItem, pfnNotSumToAmount}};
    // The second row loses its link below. If the upgrade paired rows by their own id, this true
    // would turn up there instead of null.
    businessTable(m_priced, ptnOtherItem)[1].setAsBoolean(pfnNotSumToAmount, true);
    for (const auto& [name, field] : lacked) {
        const ORBTable rows = businessTable(m_unit, name);
        const QString link = c_sSSPrefix + rows.tableSchema().primaryKey();
        // Row 0 now points at the id of row 2, which is why the expected values are read from row
        // 2 of m_priced.
        rows[0].setAsInteger(link, rows[2].id());
        rows[1].setIsNull(link);
    }
    // A submitted value that the old unit still has must be kept, not fetched again through the
    // link.
    businessTable(m_unit, ptnFBFXBQItem)[0].setAsFloat(c_sSSPrefix + pfnMaterialRate, 1.25);
    makeOlder(m_unit, Older::FewerSubmittedFields);

    const ORBModel upgraded = upgrade(m_unit, m_priced);

    for (const auto& [name, field] : lacked) {
        const ORBTable rows = businessTable(upgraded, name);
        const QVariant submitted = businessTable(m_priced, name)[2].value(field);
        // The submitted value has to arrive in two places, the prefixed field of the row itself
        // and the twin record that TwinSlot finds.
        EXPECT_EQ(rows[0].value(c_sSSPrefix + field), submitted) << name;
        EXPECT_EQ(TwinSlot(rows[0]).find().value(field), submitted) << name;
        EXPECT_TRUE(rows[1].isNull(c_sSSPrefix + field)) << name;
        EXPECT_TRUE(TwinSlot(rows[1]).find().isNull(field)) << name;
    }
    EXPECT_EQ(businessTable(upgraded, ptnFBFXBQItem)[0].asFloat(c_sSSPrefix + pfnMaterialRate), 1.25);
}

TEST_F(CarryOver, AShortIndexTableIsExtendedOnce)
{
    const QStringList current = indexNames(m_unit);
    // A unit with the full list gains nothing from an upgrade.
    EXPECT_EQ(indexNames(upgrade(m_unit, {})), current);

    makeOlder(m_unit, Older::TenIndexes);
    ASSERT_EQ(indexNames(m_unit).size(), 10);
    const ORBModel upgraded = upgrade(m_unit, {});
    // The ten rows grow to the full current list, with one further index at the end.
    EXPECT_EQ(indexNames(upgraded), current + QStringList{"审定人工费"});

    const ORBTable indexes = businessTable(upgraded, ptnAuditingIndexInfo);
    // Deleting a row moves the later ones up, so position 6 is the one to delete until six rows
    // are left. The next upgrade must leave those six as they are.
    while (indexes.recordCount() > 6)
        indexes[6].Delete();
    EXPECT_EQ(indexNames(upgrade(upgraded, {})), current.mid(0, 6));
}

TEST_F(CarryOver, WithoutPriceAdjustmentASummaryRowTakesItsSubmittedFeeType)
{
    appendRow(businessTable(m_unit, ptnSummary), {{pfnDescription, "价差"}, {pfn_SS_GrossRateTypeID, 2000001}});
    // Upgrades m_unit anew at each call, so the same row can be read before and after the option
    // changes: null first, then 2000001.
    const auto feeType = [&] {
        return businessTable(upgrade(m_unit, {}), ptnSummary).locate(pfnDescription, "价差").value(pfnGrossRateTypeID);
    };
    EXPECT_TRUE(feeType().isNull());
    optionOf(m_unit).setAsBoolean(pfnJS_ResCanAdjust, false);
    EXPECT_EQ(feeType().toInt(), 2000001);
}

#include "CacheFixture.h"

#include "Exceptions.h"
#include "KAVDeleteHandleUtils.h"
#include "KAVTypes.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "OneBillUnit.h"
#include "SampleRows.h"

#include <QRegularExpression>

namespace {

ORBModel sampleProject()
{
    ORBModel project = loadPricedTemplate(Template::Project);
    addSampleProjectRows(project);
    addSampleNodeRows(addNode(project, "1号楼", NodeType::Building));
    addSampleNodeRows(addNode(project, "2号楼", NodeType::Building));
    return project;
}

/// The tables of the name: one, none, or a nested one for each owner.
std::vector<ORBTable> tablesNamed(const ORBModel& model, const QString& name)
{
    const NestedTwinTable* nested = findNestedTwinOf(name);
    const ORBTable table = findBusinessTable(model, nested ? nested->ownerTable : name);
    if (!table || !nested)
        return table ? std::vector{table} : std::vector<ORBTable>();
    std::vector<ORBTable> tables;
    for (const ORBRecord& owner : table)
        tables.push_back(owner.asTable(nested->nestedField));
    return tables;
}

/// A formula row holds no submitted data and is made anew, while the comparison with the priced unit goes by id.
void takeOverFormulaIDs(const CachedAudit& audit)
{
    for (const ORBTable& formulas : tablesNamed(audit.priced, ptnCSXMFormulaEstiItem)) {
        for (const ORBRecord& formula : formulas)
            audit.table(ptnCSXMFormulaEstiItem)
                .locate(pfnMeasureItemID, formula.value(pfnMeasureItemID))
                .setID(formula.id());
    }
}

QStringList fieldsOf(const ORBTable& table, bool withCopies)
{
    QStringList names;
    for (const ORBFieldSchema& field : table.tableSchema()) {
        if (withCopies || !field.name.startsWith(c_sSSPrefix))
            names.append(field.name);
    }
    return names;
}

} // namespace

TEST(DeletedRowCache, KeepsSubmittedValuesLinksAndPositionsUntilItIsEmptied)
{
    CachedAudit audit;
    const ORBRecord line = audit.table(ptnFBFXLMMDetail)[3];
    audit.doCacheRecord(line);
    line.masterRecord(pfnNormItemID).Delete();

    const ORBModel cache = audit.getCacheModel();
    const ORBTable lines = businessTable(cache, ptnFBFXLMMDetail);
    EXPECT_EQ(fieldsOf(lines, false), (QStringList{pfnRecNo, pfnLMMDetailID, pfnNormItemID, pfnResID, pfnIsRealDel}));
    EXPECT_EQ(fieldsOf(businessTable(cache, ptnFBFXNormItem), false),
              (QStringList{pfnRecNo, pfnNormItemID, pfnPID, pfnBQItemID, pfnResID, pfn_GrossRateTempletID,
                           pfnHashCodeInNormDB, pfnNormItemType, pfnIsRealDel}));
    EXPECT_FALSE(fieldsOf(findAuditingTable(cache, ptnFBFXLMMDetail), true).filter(c_sHTPrefix).isEmpty());
    EXPECT_EQ(lines.findByID(line.id()).asInteger(pfnRecNo), 3);
    EXPECT_EQ(lines.findByID(line.id()).asInteger(pfnResID), KAVResourceUtils::findEmptyRecord(audit.model()[0]).id());
    const QStringList log =
        rowTexts(businessTable(cache, "DeleteLog"), {"DataBaseName", pfnTableName, "ForeignKeyValue"});
    EXPECT_EQ(log.first(), "BusinessDB|FBFX:LMMDetail|" + QString::number(line.id()));
    EXPECT_EQ(log.count(log.first()), 1);

    audit.centre.attach();
    EXPECT_EQ(cache[0].tableCount() + cache[1].tableCount(), 1);
    audit.model().setDoCommandMode(ORBDoCommandMode::Undo);
    audit.table(ptnFBFXBQItem)[1].Delete();
    audit.model().setDoCommandMode(ORBDoCommandMode::PlainEdit);
    audit.centre.detach();
    audit.table(ptnFBFXBQItem)[1].Delete();
    EXPECT_EQ(businessTable(cache, "DeleteLog").recordCount(), 0);
}

TEST(Restore, BringsBackEveryCacheableTableWithARuleInItsOrderTimeAfterTime)
{
    CachedAudit bills;
    CachedAudit norms(Template::NormUnit);
    CachedAudit project(sampleProject(), Template::Project);
    // A resource takes its audited mix along for good; the submitted mixes lie in a table of their own.
    for (const ORBModel& priced : {bills.priced, norms.priced})
        businessTable(priced, ptnMixResLMMDetail).clear();
    for (const QString& name : KAVDeleteHandleUtils::getNeedCacheTables(nullptr)) {
        if (name == ptnTaxTitle || name == ptnTaxType || findNestedTwinNamed(name))
            continue;
        SCOPED_TRACE(name);
        int deleted = 0;
        for (CachedAudit* audit : {&bills, &norms, &project, &bills}) {
            for (const ORBTable& table : tablesNamed(audit->model(), name)) {
                const QStringList shown{table.tableSchema().primaryKey()};
                const ORBRecordList rows =
                    table.createRecordList(table.hasField(pfnIsEmptyRes) ? "not IsEmptyRes" : "");
                const QStringList before = rowTexts(table, shown);
                audit->model().batchRemoveRecord(rows);
                audit->doRestoreCacheData();
                EXPECT_EQ(rowTexts(table, shown), before);
                for (const ORBRecord& row : rows)
                    EXPECT_TRUE(table.findByID(row.id()).asBoolean(pfnIsRealDel));
                deleted += rows.count();
            }
            takeOverFormulaIDs(*audit);
            ASSERT_TRUE(keepsSubmittedSide(audit->model(), audit->priced));
        }
        EXPECT_GT(deleted, 0);
    }
    EXPECT_EQ(totalCost(bills.model()), 0);
    EXPECT_EQ(totalCost(bills.model(), pfn_SS_Value), totalCost(bills.priced));
}

TEST(Restore, RebuildsBillsAndMeasuresFromTheSubmittedSideAndDropsWhatTheAuditorAdded)
{
    CachedAudit audit;
    const ORBRecord bill = audit.table(ptnFBFXBQItem)[1];
    bill.setAsString(pfnDescription, "改名");
    const ORBRecord added = audit.addNorm(bill, "9-9", "补充", "1");
    bill.Delete();
    audit.model().batchRemoveRecord(audit.table(ptnCSXMMeasureItem).createRecordList());
    audit.doRestoreCacheData();

    const ORBRecord back = audit.table(ptnFBFXBQItem)[1];
    EXPECT_EQ(back.asString(pfnDescription), bill.asString(pfn_SS_Description));
    EXPECT_EQ(back.expression(pfnQuantityExpr), "0");
    EXPECT_EQ(back.asString(pfnAuditingDeltaRemark), "[减项]");
    EXPECT_NE(back.asString(pfnGUID), bill.asString(pfnGUID));
    EXPECT_FALSE(audit.table(ptnFBFXNormItem).findByID(added.id()));
    const ORBRecord norm = audit.table(ptnFBFXNormItem).locate(pfnBQItemID, bill.id());
    EXPECT_EQ(norm.expression(pfnQuantityExpr), "0");
    EXPECT_EQ(audit.linesOf(norm)[0].value(pfnFactor1), QVariant(0.0));

    const QStringList pricing{pfnEstiStyle, pfnIsQuantifiableBill};
    EXPECT_EQ(rowTexts(audit.table(ptnCSXMMeasureItem), pricing),
              rowTexts(businessTable(audit.priced, ptnCSXMMeasureItem), pricing));
    EXPECT_EQ(audit.table(ptnCSXMFormulaEstiItem).recordCount(),
              businessTable(audit.priced, ptnCSXMFormulaEstiItem).recordCount());
}

TEST(Restore, BringsBackTheContractFiguresOfASettlementsTwins)
{
    CachedAudit audit(Template::SettlementUnitInside);
    const ORBRecord bill = audit.table(ptnFBFXBQItem)[1];
    const ORBTable twins = TwinSlot(bill).table();
    const QStringList contract = fieldsOf(twins, true).filter(QRegularExpression('^' + c_sHTPrefix));
    const QStringList before = rowTexts(twins, contract);
    ASSERT_FALSE(TwinSlot(bill).find().isNull(c_sHTPrefix + pfnAmount));
    bill.Delete();
    audit.doRestoreCacheData();
    EXPECT_EQ(rowTexts(twins, contract), before);
    EXPECT_TRUE(audit.keepsItsWork());
}

TEST(Restore, AMeasureComesBackUnfrozenAndItsRateLockedGroupFollows)
{
    const UnitComposer priced(loadPricedTemplate(Template::BillUnit));
    const ORBRecord group = priced.addMeasure(priced.addMeasureTitle("措施"), "G", "组", EstiStyle::SubMeasures);
    for (const char* code : {"A", "B"})
        priced.addFormulaMeasure(group, code, "安全", "100", 3);
    CachedAudit audit(priced.model());
    optionOf(audit.model()).setAsEnum(pfnAuditingProcessType, KAVTransData::RateLock);
    KAVMeasureLockUtils::lockBQRatesFromSourceModel(audit.model(), audit.priced, false);
    const ORBTable measures = audit.table(ptnCSXMMeasureItem);
    const auto flagsAfterDeleting = [&](int position) {
        measures[position].Delete();
        audit.doRestoreCacheData();
        return rowTexts(measures, {pfnDynamicCalc});
    };

    EXPECT_EQ(flagsAfterDeleting(1), QStringList({"", "True", "False"}));
    EXPECT_EQ(flagsAfterDeleting(2), QStringList({"True", "True", "True"}));
}

TEST(Restore, PutsNestedRowsOfOneCommandBackIntoTheirOwnTablesWhateverTheirIds)
{
    const ORBModel priced = sampleProject();
    const ORBTable nodes = businessTable(priced, ptnBidNode);
    nodes[2].asTable(pfnBuildingIncentiveFee)[0].setID(nodes[1].asTable(pfnBuildingIncentiveFee)[0].id());
    CachedAudit audit(priced, Template::Project);
    for (const NestedTwinTable& nested : nestedTwinTables()) {
        for (const ORBTable& table : tablesNamed(audit.model(), nested.table))
            audit.model().batchRemoveRecord(table.createRecordList());
    }
    audit.doRestoreCacheData();
    EXPECT_TRUE(keepsSubmittedSide(audit.model(), priced));
}

TEST(Restore, GoesOnPastRowsWhoseOwnerIsGone)
{
    CachedAudit audit;
    audit.table(ptnFBFXBQItem)[0].Delete();
    audit.table(ptnTradeSummary)[0].Delete();
    audit.doRestoreCacheData();
    EXPECT_EQ(audit.table(ptnTradeSummary).recordCount(), 1);
    EXPECT_TRUE(audit.keepsItsWork());
}

TEST(Restore, BringsBackAnOwnerThatWasDeletedAfterItsRows)
{
    CachedAudit audit;
    const ORBRecord norm = audit.table(ptnFBFXNormItem)[0];
    const ORBRecord bill = audit.addBill(audit.addTitle("新分部"), "0999", "新清单", "1");
    for (const ORBRecord& moved : {norm, childrenOf(norm)[0]})
        moved.setAsInteger(pfnBQItemID, bill.id());
    const ORBRecord expense = audit.table(ptnExtraExpense)[0];
    audit.model().batchRemoveRecord(
        {norm, bill, bill.masterRecord(pfnBQItemTitleID), expense, expense.masterRecord(pfnTitleID)});
    audit.doRestoreCacheData();
    EXPECT_TRUE(keepsSubmittedSide(audit.model(), audit.priced));
    EXPECT_TRUE(audit.table(ptnFBFXBQItem).findByID(bill.id()).masterRecord(pfnBQItemTitleID));
}

TEST(Restore, LeavesNoLineWithoutAResourceWhenTheEmptyOneIsDeletedToo)
{
    CachedAudit audit;
    const ORBTable lines = audit.table(ptnFBFXLMMDetail);
    for (int position = 0; position < 2; ++position) {
        lines[0].Delete();
        KAVResourceUtils::findEmptyRecord(audit.model()[0]).Delete();
    }
    audit.doRestoreCacheData();
    for (int position = 0; position < 2; ++position)
        EXPECT_TRUE(lines[position].masterRecord(pfnResID).asBoolean(pfnIsEmptyRes));
}

TEST(Restore, NeitherDoublesNorMisplacesARowWhoseIdIsTaken)
{
    CachedAudit audit;
    {
        const TransactionScope undone(audit.model());
        audit.table(ptnFBFXBQItem)[1].Delete();
    }
    const ORBRecord line = audit.table(ptnFBFXLMMDetail)[0];
    line.Delete();
    const ORBRecord usurper = audit.addLine(line.masterRecord(pfnNormItemID), line.masterRecord(pfnResID), 1);
    usurper.setID(line.id());
    audit.doRestoreCacheData();
    EXPECT_TRUE(audit.keepsItsWork());
    EXPECT_FALSE(TwinSlot(usurper).find());

    // No other id is free for a bill, whose norms point at it: the restore fails as a whole.
    const ORBTable bills = audit.table(ptnFBFXBQItem);
    const ORBRecord bill = bills[0];
    audit.model().batchRemoveRecord({bill, bills[1]});
    audit.add(ptnFBFXBQItem, {{pfnBQItemID, bill.id()}});
    EXPECT_THROW_WITH(audit.doRestoreCacheData(), ORBException, "duplicate id");
    EXPECT_EQ(bills.recordCount(), 3);
}

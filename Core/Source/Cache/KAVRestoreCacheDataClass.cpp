#include "KAVRestoreCacheDataClass.h"

#include "CacheFormat.h"
#include "IKAVService.h"
#include "IVELService.h"
#include "KAVAuditingDBUtils.h"
#include "KAVCacheEvents.h"
#include "KAVChangeExplain.h"
#include "KAVDeleteMeasureItemUtils.h"
#include "KAVNormRestore.h"
#include "KAVResourceUtils.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "Matching/MatchingRows.h"

#include <optional>

using namespace cacheFormat;

namespace {

ORBCopyPlan textsFromSubmitted(const ORBTableSchema& row, const ORBTableSchema& /*same*/)
{
    ORBCopyPlan plan;
    for (const QString& name : {pfnCode, pfnDescription, pfnFileCode, pfnSequenceNo, pfnSpec, pfnUnit, pfn_Code}) {
        const int plain = row.indexOf(name);
        const int submitted = row.indexOf(c_sSSPrefix + name);
        if (plain >= 0 && submitted >= 0 && row[plain].kind != FieldKind::Calculated)
            plan.push_back({plain, submitted});
    }
    return plan;
}

void restoreBill(const ORBRecord& bill)
{
    bill.setExpression(pfnQuantityExpr, QStringLiteral("0"));
    bill.setAsInteger(pfnBQItemType, bill.asInteger(pfn_SS_BQItemType));
    bill.setAsString(pfnAddiCode, bill.asString(pfn_SS_AddiCode));
    KAVMeasureLockUtils::resetLockedBQRate(bill);
}

void assureFormula(const ORBRecord& measure)
{
    if (measure.asEnum<EstiStyle>(pfnEstiStyle) != EstiStyle::Formula ||
        matching::formulaOf(measure.database(), measure.id()))
        return;
    const ORBTable formulas = measure.database().table(ptnCSXMFormulaEstiItem);
    const ORBRecord formula = formulas.newRecord();
    formula.setAsInteger(pfnMeasureItemID, measure.id());
    formulas.append(formula);
}

/// Whether the twin's row is among `rows`, which may be empty, and has no twin.
bool awaitsTwin(const ORBTable& rows, const ORBRecord& cachedTwin)
{
    const ORBRecord row = rows ? rows.findByID(cachedTwin.asInteger(rows.tableSchema().primaryKey())) : ORBRecord();
    return row && !KAVAuditingDBUtils::getAudiRecByBusRec(row, false);
}

} // namespace

KAVRestoreCacheDataClass::KAVRestoreCacheDataClass(ORBModel jobModel, ORBModel cacheModel, IKAVService* service)
    : m_jobModel(std::move(jobModel)), m_cacheModel(std::move(cacheModel)), m_service(service)
{}

void KAVRestoreCacheDataClass::restore()
{
    {
        // The three brackets end in the order in which they begin, also on failure.
        std::optional<LockObserversScope> locked;
        std::optional<TransactionScope> transaction;
        {
            const PauseEventsScope paused(m_jobModel);
            transaction.emplace(m_jobModel);
            locked.emplace(m_jobModel);
            restoreCachedRows();
        }
        transaction->commit();
    }
    if (auto* unitService = dynamic_cast<IVELJobService*>(m_service))
        TEF::raise<AfterKAVRestorChaeDataEvent>(unitService->plugins());
}

void KAVRestoreCacheDataClass::restoreCachedRows()
{
    const ORBTable log = findBusinessTable(m_cacheModel, logTable);
    if (!log)
        return;
    KAVNormRestore::execResumeNormInfos(m_cacheModel, m_jobModel, m_service);

    for (int position = log.recordCount() - 1; position >= 0; --position) {
        const ORBRecord entry = log[position];
        const ORBTable table = m_cacheModel.findTable(entry.asString(logDatabase), entry.asString(pfnTableName));
        const ORBRecord cached = table ? table.findByID(entry.asInteger(logRowID)) : ORBRecord();
        if (const ORBTable target = cached && canRestoreRow(cached) ? findRestoreTable(cached) : ORBTable()) {
            restoreRow(cached, target);
            cached.Delete();
        }
        entry.Delete();
    }
    mendResourceLinks();
}

void KAVRestoreCacheDataClass::restoreRow(const ORBRecord& cached, const ORBTable& target)
{
    const bool isBusiness = isBusinessDBRecord(cached);
    const bool isLine = isBusiness && isDetailLine(cached);
    const ORBRecord occupant = target.findByID(cached.id());
    // The row was cached but has stayed, or its deletion was undone.
    if (occupant && isBusiness && KAVConvStorage::storeSSInfo(occupant) == KAVConvStorage::storeSSInfo(cached))
        return;

    const ORBRecord row = target.newRecord();
    const int freshID = row.id();
    row.assign(cached);
    if (const ORBField factor = isLine ? row.findField(pfnFactor1) : ORBField())
        factor.setAsFloat(0);
    // Nothing points at a twin, and only its twin at a line. Any other row whose id is taken fails the restore.
    if (occupant && (isLine || !isBusiness))
        row.setID(freshID);
    if (const ORBRecord twin = occupant && isLine ? TwinSlot(cached).find() : ORBRecord())
        twin.setAsInteger(pfnLMMDetailID, freshID);
    matching::markSubmittedOnly(row);

    const int position = cached.asInteger(pfnRecNo);
    target.insert(position < target.recordCount() ? position : -1, row);
    if (!isBusiness)
        return;
    afterRestoreRow(row);
    if (isLine || KAVConvStorage::isNormItem(row))
        m_resourceUsers.add(row);
}

bool KAVRestoreCacheDataClass::canRestoreRow(const ORBRecord& cached) const
{
    if (!isAuditingDBRecord(cached))
        return true;
    const QString& name = cached.tableSchema().fullName();
    const NestedTwinTable* nested = findNestedTwinNamed(name);
    if (!nested)
        return awaitsTwin(findBusinessTable(m_jobModel, name), cached);
    return nested->ownerTable == ptnBidNode ? canRestoreAudiBidNodeNestRow(cached, *nested)
                                            : canRestoreAudiSummaryDetailRow(cached, *nested);
}

bool KAVRestoreCacheDataClass::canRestoreAudiSummaryDetailRow(const ORBRecord& cached,
                                                              const NestedTwinTable& nested) const
{
    return awaitsTwin(nestedTableOf(cached, nested), cached);
}

bool KAVRestoreCacheDataClass::canRestoreAudiBidNodeNestRow(const ORBRecord& cached,
                                                            const NestedTwinTable& nested) const
{
    return awaitsTwin(nestedTableOf(cached, nested), cached);
}

ORBTable KAVRestoreCacheDataClass::findRestoreTable(const ORBRecord& cached) const
{
    const QString& name = cached.tableSchema().fullName();
    const NestedTwinTable* nested = isBusinessDBRecord(cached) ? nestedTableCachedIn(name) : nullptr;
    return nested ? nestedTableOf(cached, *nested) : m_jobModel.findTable(cached.database().name(), name);
}

ORBTable KAVRestoreCacheDataClass::nestedTableOf(const ORBRecord& cached, const NestedTwinTable& nested) const
{
    const ORBTable owners = findBusinessTable(m_jobModel, nested.ownerTable);
    const ORBRecord owner = owners ? owners.findByID(cached.asInteger(nested.ownerField)) : ORBRecord();
    return owner ? owner.asTable(nested.nestedField) : ORBTable();
}

void KAVRestoreCacheDataClass::afterRestoreRow(const ORBRecord& row) const
{
    copySSValuesToFields(row);
    if (row.table().isSelfName(ptnFBFXBQItem)) {
        restoreBill(row);
    } else if (row.table().isSelfName(ptnCSXMMeasureItem)) {
        assureFormula(row);
        KAVDeleteMeasureItemUtils::setDeleteRecordEstiStyle(row);
        restoreMeasureDynamicCalc(row);
    } else if (KAVConvStorage::isNormItem(row)) {
        row.setExpression(pfnQuantityExpr, QStringLiteral("0"));
    }
    KAVChangeExplain::execAppendExplain(row, m_service);
}

void KAVRestoreCacheDataClass::copySSValuesToFields(const ORBRecord& row)
{
    row.copyFrom(row, textsFromSubmitted);
}

void KAVRestoreCacheDataClass::restoreMeasureDynamicCalc(const ORBRecord& measure)
{
    if (KAVMeasureLockUtils::isRateLockProcess(measure.model()) && measure.hasField(pfnDynamicCalc) &&
        measure.asBoolean(pfnDynamicCalc))
        KAVMeasureLockUtils::pushDownDynamicCalc(measure);
}

/// The command may have deleted a row's resource too, even the empty one; which came back is known only at the end.
void KAVRestoreCacheDataClass::mendResourceLinks() const
{
    for (const ORBRecord& row : m_resourceUsers) {
        const ORBField link = row.findField(pfnResID);
        if (link && !link.isNull() && !link.masterRecord())
            link.setAsInteger(KAVResourceUtils::assureFindEmptyRecord(row.database()).id());
    }
}

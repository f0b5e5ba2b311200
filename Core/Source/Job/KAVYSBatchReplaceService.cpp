#include "KAVYSBatchReplaceService.h"

#include "IKAVService.h"
#include "KAVConvStorage.h"
#include "KAVNormRestore.h"
#include "KAVResourceUtils.h"
#include "MIRStrings.h"
#include "VELTempModel.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

const QString replaceBillCommand = QStringLiteral("replaceBQItem");
const QString replaceNormCommand = QStringLiteral("ReplaceNormItem");
const QString conversionTag = QStringLiteral("ExecuteStdConv");

QString resourceNameOf(const ORBRecord& line)
{
    const ORBRecord resource = line.masterRecord(pfnResID);
    return resource ? resource.asString(pfnDescription) : QString();
}

/// Empty for a service that is not an audit's.
ORBModel cacheModelOf(IVELJobService& service)
{
    auto* audit = dynamic_cast<IPEXSHYSJobService*>(&service);
    return audit ? audit->getCacheModel() : ORBModel();
}

/// An empty `from` leaves no remark.
void carryRemark(const ORBRecord& to, const ORBRecord& from)
{
    if (to.hasField(pfnAuditingDeltaRemark) && (!from || from.hasField(pfnAuditingDeltaRemark)))
        to.setAsString(pfnAuditingDeltaRemark, from ? from.asString(pfnAuditingDeltaRemark) : QString());
}

void carryLineRemarks(const ORBRecordList& newLines, const ORBRecordList& oldLines)
{
    if (oldLines.isEmpty())
        return;
    for (const ORBRecord& line : newLines) {
        const QString name = resourceNameOf(line);
        const auto old =
            std::ranges::find_if(oldLines, [&](const ORBRecord& each) { return sameText(resourceNameOf(each), name); });
        carryRemark(line, old == oldLines.end() ? ORBRecord() : *old);
    }
}

} // namespace

IVELBatchReplaceService* KAVYSJobServiceContainer::getBatchReplaceService()
{
    if (!m_batchReplaceService) {
        m_batchReplaceService = std::make_unique<KAVYSBatchReplaceService>(m_service);
        m_batchReplaceService->init(m_service);
    }
    return m_batchReplaceService.get();
}

VELReplaceBQItemHandler* KAVYSBatchReplaceService::createBQItemHandler(ORBRecord source, IVELJobService* service)
{
    return new KAVYSReplaceBQItemHandler(source, service, m_callback);
}

VELReplaceNormItemHandler* KAVYSBatchReplaceService::createNormItemHandler(ORBRecord source, IVELJobService* service)
{
    return new KAVYSReplaceNormItemHandler(std::move(source), service);
}

bool KAVYSBatchReplaceService::replaceOneNormItem(VELReplaceNormItemHandler* handler, IVELJobService* service,
                                                  ORBRecord row)
{
    return handler->replaceNorm(getDestNormItem(service, row), service);
}

KAVYSReplaceBQItemHandler::KAVYSReplaceBQItemHandler(const ORBRecord& source, IVELJobService* service,
                                                     IKAVReplaceBQCallback* callback)
    : VELReplaceBQItemHandler(source, service), m_callback(callback)
{
    if (const ORBTable lines = m_model[0].findTable(pnsFBFX + ptnLMMDetail))
        m_model.batchRemoveRecord(lines.createRecordList(QStringLiteral("IsRealDel = True")));
}

void KAVYSReplaceBQItemHandler::fillToDstJobModel(bool& replaced)
{
    m_service->setBeforeExecute(replaceBillCommand);
    VELReplaceBQItemHandler::fillToDstJobModel(replaced);
    m_service->setAfterExecute(replaceBillCommand);
}

void KAVYSReplaceBQItemHandler::doBeforeReplaceBQEsti(ORBRecord bill, ORBModel model, bool dropUnpriced)
{
    const QString& normTable = bill.table().isSelfName(ptnFBFXBQItem) ? ptnFBFXNormItem : ptnCSXMNormItem;
    if (const ORBTable norms = model.findTable(pdnBusinessDB, normTable); norms && norms.hasField(pfnIsRealDel)) {
        // A norm takes its sub-norms along, so the walk goes over a list and not over positions.
        const ORBRecordList submittedOnly = norms.createRecordList(pfnIsRealDel);
        for (int position = submittedOnly.count() - 1; position >= 0; --position)
            submittedOnly[position].Delete();
    }
    VELReplaceBQItemHandler::doBeforeReplaceBQEsti(bill, model, dropUnpriced);
    if (m_callback) {
        bool flag = true;
        m_callback->beforeReplaceBQEsti(model, &flag);
    }
}

void KAVYSReplaceBQItemHandler::fillDstTempModel()
{
    const ORBModel unit = m_bill.model();
    if (isContrastAudit(unit))
        KAVResourceUtils::findEmptyRecord(unit.find(dbnBusinessDB));
    VELReplaceBQItemHandler::fillDstTempModel();
}

bool KAVYSReplaceBQItemHandler::executeReplace(ORBRecord bill, IVELJobService* service, bool& replaced)
{
    execute(bill, service, replaced, {});
    restoreReplacedNorm(bill);
    return replaced;
}

void KAVYSReplaceBQItemHandler::restoreReplacedNorm(const ORBRecord& bill)
{
    const ORBRecordList bills = orbEngine({}).createRecordList();
    if (bill)
        bills.add(bill);
    KAVNormRestore::execResumeNormInfos(bills, dynamic_cast<IKAVService*>(m_service));
}

bool KAVYSReplaceNormItemHandler::replaceNorm(ORBRecord destination, IVELJobService* service)
{
    if (!m_sourceTempModel || !destination || !service)
        return false;
    service->setJobServiceMode(JobServiceMode::ReplacingNorm);
    const auto backToNormal = qScopeGuard([service] { service->setJobServiceMode(JobServiceMode::Normal); });
    // Lines left in the process-wide store would block the next store, and then land on its norm.
    auto freeStore = qScopeGuard(KAVConvStorage::freeInstance);

    initDestInfo(destination, service);
    fillSourceTempModel();
    fillDestTempModel();
    fillJobModel();
    freeStore.dismiss();
    return true;
}

void KAVYSReplaceNormItemHandler::fillSourceTempModel()
{
    const ORBRecordList oldLines = linesOf(m_destNorm);
    m_service->setBeforeExecute(replaceNormCommand);
    KAVConvStorage::execStoreLMMInfo(oldLines, conversionTag);
    VELReplaceNormItemHandler::fillSourceTempModel();

    const ORBRecord tempNorm = m_sourceTempModel[0].table(m_sourceNorm.tableSchema().fullName())[0];
    carryRemark(tempNorm, m_destNorm);
    carryLineRemarks(linesOf(tempNorm), oldLines);
}

void KAVYSReplaceNormItemHandler::fillJobModel()
{
    VELReplaceNormItemHandler::fillJobModel();
    // Without a cache there are no copies to remove, but the stored lines must still be resumed.
    KAVConvStorage::execResumeLMMInfo(cacheModelOf(*m_service), m_destNorm, conversionTag, m_service);
    m_service->setAfterExecute(replaceNormCommand);
    removeEmptyResourceLMMRows();
}

void KAVYSReplaceNormItemHandler::removeEmptyResourceLMMRows()
{
    const ORBModel unit = m_service->getProjModel();
    const ORBRecord empty = KAVResourceUtils::findEmptyRecord(unit.find(dbnBusinessDB));
    const QString filter =
        QStringLiteral("(ResID = %1) and isNULL(_SS_Code) and isNULL(_SS_Description)").arg(intToStr(empty.id()));
    for (const QString& name : {ptnFBFXLMMDetail, ptnCSXMLMMDetail}) {
        if (const ORBTable lines = findBusinessTable(unit, name))
            unit.batchRemoveRecord(lines.createRecordList(filter));
    }
}

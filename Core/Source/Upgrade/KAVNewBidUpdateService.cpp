/*
 * Upgrades a bid project: it asks the plug-ins for consent, loads the old models, rebuilds or
 * keeps the project model, and then upgrades the file of each node that has one. Every node goes
 * through updateNode, which runs a KAVNewJobUpdateService on the node's file and then syncs the
 * result into m_newProjModel. That model is shared by all nodes, so updateBidFile must have set it
 * before the first node runs, and workers write to it under the mutex. The last save in updateBid
 * is the one that holds the synced nodes, since rebuildBidModel saves before they run.
 */
#include "KAVNewBidUpdateService.h"

#include "Build/BuildSteps.h"
#include "Build/KAVNewAuditModelBuilder.h"
#include "Build/KAVOldModelToNewModelBuilder.h"
#include "KAVAuditingDBUtils.h"
#include "KAVBidSyncUtils.h"
#include "KAVNewJobUpdateService.h"
#include "KAVNewUpdateJobThreadManager.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "UpdateSteps.h"
#include "VELBidSyncUtils.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

#include <QScopeGuard>

using VELORBUtils::saveModelToFile;

KAVNewBidUpdateService::KAVNewBidUpdateService(IVELContextService* context, IVELBidDataProvider* provider,
                                               const PluginFacadeList* pluginFacades, KAVProductType productType,
                                               IVELBidDataProvider* oldProvider, ORBModel preUpgradeModel,
                                               KAVTransData transData)
    : VELBaseUpdateService(context, pluginFacades, VELUpdateType::Bid), m_provider(provider),
      m_productType(productType), m_oldProvider(oldProvider), m_preUpgradeModel(std::move(preUpgradeModel)),
      m_transData(transData)
{}

bool KAVNewBidUpdateService::updateBid()
{
    // The question comes before a model is loaded or a file is written.
    requireConsent([this](bool& canUpdate, QString& message) { doQueryCanUpdate(m_provider, canUpdate, message); });
    const bool changed = updateModels();
    // Not reached when a step throws: this class then leaves the project file as rebuildBidModel
    // saved it, or as it was when no rebuild was due.
    saveModelToFile(m_newProjModel, m_provider->getBidFile());
    return changed;
}

bool KAVNewBidUpdateService::updateModels()
{
    doBeginProgress({});
    // A guard rather than a call at the end, so the progress display is closed when a step throws,
    // too.
    const auto endProgress = qScopeGuard([this] { doEndProgress(); });
    loadOldModels(m_provider->getBidFile(), *m_provider);
    // The configuration is chosen from the old project model, so loadOldModels has to run first;
    // updateBidFile then reads the template hash from it.
    m_config = &KAVUtils::requireConfig(
        KAVUtils::getBidClassificationConfig(m_oldProjModel, m_context, m_productType, m_provider));

    doUpdateProgress(c_sUpdatebidFrm.arg(CBidFile), UpdatePercent::project);
    // Lives until the method returns and so spans the rebuild and both worker passes, whose units
    // are given this same ini file in updateNode.
    const VELIniFileUpdateLocker writeOnce(m_provider->getBidConfigIni());
    bool changed = updateBidFile();
    // Has to follow updateBidFile, which is what sets m_newProjModel.
    const LoadStateScope loading(m_newProjModel);
    doUpdateProgress(c_sUpdateFuncDataMsg, UpdatePercent::funcData);
    // With |= each step is called whatever `changed` holds; a || would skip the remaining steps
    // once it is true.
    changed |= updateFuncData();
    doUpdateProgress(c_sUpdateBidEditor.arg(CBidEditorVELFileName), UpdatePercent::editors);
    changed |= updateBidEditor();
    changed |= updateAllBuildingEditorData();
    doUpdateProgress(c_sUpdateAllJobDataMsg, UpdatePercent::units);
    changed |= updateAllJobData();
    // Raised after the node passes, so the plug-ins get a project model that the units have been
    // synced into.
    if (changed) {
        raiseUpdateEvent<KAVAfterBidUpdateEvent>(plugins(), m_provider, getProjectBidNode(), m_newProjModel,
                                                 m_oldProjModel, ORBModel());
    }
    return changed;
}

bool KAVNewBidUpdateService::updateBidFile()
{
    setUpdateType(VELUpdateType::Bid);
    const QString templateHash = m_config->getSpecialFile(identBidHash, false);
    if (lacksSubmittedNodeAmount(m_oldProjModel) ||
        isOtherTemplate(m_provider->getIdentValue(c_sINKAVBidHashValue), templateHash)) {
        rebuildBidModel();
        // Recorded only after the rebuild has returned. If the rebuild throws, the old hash stays
        // and the next run rebuilds again.
        m_provider->setIdentValue(c_sINKAVBidHashValue, templateHash);
    } else {
        m_newProjModel = m_oldProjModel;
    }
    if (!m_newFuncDataModel)
        m_newFuncDataModel = m_oldFuncDataModel;
    // True also when the old model was kept, so updateModels raises its after-update event in both
    // cases.
    return true;
}

void KAVNewBidUpdateService::rebuildBidModel()
{
    doBeforeCustomJobModelBuild(m_provider, {}, m_oldProjModel, m_preUpgradeModel);
    m_newProjModel = KAVBidOldModelToNewModelBuilder::execBidOldModelToNewModelBuilder(
        m_context, m_oldProvider, m_provider, m_oldProjModel, m_preUpgradeModel, m_productType, m_transData,
        m_progressForm, m_oldFuncDataModel);
    // The bid file already holds the rebuilt model when the plug-ins get the event below.
    saveModelToFile(m_newProjModel, m_provider->getBidFile());
    raiseUpdateEvent<KAVBeforeBidUpdateEvent>(plugins(), m_provider, getProjectBidNode(), m_newProjModel,
                                              m_oldProjModel, ORBModel());
    migrateAuditingDBDetailData();
    relinkSummaryToBidNode();
    copyOrgHTNBidNode();
    // The file is about to count as current, also when a unit then fails, so it must hold the repairs.
    saveModelToFile(m_newProjModel, m_provider->getBidFile());
}

// The pre-upgrade project decides whether there is work: its audit database must have the
// provisional amount detail table, and that table must lack pfnHT_JS_ContractRate. A project that
// has the field already is left alone.
void KAVNewBidUpdateService::migrateAuditingDBDetailData() const
{
    const ORBTable marker = findAuditingTable(m_preUpgradeModel, ptnBuildingProvisionalAmountDetail);
    if (!marker || marker.hasField(pfnHT_JS_ContractRate))
        return;
    const ORBDatabase business = m_newProjModel.find(dbnBusinessDB);
    for (const ORBTable& twins : m_newProjModel.find(dbnAuditingDB).tables()) {
        // A table with a nested twin needs the whole business database; any other is paired with
        // the one business table of the same full name.
        if (findNestedTwinNamed(twins.fullName()))
            KAVAuditingDBUtils::dealAuditingDBDetailData(business, twins, true);
        else
            KAVAuditingDBUtils::dealGeneralAuditingDBData(business.findTable(twins.fullName()), twins, true, true);
    }
}

// Ties summary rows that know only their submitted node to the audited node. A row with submitted
// id 7 and no node id gets 12 if node 12 carries submitted id 7 and no summary row holds 12 yet.
void KAVNewBidUpdateService::relinkSummaryToBidNode() const
{
    const ORBTable summary = findBusinessTable(m_newProjModel, ptnSummary);
    if (!summary)
        return;
    const ORBTable nodes = businessTable(m_newProjModel, ptnBidNode);
    for (const ORBRecord& row : summary) {
        if (!row.isNull(pfnBidNodeID) || row.isNull(pfn_SS_BidNodeID) ||
            row.asEnum<SummaryItemType>(pfnSummaryItemType) != SummaryItemType::Node)
            continue;
        // A node that has a row already would be counted twice; the loose row stays as it was, with its values.
        const ORBRecord node = nodes.locate(pfn_SS_BidNodeID, row.value(pfn_SS_BidNodeID));
        if (!node || summary.locate(pfnBidNodeID, node.id()))
            continue;
        row.setAsInteger(pfnBidNodeID, node.id());
        row.setExpression(pfnBaseAmount, VELShareBidSyncUtils::nodeAmountLink());
        // Takes the lowest free number: if the codes ending in 1 and 2 exist, the row gets 3 as
        // code suffix and as sequence number. The code is written before the next row is looked
        // at, so two relinked rows can't end up with the same one.
        int number = 1;
        while (summary.locate(pfnCostCode, CDXGCPrefix + intToStr(number)))
            ++number;
        row.setAsString(pfnCostCode, CDXGCPrefix + intToStr(number));
        row.setAsString(pfnSequenceNo, intToStr(number));
    }
}

void KAVNewBidUpdateService::copyOrgHTNBidNode() const
{
    replaceBusinessTable(m_preUpgradeModel, m_newProjModel, ptnJSSH_OrgHTNBidNode);
}

// Runs on the service's own thread, without a mutex, before the worker passes start.
bool KAVNewBidUpdateService::updateBidEditor()
{
    bool changed = false;
    if (const ORBRecord node = firstNodeOfType(getNewProjModel(), NodeType::ProjectLevel))
        updateNodeData(node, changed);
    return changed;
}

// The false does not say that nothing changed: the workers' units go into m_newProjModel, which
// updateBid saves whatever the flag is.
bool KAVNewBidUpdateService::updateAllBuildingEditorData()
{
    KAVNewUpdateJobThreadManager manager(this, m_newProjModel, m_progressForm);
    manager.createBuildingThreads();
    manager.execThreads();
    return false;
}

bool KAVNewBidUpdateService::updateAllJobData()
{
    KAVNewUpdateJobThreadManager manager(this, m_newProjModel, m_progressForm);
    manager.createJobThreads();
    manager.execThreads();
    return false;
}

void KAVNewBidUpdateService::updateNodeData(const ORBRecord& node, bool& changed)
{
    changed |= updateNode(node, nullptr, nullptr);
}

bool KAVNewBidUpdateService::updateNodeDataInThread(const ORBRecord& node, QMutex* mutex, bool& changed,
                                                    IVELProgressForm* form)
{
    // Called before the lock is taken, because updateNode locks the same mutex itself and workers
    // should upgrade their files side by side. Only merging the shared flag needs the lock here.
    const bool nodeChanged = updateNode(node, mutex, form);
    const WorkerLock lock(mutex);
    changed |= nodeChanged;
    return true;
}

bool KAVNewBidUpdateService::updateNode(const ORBRecord& node, QMutex* mutex, IVELProgressForm* form)
{
    const auto type = node.asEnum<NodeType>(pfnNodeType);
    const IVELJobFileInfo* entry =
        type == NodeType::ProjectLevel ? m_provider->getBidEditorFile() : m_provider->findJobFileInfo(node.id());
    // The stored name is cut down to its file part, so the file is looked for in the project's
    // present folder, whatever directory the entry names.
    if (!entry || !fileExists(m_provider->getORBFilesPath() + extractFileName(entry->getFileName())))
        return false;

    VELJobDataProvider unitProvider(m_provider->getWorkPath(), false, node.id());
    {
        // The unit provider belongs to this call, but the bid provider and its ini are shared by
        // the workers.
        const WorkerLock lock(mutex);
        unitProvider.setJobORBName(entry->getFileName(), true);
        unitProvider.setConfigIni(m_provider->getBidConfigIni());
        unitProvider.setInfoPricesProvider(m_provider->getInfoPricesProvider());
        unitProvider.setRegion(getRegionName());
    }
    // Without an old provider the pre-upgrade unit comes from the present folder. It is loaded
    // here, before updateJob can save over the unit's file.
    const QString oldFolder = m_oldProvider ? m_oldProvider->getORBFilesPath() : m_provider->getORBFilesPath();
    KAVNewJobUpdateService service(m_context, &unitProvider, &m_pluginFacades, m_productType,
                                   VELShareORBUtils::loadORBModel(oldFolder + getUnitFileName(type, node.id())), node,
                                   m_transData);
    service.setJobID(node.id());
    service.loadPlugins();
    service.setUpdateType(VELUpdateType::Bid);
    service.setOldFuncDataModel(m_oldFuncDataModel);
    service.setNewFuncDataModel(m_newFuncDataModel);
    service.setNewConfigModel(getNewConfigModel());
    service.setPopupProgressForm(form);
    QString text;
    const bool changed = service.updateJob(VELUpdateNodeKind::of(type), mutex, text);
    const ORBModel unit = service.getNewProjModel();
    // Syncing and saving also run for a unit that was not rebuilt, because the project model may
    // have been. The sync goes first, so anything that it alters in the unit is in the saved file.
    syncNode(node, unit, mutex);
    saveModelToFile(unit, unitProvider.getJobORBFile());
    return changed;
}

void KAVNewBidUpdateService::syncNode(const ORBRecord& node, const ORBModel& unit, QMutex* mutex)
{
    QString regionFields;
    QString mergeFields;
    // A worker prices its unit before it waits for turn and mutex, which keeps that work parallel.
    // It passes empty field lists on, as the plug-ins are asked on the service's own thread only.
    if (mutex)
        priceAhead(unit);
    else
        raiseUpdateEvent<KAVAddSynRegionFieldsEvent>(plugins(), m_provider, m_productType, regionFields, mergeFields);
    // The turn must be taken before the mutex: a worker that waited for its turn with the mutex
    // held would block the one whose turn it is. Destruction runs in reverse, so the mutex is free
    // before the turn ends.
    const NodeTurn turn(m_syncTurns, node.id());
    const WorkerLock lock(mutex);
    KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(node, unit, regionFields, mergeFields, nullptr,
                                                        VELJobToBidType::Rebuilt, m_productType);
}

ORBRecord KAVNewBidUpdateService::getProjectBidNode() const
{
    // Looked up at each call, so the result follows m_newProjModel when a rebuild replaces it.
    return findBusinessRow(m_newProjModel, ptnBidNode, rootNodeID);
}

void KAVNewBidUpdateService::doBeforeCustomJobModelBuild(IVELDataProvider* provider, const ORBRecord& node,
                                                         const ORBModel& oldModel, const ORBModel& preUpgradeModel)
{
    raiseUpdateEvent<KAVBeforeBidCustomJobModelBuildEvent>(plugins(), provider, node, oldModel, preUpgradeModel);
}

bool KAVNewBidUpdateService::doQueryCanUpdate(IVELDataProvider* provider, bool& canUpdate, QString& message)
{
    // The answer travels in the two reference arguments; updateBid drops the returned value.
    return raiseUpdateEvent<KAVQueryBidCanUpdateEvent>(plugins(), provider, canUpdate, message);
}

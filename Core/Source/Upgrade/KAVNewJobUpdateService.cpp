/*
 * Upgrades the model of one audit unit, by itself or as one of many that run on workers. updateJob
 * decides between keeping the old model and calling rebuild, which builds a new model, brings in
 * the submitted copy, has KAVNewModelUpdateHandler fill the gaps, and saves. The mutex is held
 * only around the hashes, so rebuilds of several units can overlap. Either way the result is left
 * in m_newProjModel, where the caller picks it up.
 */
#include "KAVNewJobUpdateService.h"

#include "Build/BuildSteps.h"
#include "Build/KAVOldModelToNewModelBuilder.h"
#include "Build/SubmittedCopy.h"
#include "KAVNewModelUpdateHandler.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "UpdateSteps.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

KAVNewJobUpdateService::KAVNewJobUpdateService(IVELContextService* context, IVELJobDataProvider* provider,
                                               const PluginFacadeList* pluginFacades, KAVProductType productType,
                                               ORBModel preUpgradeModel, ORBRecord bidNode, KAVTransData transData)
    : VELBaseUpdateService(context, pluginFacades, VELUpdateType::Bid), m_provider(provider),
      m_productType(productType), m_preUpgradeModel(std::move(preUpgradeModel)), m_bidNode(std::move(bidNode)),
      m_transData(transData)
{}

bool KAVNewJobUpdateService::updateJob(const int& /*nodeKind*/, QMutex* mutex, QString& /*text*/)
{
    setUpdateType(VELUpdateType::Job);
    requireConsent([this](bool& canUpdate, QString& message) { doQueryCanUpdate(m_provider, canUpdate, message); });
    if (!m_oldProjModel) // else the caller has read the audit's model
        m_oldProjModel = KAVUtils::loadAuditModel(m_provider->getJobORBFile());
    loadOldModels(m_provider->getJobORBFile(), *m_provider);

    QString templateHash;
    // A unit without an audit database is rebuilt whatever its hash says; the || below then skips
    // the comparison.
    bool rebuilds = !m_oldProjModel.find(dbnAuditingDB);
    {
        // In a project the unit's provider works on the bid's ini file, which the other workers
        // use too.
        const WorkerLock lock(mutex);
        templateHash = unitTemplateHash(m_oldProjModel, m_context, m_productType, m_provider->getTemplateHashIdent());
        rebuilds = rebuilds || isOtherTemplate(m_provider->getIdentValue(c_sINKAVHash), templateHash);
    }
    if (rebuilds) {
        // Runs without the lock, as it is the long part; the lock is taken again just to record
        // the hash.
        rebuild();
        const WorkerLock lock(mutex);
        m_provider->setIdentValue(c_sINKAVHash, templateHash);
    } else {
        m_newProjModel = m_oldProjModel;
    }
    // A model that the caller handed in stays; the old one is only the fallback.
    if (!m_newFuncDataModel)
        m_newFuncDataModel = m_oldFuncDataModel;
    // False means that nothing was saved here and the new model is the old one.
    return rebuilds;
}

void KAVNewJobUpdateService::rebuild()
{
    doBeforeCustomJobModelBuild(m_provider, m_bidNode, m_oldProjModel, m_preUpgradeModel);
    m_newProjModel = KAVJobOldModelToNewModelBuilder::execJobOldModelToNewModelBuilder(
        m_context, m_oldProjModel, m_preUpgradeModel, m_productType, m_bidNode, m_transData, m_progressForm);

    // This can throw for a missing copy. It stands before the save, so the unit's file then still
    // holds the old unit.
    const ORBModel copy = loadSubmittedCopy();
    raiseUpdateEvent<KAVBeforeJobUpdateEvent>(plugins(), m_provider, m_bidNode, m_newProjModel, copy,
                                              m_preUpgradeModel);
    // The handler sits between the two events: plug-ins get the model once before its fields are
    // filled and once after. The save comes last and so includes what they changed.
    KAVNewModelUpdateHandler(m_preUpgradeModel, m_newProjModel, copy).update();
    raiseUpdateEvent<KAVAfterJobUpdateEvent>(plugins(), m_provider, m_bidNode, m_newProjModel, copy, m_preUpgradeModel);
    VELORBUtils::saveModelToFile(m_newProjModel, m_provider->getJobORBFile());
}

ORBModel KAVNewJobUpdateService::loadSubmittedCopy() const
{
    const QString filesPath = m_provider->getORBFilesPath();
    QString file;
    // A single unit has its copy under a fixed name below the editor folder. A node's copy is
    // found by its submitted id, and a node without that id leaves the path empty, which ends in
    // an empty model.
    if (!m_bidNode)
        file = includeTrailingPathDelimiter(getEditorFolder(filesPath) + CVELFilesFolderName) + CSingleVELFileName;
    else if (!m_bidNode.isNull(pfn_SS_BidNodeID))
        file = getSubmittedUnitFile(filesPath, m_bidNode.asEnum<NodeType>(pfnNodeType),
                                    m_bidNode.asInteger(pfn_SS_BidNodeID));
    if (fileExists(file))
        return VELShareORBUtils::loadORBModel(file, true, true, false);
    // A copy that the submitted side lists and lacks is damage: the upgrade would carry no submitted value over.
    if (m_bidNode && !file.isEmpty() && listsSubmittedUnitFile(filesPath, m_bidNode.asInteger(pfn_SS_BidNodeID)))
        throwFileError(FileOperation::Read, file, listedCopyMissingText);
    return {};
}

void KAVNewJobUpdateService::doBeforeCustomJobModelBuild(IVELDataProvider* provider, const ORBRecord& bidNode,
                                                         const ORBModel& oldModel, const ORBModel& preUpgradeModel)
{
    raiseUpdateEvent<KAVBeforeJobCustomJobModelBuildEvent>(plugins(), provider, bidNode, oldModel, preUpgradeModel);
}

bool KAVNewJobUpdateService::doQueryCanUpdate(IVELDataProvider* provider, bool& canUpdate, QString& message)
{
    return raiseUpdateEvent<KAVQueryJobCanUpdateEvent>(plugins(), provider, canUpdate, message);
}

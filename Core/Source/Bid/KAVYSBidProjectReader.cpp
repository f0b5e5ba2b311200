/*
 * Reads a project and, depending on the kind of file, generates an audit, opens one or leaves the
 * work to the host. In each case the host's reader runs first and leaves its models in the
 * members, which the later steps check, complete, upgrade or rebuild. Opening with an upgrade
 * handles the submitted-side copy before the audit itself, each with its own manager. Plug-ins are
 * split between the two: the host's manager gets those that are not the audit product's, and the
 * audit's manager gets the others.
 */
#include "KAVYSBidProjectReader.h"

#include "Build/KAVBidModelBuilder.h"
#include "Build/SubmittedCopy.h"
#include "FileKinds.h"
#include "FileOperationHook.h"
#include "IKAVServicePluginFacade.h"
#include "KAVBidSyncUtils.h"
#include "KAVUtils.h"
#include "KAVYSBidDataProvider.h"
#include "MIRFiles.h"
#include "PrivateFolders.h"
#include "Upgrade/KAVUpdateServiceMgr.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

KAVYSBidProjectReader::KAVYSBidProjectReader(IVELServiceFacade* facade, IKAVNewJobService* newJobService,
                                             IVELContextService* context, const PluginFacadeList* pluginFacades)
    : KAVProjectReader(newJobService, context, pluginFacades), m_facade(facade)
{}

void KAVYSBidProjectReader::read(const QString& file, IVELBidDataProvider** provider, QString& password, bool& updated,
                                 bool backUp, bool update, bool queryPassword, bool recover, bool showProgress)
{
    takeProgressForm();
    if (SUDFileUtils::isYSFile(file)) {
        const MainProgressScope progress(m_progressForm, ReadProgress::generateProjectTitle, showProgress);
        report(ReadProgress::generating);
        // Runs before the host's read, so a file that is refused here is never loaded.
        refuseAuditBeyondBounds(file, password);
        VELBidProjectReader::read(file, provider, password, updated, false, update, queryPassword, false, true);
        generateAudit(file, provider);
        report(ReadProgress::done);
    } else if (SUDFileUtils::isSHFile(file)) {
        const MainProgressScope progress(m_progressForm, ReadProgress::openProjectTitle, showProgress);
        report(ReadProgress::opening);
        VELBidProjectReader::read(file, provider, password, updated, backUp, update, queryPassword, recover, true);
        // These checks stand before finishOpening, which may overwrite the model of the
        // submitted-side copy; a file that fails one of them is not upgraded.
        refuseModelWithoutSubmittedSide(m_bidModel, file, providerIn(provider).getBidFile());
        KAVUtils::requireNodeFiles(providerIn(provider), file, KAVUtils::NodeEntry::Optional);
        requireWholeSubmittedCopy(providerIn(provider));
        finishOpening(file, providerIn(provider), update);
        report(ReadProgress::done);
    } else {
        // Recovery is on here whatever the caller passed in `recover`.
        VELBidProjectReader::read(file, provider, password, updated, backUp, update, queryPassword, true, true);
        if (!m_bidModel)
            loadMissingModels(providerIn(provider));
    }
}

void KAVYSBidProjectReader::generateAudit(const QString& file, IVELBidDataProvider** provider)
{
    // The checks come before the deletion and the building, so a project that is refused still has
    // its session files and the model that the host read.
    KAVUtils::requireNodeFiles(providerIn(provider), file, KAVUtils::NodeEntry::Required);
    KAVUtils::requireUnitFiles(providerIn(provider), file);
    KAVUtils::refusePlantedCopy(providerIn(provider), file);
    deleteSessionFiles(**provider);
    report(ReadProgress::copyingSides);
    m_oldModel = {};
    execBidModelBuilder(m_bidModel, m_newFuncDataModel, provider, m_newJobService, m_context, KAVProductType::Budget,
                        m_projectName, m_transData, file, m_progressForm);
}

void KAVYSBidProjectReader::finishOpening(const QString& file, IVELBidDataProvider& provider, bool update)
{
    report(ReadProgress::opened);
    // Without an upgrade the work ends here, with both models loaded where the files provide them.
    loadMissingModels(provider);
    if (!update)
        return;
    report(ReadProgress::updatingSubmitted);
    updateEditorFile(provider);
    report(ReadProgress::updatingAudit);
    // Must precede updateProject, which hands the process type on to the audit's manager.
    takeProcessType(file);
    updateProject(provider);
}

void KAVYSBidProjectReader::updateEditorFile(const IVELBidDataProvider& provider)
{
    const QString folder = getEditorFolder(provider.getORBFilesPath());
    if (!directoryExists(folder))
        return;
    VELBidDataProvider copy(CfgUtils::checkCanOpen);
    copy.setWorkPath(folder, true);
    // The folder is part of the audit's files and has to outlive this local provider.
    copy.setOwnWorkPath(false);
    // A copy that is up to date yields an empty model, and so leaves by the same exit as one whose
    // model cannot be had.
    const ORBModel bid = isOutOfDate(copy) ? copy.getReadOnlyBidModel() : ORBModel();
    if (!bid)
        return;

    // Goes through this class's override, so the audit product's plug-ins take no part in
    // upgrading the copy. The manager is declared before its service and is therefore destroyed
    // after it.
    const std::unique_ptr<VELUpdateServiceMgr> manager(creatUpdateServiceMgr(m_context, &m_pluginFacades, &copy));
    const std::unique_ptr<IVELUpdateService> service(manager->getUpdateService());
    service->loadPlugins();
    if (const ORBField type = VELShareORBUtils::findPropTableField(bid, dbnBusinessDB, ptnBidOption, pfnBidType))
        service->setBidType(type.asInteger());
    service->setPopupProgressForm(m_progressForm);
    service->updateBid();
    // The upgraded model exists only in memory until this line; the reader keeps no member for the
    // submitted side.
    VELORBUtils::saveModelToFile(service->getNewProjModel(), copy.getBidFile());
}

void KAVYSBidProjectReader::updateProject(IVELBidDataProvider& provider)
{
    if (!isOutOfDate(provider))
        return;
    // The list is a member that the manager receives by address, and it is rebuilt for each
    // upgrade so that no plug-in is entered twice.
    m_auditPlugins.clear();
    for (IMIRServicePluginFacade* plugin : std::as_const(m_pluginFacades)) {
        if (dynamic_cast<IKAVServicePluginFacade*>(plugin))
            m_auditPlugins.append(plugin);
    }
    KAVUpdateServiceMgr manager(m_context, &m_auditPlugins, &provider, KAVProductType::Budget, m_fileName, m_oldModel,
                                m_transData);
    // Null if no backup provider was created during this read.
    manager.setOldBidDataProvider(m_backupProvider.get());
    // The member stays empty while the upgrade runs and is filled again only once it returns, so
    // an exception leaves no half-upgraded model behind.
    ORBModel bid = std::exchange(m_bidModel, {});
    upgrade(manager, provider, bid, [](IVELUpdateService& service) { return service.updateBid(); });
    m_bidModel = bid;
}

void KAVYSBidProjectReader::loadMissingModels(const IVELBidDataProvider& provider)
{
    // Only empty members are filled; a model that the host's read left, perhaps already upgraded,
    // is not replaced by the one on disk.
    if (!m_bidModel)
        m_bidModel = VELShareORBUtils::loadORBModel(provider.getBidFile());
    if (!m_newFuncDataModel)
        m_newFuncDataModel = VELShareORBUtils::loadORBModel(provider.getFuncDataFile());
}

void KAVYSBidProjectReader::createBackupProvider(IVELBidDataProvider* source)
{
    // A further call drops the earlier backup. The source's files folder is copied into the root
    // of the backup's work folder.
    m_backupProvider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
    m_backupProvider->holdFor(m_backupProvider->getWorkPath(), m_fileName);
    VELFileUtils::copyDirectory(source->getORBFilesPath(), m_backupProvider->getWorkPath());
}

IVELBidDataProvider* KAVYSBidProjectReader::loadBidDataProvider(const QString& file, const QString& password,
                                                                IVELUpdateProgressPlugin* openEvent)
{
    return loadKAVYSBidDataProviderFromFile(CfgUtils::checkCanOpen, file, password, openEvent);
}

IVELBidDataProvider* KAVYSBidProjectReader::loadBidDataProviderFromFolder(const QString& folder)
{
    return loadKAVYSBidDataProviderFromPath(CfgUtils::checkCanOpen, folder);
}

VELUpdateServiceMgr* KAVYSBidProjectReader::creatUpdateServiceMgr(IVELContextService* context,
                                                                  const PluginFacadeList* pluginFacades,
                                                                  IVELDataProvider* provider)
{
    // The manager is returned to the caller and was given this list's address, so a local list
    // would be gone too early. Each call refills the same list, which also changes it for a
    // manager made earlier.
    m_hostPlugins.clear();
    for (IMIRServicePluginFacade* plugin : copyOf(pluginFacades)) {
        if (!dynamic_cast<IKAVServicePluginFacade*>(plugin))
            m_hostPlugins.append(plugin);
    }
    return VELBidProjectReader::creatUpdateServiceMgr(context, &m_hostPlugins, provider);
}

void KAVYSBidProjectReader::syncModelToBid(const ORBRecord& bidNode, const ORBModel& unit)
{
    // Both field lists go in empty, and whatever the call puts into them is dropped.
    QString regionFields;
    QString mergeFields;
    KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(bidNode, unit, regionFields, mergeFields, nullptr,
                                                        VELJobToBidType::Rebuilt, KAVProductType::Budget);
}

void KAVYSBidProjectReader::filterEditorFiles(QStringList& files)
{
    // Matches the name anywhere in the path, so everything beneath a folder of that name goes as
    // well. The other files keep their order.
    const auto isSubmitted = [](const QString& file) { return file.contains(c_sEditorSHFile); };
    files.erase(std::remove_if(files.begin(), files.end(), isSubmitted), files.end());
}

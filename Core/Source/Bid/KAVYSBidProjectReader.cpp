#include "KAVYSBidProjectReader.h"

#include "Build/KAVBidModelBuilder.h"
#include "FileKinds.h"
#include "FileOperationHook.h"
#include "IKAVServicePluginFacade.h"
#include "KAVBidSyncUtils.h"
#include "KAVYSBidDataProvider.h"
#include "MIRFiles.h"
#include "PrivateFolders.h"
#include "Upgrade/KAVUpdateServiceMgr.h"
#include "VELORBUtils.h"
#include "Vocabulary.h"

namespace {

const QString unitMissingText = QStringLiteral("项目下有未新建单位工程，不能新建审核计价!");

void requireUnitFiles(const IVELBidDataProvider& provider, const QString& file)
{
    if (provider.getJobCount() == 0)
        throw VELException(fileErrorText(FileOperation::Read, file, unitMissingText));
}

/// Whether the archive holds the file that the node would have: its lacking entry is then damage, and not a unit whose
/// file neither side of a contrast had.
bool holdsOwnFile(const IVELBidDataProvider& provider, const ORBRecord& node)
{
    if (!node)
        return false;
    return fileExists(provider.getORBFilesPath() + getUnitFileName(node.asEnum<NodeType>(pfnNodeType), node.id()));
}

} // namespace

/// Refuses a project whose archive lacks a file that one of its entries names, or that a node of its tree needs when
/// `entries` is `NodeEntry::Required`: the node would be built, upgraded or contrasted as if it had no data, and the
/// audit would lack the file. A priced project that is generated needs every entry. An audit may have a node without
/// an entry, which a contrast makes of a unit whose file neither side had, but not while it holds the node's file; and
/// a contrast takes a unit that one side has no entry for from the other. A `Config.ini` that is missing or lists no
/// file at all leaves every node without one, which no project may do.
void requireNodeFiles(const IVELBidDataProvider& provider, const QString& file, NodeEntry entries)
{
    const QList<int> missing = provider.getMissingJobs();
    if (!missing.isEmpty() && provider.getNodeFileInfos().isEmpty()) {
        const QString config = CVELFilesFolderName + '/' + configIniFileName;
        throw VELException(fileErrorText(FileOperation::Read, file,
                                         fileExists(provider.getBidConfigIni()->fileName())
                                             ? QStringLiteral("%1 lists the file of no node").arg(config)
                                             : QStringLiteral("the archive has no entry %1").arg(config)));
    }
    const bool isRequired = entries == NodeEntry::Required;
    for (const int nodeID : missing) {
        const IVELJobFileInfo* entry = provider.findJobFileInfo(nodeID);
        const ORBRecord node = findBusinessRow(provider.getReadOnlyBidModel(), ptnBidNode, nodeID);
        if (!entry && !isRequired && !holdsOwnFile(provider, node))
            continue;
        QString cause = entry ? QStringLiteral("node %1 lacks its file %2/%3")
                                    .arg(nodeID)
                                    .arg(CVELFilesFolderName, entry->getFileName())
                              : QStringLiteral("node %1 has no file entry in %2/%3")
                                    .arg(nodeID)
                                    .arg(CVELFilesFolderName, configIniFileName);
        if (node && node.asEnum<NodeType>(pfnNodeType) == NodeType::Unit && isRequired)
            cause = unitMissingText + ' ' + cause;
        throw VELException(fileErrorText(FileOperation::Read, file, cause));
    }
}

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
        VELBidProjectReader::read(file, provider, password, updated, false, update, queryPassword, false, true);
        generateAudit(file, provider);
        report(ReadProgress::done);
    } else if (SUDFileUtils::isSHFile(file)) {
        const MainProgressScope progress(m_progressForm, ReadProgress::openProjectTitle, showProgress);
        report(ReadProgress::opening);
        VELBidProjectReader::read(file, provider, password, updated, backUp, update, queryPassword, recover, true);
        refuseModelWithoutSubmittedSide(m_bidModel, providerIn(provider), file, providerIn(provider).getBidFile());
        requireNodeFiles(providerIn(provider), file, NodeEntry::Optional);
        finishOpening(file, providerIn(provider), update);
        report(ReadProgress::done);
    } else {
        VELBidProjectReader::read(file, provider, password, updated, backUp, update, queryPassword, true, true);
        if (!m_bidModel)
            loadMissingModels(providerIn(provider));
    }
}

void KAVYSBidProjectReader::generateAudit(const QString& file, IVELBidDataProvider** provider)
{
    requireNodeFiles(providerIn(provider), file, NodeEntry::Required);
    requireUnitFiles(providerIn(provider), file);
    deleteSessionFiles(**provider);
    report(ReadProgress::copyingSides);
    m_oldModel = {};
    execBidModelBuilder(m_bidModel, m_newFuncDataModel, provider, m_newJobService, m_context, KAVProductType::Budget,
                        m_projectName, m_transData, file, m_progressForm);
}

void KAVYSBidProjectReader::finishOpening(const QString& file, IVELBidDataProvider& provider, bool update)
{
    report(ReadProgress::opened);
    loadMissingModels(provider);
    if (!update)
        return;
    report(ReadProgress::updatingSubmitted);
    updateEditorFile(provider);
    report(ReadProgress::updatingAudit);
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
    copy.setOwnWorkPath(false);
    const ORBModel bid = isOutOfDate(copy) ? copy.getReadOnlyBidModel() : ORBModel();
    if (!bid)
        return;

    const std::unique_ptr<VELUpdateServiceMgr> manager(creatUpdateServiceMgr(m_context, &m_pluginFacades, &copy));
    const std::unique_ptr<IVELUpdateService> service(manager->getUpdateService());
    service->loadPlugins();
    if (const ORBField type = VELShareORBUtils::findPropTableField(bid, dbnBusinessDB, ptnBidOption, pfnBidType))
        service->setBidType(type.asInteger());
    service->setPopupProgressForm(m_progressForm);
    service->updateBid();
    VELORBUtils::saveModelToFile(service->getNewProjModel(), copy.getBidFile());
}

void KAVYSBidProjectReader::updateProject(IVELBidDataProvider& provider)
{
    if (!isOutOfDate(provider))
        return;
    m_auditPlugins.clear();
    for (IMIRServicePluginFacade* plugin : std::as_const(m_pluginFacades)) {
        if (dynamic_cast<IKAVServicePluginFacade*>(plugin))
            m_auditPlugins.append(plugin);
    }
    KAVUpdateServiceMgr manager(m_context, &m_auditPlugins, &provider, KAVProductType::Budget, m_fileName, m_oldModel,
                                m_transData);
    manager.setOldBidDataProvider(m_backupProvider.get());
    ORBModel bid = std::exchange(m_bidModel, {});
    upgrade(manager, provider, bid, [](IVELUpdateService& service) { return service.updateBid(); });
    m_bidModel = bid;
}

void KAVYSBidProjectReader::loadMissingModels(const IVELBidDataProvider& provider)
{
    if (!m_bidModel)
        m_bidModel = VELShareORBUtils::loadORBModel(provider.getBidFile());
    if (!m_newFuncDataModel)
        m_newFuncDataModel = VELShareORBUtils::loadORBModel(provider.getFuncDataFile());
}

void KAVYSBidProjectReader::createBackupProvider(IVELBidDataProvider* source)
{
    m_backupProvider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
    PrivateFolders::setSource(m_backupProvider->getWorkPath(), PrivateFolders::sourceOf(source->getWorkPath()));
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
    m_hostPlugins.clear();
    for (IMIRServicePluginFacade* plugin : copyOf(pluginFacades)) {
        if (!dynamic_cast<IKAVServicePluginFacade*>(plugin))
            m_hostPlugins.append(plugin);
    }
    return VELBidProjectReader::creatUpdateServiceMgr(context, &m_hostPlugins, provider);
}

void KAVYSBidProjectReader::syncModelToBid(const ORBRecord& bidNode, const ORBModel& unit)
{
    QString regionFields;
    QString mergeFields;
    KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(bidNode, unit, regionFields, mergeFields, nullptr,
                                                        VELJobToBidType::Rebuilt, KAVProductType::Budget);
}

void KAVYSBidProjectReader::filterEditorFiles(QStringList& files)
{
    const auto isSubmitted = [](const QString& file) { return file.contains(c_sEditorSHFile); };
    files.erase(std::remove_if(files.begin(), files.end(), isSubmitted), files.end());
}

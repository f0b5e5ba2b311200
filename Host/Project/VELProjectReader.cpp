#include "VELProjectReader.h"

#include "FileKinds.h"
#include "FileOperationHook.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "MIRZipFile.h"
#include "PricedTemplates.h"
#include "VELBidDataProvider.h"
#include "VELDebugLogUtils.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

#include <QFileInfo>

using VELShareORBUtils::loadORBModel;

namespace {

[[noreturn]] void throwNoSuchFile(const QString& file)
{
    throwFileError(FileOperation::Read, file, QStringLiteral("there is no such file"));
}

/// Readers go by the extension. An audit read as a priced file would have its audited values taken for the submitted
/// ones; a priced file read as an audit would be stamped one without its audit data or its submitted side.
void refuseDisguisedFile(const MIRIniFile& overview, const QString& file)
{
    const bool isAudit = overview.readString(Overview::project, Overview::fileType) == Overview::auditType;
    if (isAudit && SUDFileUtils::isYSFile(file))
        throwFileError(FileOperation::Read, file, QStringLiteral("it is an audit with a priced file's extension"));
    if (!isAudit && SUDFileUtils::isSHFile(file))
        throwFileError(FileOperation::Read, file, QStringLiteral("it is no audit, though it has an audit's extension"));
}

/// An audit keeps the overview of its priced file and copies the `[Project]` section into `[Submitted]`, so its
/// overview holds at least that section's lines more. A priced file whose audit could not be saved is refused before
/// anything is built of it, rather than when the audit is written.
void refuseOverviewBeyondAudit(const MIRIniFile& overview, const QString& file)
{
    if (SUDFileUtils::isSHFile(file))
        return;
    qint64 size = QFileInfo(overview.fileName()).size() + Overview::submitted.size() + 3;
    for (const QString& key : overview.keys(Overview::project))
        size += key.toUtf8().size() + overview.readString(Overview::project, key).toUtf8().size() + 2;
    if (size > MIRIniFile::largestFile) {
        const SizeBeyond sizes = sizeBeyondText(size, MIRIniFile::largestFile);
        throwFileError(FileOperation::Read, file,
                       QStringLiteral("the audit's %1 would hold %2, and an ini file may hold at most %3")
                           .arg(c_sOverViewFileName, sizes.size, sizes.most));
    }
}

/// The overview decides how the file is read, and whether an audit can be made of it.
void checkOverview(const IVELDataProvider& provider, const QString& file)
{
    const MIRIniFile overview(provider.getOverviewFile());
    refuseDisguisedFile(overview, file);
    refuseOverviewBeyondAudit(overview, file);
}

IVELUpdateService* serviceOf(VELUpdateServiceMgr* newManager)
{
    return std::unique_ptr<VELUpdateServiceMgr>(newManager)->getUpdateService();
}

} // namespace

VELProjectReader::VELProjectReader(IVELContextService* context, const PluginFacadeList* pluginFacades)
    : m_context(context), m_pluginFacades(copyOf(pluginFacades))
{}

void VELProjectReader::loadAskingPassword(const std::function<void()>& load, const std::function<bool()>& askAgain)
{
    using enum MIRZipException::Reason;
    while (true) {
        try {
            return load();
        } catch (const MIRZipException& failure) {
            if ((failure.reason() != PasswordMissing && failure.reason() != PasswordWrong) || !askAgain())
                throw;
        }
    }
}

void VELProjectReader::beginRead(const QString& name)
{
    m_fileName = name;
    m_oldModel = m_newFuncDataModel = {};
}

void VELProjectReader::readingFile(const std::function<void()>& step) const
{
    FailureContext::concerning({.file = m_fileName}, step);
}

bool VELProjectReader::isOutOfDate(const IVELDataProvider& provider) const
{
    return checkProjectNeedUpdate(getProgramVersion(), VELFileUtils::getProjVersionInfo(provider.getWorkPath()));
}

ORBModel VELProjectReader::runUpdate(IVELUpdateService& service, IVELDataProvider& provider, IVELProgressForm* form)
{
    service.loadPlugins();
    service.setOldProjModel(m_oldModel);
    service.setOldFuncDataModel(m_newFuncDataModel);
    service.setPopupProgressForm(form);
    readingFile([&] {
        QString text;
        const bool isProject = dynamic_cast<IVELBidDataProvider*>(&provider) != nullptr;
        if (isProject ? service.updateBid() : service.updateJob(VELUpdateNodeKind::unit, nullptr, text))
            provider.setDataChanged(true);
    });
    // An audit is current only when the audit product has upgraded it too.
    if (!provider.isAudit())
        provider.setSavedVersion(getProgramVersion());
    m_newFuncDataModel = service.getNewFuncDataModel();
    return service.getNewProjModel();
}

void VELBaseBidProjectReader::read(const QString& file, IVELBidDataProvider** provider, QString& password,
                                   bool& updated, bool backUp, bool update, bool queryPassword, bool /*recover*/,
                                   bool showProgress)
{
    beginRead(file);
    m_bidModel = {};
    updated = false;
    IVELProgressForm* form = showProgress && m_enableProgressForm ? getProgressForm() : nullptr;
    VELFormProgress openEvent(form);
    std::unique_ptr<IVELBidDataProvider> loaded;
    loadAskingPassword([&] { loaded.reset(loadBidDataProvider(file, password, &openEvent)); },
                       [&] { return queryPassword && m_onQueryPassword && m_onQueryPassword(file, password); });
    if (!loaded)
        throwNoSuchFile(file);
    checkOverview(*loaded, file);
    loadModels(*loaded);

    if (update && isOutOfDate(*loaded)) {
        if (backUp)
            tellBackupPlugin(*loaded);
        createBackupProvider(loaded.get());
        const std::unique_ptr<IVELUpdateService> service(createBidUpdateService(loaded.get()));
        initUpdateService(service.get());
        m_bidModel = runUpdate(*service, *loaded, form);
        updated = true;
        if (m_onAfterFileUpdate)
            m_onAfterFileUpdate();
    }
    doAfterRead(loaded.get());
    if (provider)
        *provider = loaded.release();
}

void VELBaseBidProjectReader::readFromPath(const QString& folder, IVELBidDataProvider** provider)
{
    beginRead(folder);
    m_bidModel = {};
    std::unique_ptr<IVELBidDataProvider> loaded(loadBidDataProviderFromPath(folder));
    if (!loaded)
        throwFileError(FileOperation::Read, folder, QStringLiteral("it holds no project"));
    loadModels(*loaded);
    doAfterRead(loaded.get());
    if (provider)
        *provider = loaded.release();
}

void VELBaseBidProjectReader::loadModels(const IVELBidDataProvider& provider)
{
    readingFile([&] {
        m_oldModel = m_bidModel = loadORBModel(provider.getBidFile());
        m_newFuncDataModel = loadORBModel(assureFuncDataFile(provider));
    });
}

void VELBaseBidProjectReader::tellBackupPlugin(const IVELBidDataProvider& provider)
{
    if (!m_onBackup)
        return;
    QStringList files = findFiles(provider.getORBFilesPath());
    for (QString& file : files)
        file.remove(0, provider.getWorkPath().size());
    filterEditorFiles(files);
    m_onBackup(provider, files);
}

IVELUpdateService* VELBaseBidProjectReader::createBidUpdateService(IVELBidDataProvider* provider)
{
    return serviceOf(creatUpdateServiceMgr(m_context, &m_pluginFacades, provider));
}

IVELBidDataProvider* VELBaseBidProjectReader::loadBidDataProviderFromPath(const QString& folder)
{
    return loadBidDataProviderFromFolder(folder);
}

VELUpdateServiceMgr* VELBaseBidProjectReader::creatUpdateServiceMgr(IVELContextService* context,
                                                                    const PluginFacadeList* pluginFacades,
                                                                    IVELDataProvider* provider)
{
    return new VELUpdateServiceMgr(context, pluginFacades, provider);
}

void VELBaseBidProjectReader::initUpdateService(IVELUpdateService* service)
{
    if (const ORBField type = VELShareORBUtils::findPropTableField(m_bidModel, dbnBusinessDB, ptnBidOption, pfnBidType))
        service->setBidType(type.asInteger());
}

IVELBidDataProvider* VELBidProjectReader::loadBidDataProvider(const QString& file, const QString& password,
                                                              IVELUpdateProgressPlugin* openEvent)
{
    return loadProviderFromFile(std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen), file, password,
                                openEvent);
}

IVELBidDataProvider* VELBidProjectReader::loadBidDataProviderFromFolder(const QString& folder)
{
    auto provider = std::make_unique<VELBidDataProvider>(CfgUtils::checkCanOpen);
    return provider->loadFromPath(folder) ? provider.release() : nullptr;
}

void VELBaseJobProjectReader::read(const QString& file, QString& password, bool queryPassword, bool backUp, bool update,
                                   bool recover, ORBModel funcData, IVELJobDataProvider** provider, bool showProgress,
                                   bool readOnly)
{
    beginRead(file);
    m_jobModel = {};
    m_dataProvider = nullptr;
    m_ownedProvider.reset();
    doOnOpenProjectFilePlugin(file);

    std::unique_ptr<IVELJobDataProvider> loaded;
    const auto load = [&] {
        loaded.reset(createJobDataProvider({}, readOnly, password, singleUnitID));
        if (!loaded || !loaded->loadFromFile(file))
            throwNoSuchFile(file);
    };
    loadAskingPassword(load, [&] { return queryPassword && doOnQueryPassword(file, password); });
    checkOverview(*loaded, file);
    if (QString log; recover && logFileExist(loaded->getORBFilesPath(), log))
        VELDebugLogUtils::getInstance()->log(extractFileName(log) + QStringLiteral(" is not replayed"));

    readingFile([&] {
        m_oldModel = m_jobModel = loadORBModel(loaded->getJobORBFile());
        const QString funcDataFile = assureFuncDataFile(*loaded);
        m_newFuncDataModel = funcData ? funcData : loadORBModel(funcDataFile);
    });
    readingFile([&] { CfgUtils::checkCanOpen(m_jobModel); });
    dealOldModel(m_jobModel);

    if (update && isOutOfDate(*loaded)) {
        if (backUp)
            backUpHistoryProj(file);
        this->update(loaded.get(), showProgress && m_enableProgressForm ? getProgressForm() : nullptr);
        doOnAfterFileUpdate();
    }
    m_dataProvider = loaded.get();
    if (provider)
        *provider = loaded.release();
    else
        m_ownedProvider = std::move(loaded);
}

void VELBaseJobProjectReader::update(IVELJobDataProvider* provider, IVELProgressForm* form)
{
    const std::unique_ptr<IVELUpdateService> service(createJobUpdateService(provider));
    m_jobModel = runUpdate(*service, *provider, form);
}

void VELBaseJobProjectReader::doOnAfterFileUpdate()
{
    if (m_onAfterFileUpdate)
        m_onAfterFileUpdate();
}

bool VELBaseJobProjectReader::doOnQueryPassword(const QString& file, QString& password)
{
    return m_onQueryPassword && m_onQueryPassword(file, password);
}

void VELBaseJobProjectReader::doOnOpenProjectFilePlugin(const QString& file)
{
    if (m_onOpenProjectFile)
        m_onOpenProjectFile(file);
}

bool VELBaseJobProjectReader::checkProjectNeedUpdate(const QVersionNumber& programVersion,
                                                     const QVersionNumber& fileVersion)
{
    return ::checkProjectNeedUpdate(programVersion, fileVersion);
}

IVELUpdateService* VELBaseJobProjectReader::createJobUpdateService(IVELJobDataProvider* provider)
{
    return serviceOf(creatUpdateServiceMgr(m_context, &m_pluginFacades, provider));
}

IVELJobDataProvider* VELBaseJobProjectReader::createJobDataProvider(const QString& workPath, bool readOnly,
                                                                    const QString& password, int nodeID)
{
    auto provider = std::make_unique<VELJobDataProvider>(workPath, readOnly, nodeID);
    provider->setPassWord(password);
    return provider.release();
}

VELUpdateServiceMgr* VELBaseJobProjectReader::creatUpdateServiceMgr(IVELContextService* context,
                                                                    const PluginFacadeList* pluginFacades,
                                                                    IVELDataProvider* provider)
{
    return new VELUpdateServiceMgr(context, pluginFacades, provider);
}

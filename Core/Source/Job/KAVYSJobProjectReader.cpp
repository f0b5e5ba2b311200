#include "KAVYSJobProjectReader.h"

#include "Build/BuildSteps.h"
#include "Build/KAVJobModelBuilder.h"
#include "Build/SubmittedCopy.h"
#include "FileKinds.h"
#include "KAVUtils.h"
#include "KAVYSJobDataProvider.h"
#include "MIRFiles.h"
#include "Upgrade/KAVUpdateServiceMgr.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"

#include <QScopedValueRollback>

using VELORBUtils::saveModelToFile;

namespace {

const QString retiredMacro = QStringLiteral("RCJTCJE");
const QString storedBaseAmountField = QStringLiteral("_BaseAmount_Value");
const QString editorUpdateFailedText = QStringLiteral("升级送审编辑数据失败");

bool updateSingleUnit(IVELUpdateService& service)
{
    QString text;
    return service.updateJob(VELUpdateNodeKind::unit, nullptr, text);
}

} // namespace

void KAVYSJobProjectReader::read(const QString& file, QString& password, bool queryPassword, bool backUp, bool update,
                                 bool recover, ORBModel funcData, IVELJobDataProvider** provider, bool showProgress,
                                 bool /*readOnly*/)
{
    takeProgressForm();
    const bool isPriced = SUDFileUtils::isYSFile(file);
    const auto hostRead = [&] {
        VELBaseJobProjectReader::read(file, password, queryPassword, backUp && !isPriced, update, recover && !isPriced,
                                      funcData, provider, true, false);
    };
    if (!isPriced && !SUDFileUtils::isSHFile(file))
        return hostRead();

    const MainProgressScope progress(m_progressForm, ReadProgress::generateTitle, showProgress);
    if (isPriced) {
        report(ReadProgress::generating);
        refuseAuditBeyondBounds(file, password);
        hostRead();
        generateAudit(file, providerIn(&m_dataProvider));
    } else if (VELFileExtUtils::isKAV5File(file)) {
        report(ReadProgress::opening);
        hostRead();
        refuseModelWithoutSubmittedSide(m_jobModel, file, providerIn(&m_dataProvider).getJobORBFile());
        requireWholeSubmittedCopy(providerIn(&m_dataProvider));
        finishOpening(file, update);
    } else {
        m_openMessages.clear();
        report(ReadProgress::generating);
        {
            const QScopedValueRollback readingOlder(m_isReadingOlderAudit, true);
            hostRead();
        }
        requireWholeSubmittedCopy(providerIn(&m_dataProvider));
        finishOpeningOlder(file);
    }
    report(ReadProgress::done);
}

void KAVYSJobProjectReader::generateAudit(const QString& file, IVELJobDataProvider& provider)
{
    KAVUtils::refusePlantedCopy(provider, file);
    saveUnitFiles(provider);
    report(ReadProgress::copyingSides);
    deleteSessionFiles(provider);
    copyUnitToSubmittedSide(provider);
    if (!m_newFuncDataModel)
        m_newFuncDataModel = VELShareORBUtils::loadORBModel(provider.getFuncDataFile());
    m_oldModel = {};

    KAVJobModelBuilder builder(m_newJobService, m_context, productType, m_transData, file, m_progressForm,
                               m_newFuncDataModel);
    m_jobModel = builder.buildModel(m_jobModel, true, true, {});
    KAVUtils::setProjectName(m_projectName, m_jobModel);
    KAVUtils::clearDesktopInfo(getFuncDataModel(), provider.getFuncDataFile());
    saveModelToFile(m_jobModel, provider.getJobORBFile());
    storeUnitTemplateHash(provider, m_jobModel, m_context, productType);
}

void KAVYSJobProjectReader::saveUnitFiles(IVELJobDataProvider& provider) const
{
    saveModelToFile(m_jobModel, provider.getJobORBFile());
    provider.getConfigIni()->updateFile();
    if (const ORBModel funcData = getFuncDataModel())
        saveModelToFile(funcData, provider.getFuncDataFile());
}

void KAVYSJobProjectReader::finishOpening(const QString& file, bool update)
{
    report(ReadProgress::opened);
    if (!update)
        return;
    report(ReadProgress::updatingSubmitted);
    updateEditorFile();
    report(ReadProgress::updatingAudit);
    takeProcessType(file);
    updateProject();
}

void KAVYSJobProjectReader::finishOpeningOlder(const QString& file)
{
    report(ReadProgress::copyingSides);
    takeProcessType(file);
    updateProject();
}

void KAVYSJobProjectReader::updateEditorFile()
{
    const QString folder = getEditorFolder(m_dataProvider->getORBFilesPath());
    if (!directoryExists(folder))
        return;
    VELJobDataProvider copy(folder, true, singleUnitID);
    copy.setOwnWorkPath(false);
    if (!checkProjectNeedUpdate(VELInstallPathUtils::getRegionVerInfo(m_context->getRegionName()),
                                VELFileUtils::getProjVersionInfo(copy.getWorkPath())))
        return;
    try {
        const std::unique_ptr<VELUpdateServiceMgr> manager(creatUpdateServiceMgr(m_context, &m_pluginFacades, &copy));
        const std::unique_ptr<IVELUpdateService> service(manager->getUpdateService());
        service->setPopupProgressForm(m_progressForm);
        if (updateSingleUnit(*service))
            saveModelToFile(service->getNewProjModel(), copy.getJobORBFile());
    } catch (...) {
        VELDebugLogUtils::getInstance()->log(currentExceptionMessage());
        // The fixed text leads, and what the failure concerns follows the cause.
        throw MIRException::named(currentExceptionMessageLedBy(editorUpdateFailedText + QStringLiteral(": ")), -1);
    }
}

void KAVYSJobProjectReader::updateProject()
{
    KAVUpdateServiceMgr manager(m_context, &m_auditPlugins, m_dataProvider, productType, m_fileName, m_oldModel,
                                m_transData);
    if (upgrade(manager, *m_dataProvider, m_jobModel, updateSingleUnit))
        m_dataProvider->setDataChanged(true);
}

void KAVYSJobProjectReader::dealOldModel(const ORBModel& model)
{
    const ORBTable summary = m_isReadingOlderAudit ? model.findTable(dbnBusinessDB, ptnSummary) : ORBTable();
    if (!summary)
        return;
    for (const ORBRecord& row : summary) {
        if (row.expression(pfnBaseAmount).contains(retiredMacro))
            row.setAsString(pfnBaseAmount, row.asString(storedBaseAmountField));
    }
}

IVELJobDataProvider* KAVYSJobProjectReader::createJobDataProvider(const QString& workPath, bool readOnly,
                                                                  const QString& password, int nodeID)
{
    auto provider = std::make_unique<KAVYSJobDataProvider>(workPath, readOnly, nodeID);
    provider->setPassWord(password);
    return provider.release();
}

VELUpdateServiceMgr* KAVYSJobProjectReader::creatUpdateServiceMgr(IVELContextService* context,
                                                                  const PluginFacadeList* /*pluginFacades*/,
                                                                  IVELDataProvider* provider)
{
    return VELBaseJobProjectReader::creatUpdateServiceMgr(context, &m_hostPlugins, provider);
}

bool KAVYSJobProjectReader::logFileExist(const QString& filesPath, QString& logFile)
{
    return KAVUtils::logFileExist(filesPath, logFile);
}

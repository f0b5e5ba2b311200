/*
 * Turns a priced project into an audit project and rebuilds its unit files. The project model
 * comes first: a template is loaded, filled from the source and, if asked for, given its submitted
 * side. Its nodes then decide which units are queued, and afterJobModelBuilt merges a finished
 * unit into the project and the function data. execBidModelBuilder surrounds this with loading,
 * keeping a submitted-side copy and saving; that copy has to be made before the unit files are
 * overwritten in place.
 */
#include "KAVBidModelBuilder.h"

#include "BuildSteps.h"
#include "Exceptions.h"
#include "IKAVConfigs.h"
#include "IKAVProgressForm.h"
#include "KAVAuditModelBuilderEX.h"
#include "KAVBidSyncUtils.h"
#include "KAVReportUtils.h"
#include "KAVTransitionThreadManager.h"
#include "KAVUpdateDataCopyExecutor.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "Matching/KAVSettlementSync.h"
#include "SubmittedCopy.h"
#include "VELDataCopyExecutor.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"

namespace {

const QString copyBeginsText = QStringLiteral("项目开始拷贝审定");
const QString auditedSideDoneText = QStringLiteral("项目拷贝审定完成，开始项目拷贝送审");
const QString submittedSideDoneText = QStringLiteral("项目拷贝送审完成");

IVELBidDataProvider& requireProvider(IVELBidDataProvider* provider)
{
    if (!provider)
        throw VELException(QStringLiteral("Can not find the data provider of the project"));
    return *provider;
}

} // namespace

KAVBidModelBuilder::KAVBidModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context,
                                       IVELBidDataProvider* provider, ORBModel sourceModel, KAVProductType productType,
                                       KAVTransData transData, QString sourcePath, IVELProgressForm* progressForm,
                                       ORBModel funcDataModel)
    : m_productType(productType), m_sourceModel(std::move(sourceModel)), m_funcDataModel(std::move(funcDataModel)),
      m_provider(provider), m_newJobService(newJobService), m_context(context), m_progressForm(progressForm),
      m_transData(transData), m_sourcePath(std::move(sourcePath))
{}

ORBModel KAVBidModelBuilder::buildModel(bool buildSubmittedSide)
{
    // The project comes first because buildJobModels walks the nodes of the new model, which this
    // call fills.
    copyBidData(buildSubmittedSide);
    buildJobModels();
    m_newModel.fetchCommand();
    return m_newModel;
}

void KAVBidModelBuilder::copyBidData(bool buildSubmittedSide)
{
    const auto& config = KAVUtils::requireConfig(
        KAVUtils::getBidClassificationConfig(m_sourceModel, m_context, m_productType, m_provider));
    m_newModel = loadTemplateFile(config.getSpecialFile(identBidFile, true), true);

    const ProgressScope progress(m_progressForm, copyBeginsText);
    try {
        // The mode lasts for the audited copy and the submitted side together and ends with the
        // try block, also when one of them throws.
        const ModeScope building(m_newModel, ModelMode::Building, ModelMode::Normal);
        VELDataCopyExecutor::execute(m_sourceModel, m_newModel, ReportTablesNotCopied, m_progressForm);
        progress.update(auditedSideDoneText, VELDataCopyExecutor::copiedPercent);
        afterCopySDData();
        if (buildSubmittedSide)
            buildSSData(m_newModel, m_sourceModel);
    } catch (const MIRException& failure) {
        VELDebugLogUtils::getInstance()->log(failure.message());
        throw;
    }
    progress.update(submittedSideDoneText, fullPercent);
}

void KAVBidModelBuilder::afterCopySDData()
{
    if (m_funcDataModel)
        KAVUtils::clearFuncDataReportInfo(m_funcDataModel);
    setOption(m_newModel, pfnShowMacroBuildingNameInJobName, false);
    // The owner's lock is opened here with or without a submitted side; the structure lock is
    // opened in buildSSData, so only along with one.
    clearBidLock(m_newModel, pfnOwnerLocked);
}

void KAVBidModelBuilder::buildSSData(ORBModel& newModel, ORBModel& source)
{
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, m_sourcePath);
    execAuditModelBuilderEX(newModel, source, m_context);
    clearBidLock(newModel, pfnBidStruLocked);
    // Has to follow the fill above, which would give units a submitted floor area again.
    clearUnitFloorAreas(newModel);
}

void KAVBidModelBuilder::buildJobModels()
{
    const ORBTable funcDataNodes = businessTable(m_funcDataModel, ptnBidNode);
    // Done before the units are run, so that the clearing cannot touch what importUnitReports
    // brings in later.
    resetReportFolders(m_funcDataModel);

    KAVTransitionThreadManager manager(this, m_progressForm);
    for (const ORBRecord& node : businessTable(m_newModel, ptnBidNode)) {
        const ORBRecord funcDataNode = funcDataNodes.findByID(node.id());
        clearReportIDs(funcDataNode);
        if (ownsFile(node.asEnum<NodeType>(pfnNodeType)))
            addTransitionUnit(node, funcDataNode, manager);
    }
    manager.execThreads();
}

QString KAVBidModelBuilder::findUnitFile(const ORBRecord& bidNode) const
{
    const IVELJobFileInfo* entry = requireProvider(m_provider).findJobFileInfo(bidNode.id());
    // Only the file name of the entry is used: `a/b/unit1` in the entry becomes `unit1` in the
    // files folder.
    return entry ? m_provider->getORBFilesPath() + extractFileName(entry->getFilePath()) : QString();
}

void KAVBidModelBuilder::addTransitionUnit(const ORBRecord& bidNode, const ORBRecord& funcDataNode,
                                           KAVTransitionThreadManager& manager) const
{
    // A node without an entry yields an empty path, which fails the existence test just as a file
    // that is gone does.
    if (const QString file = findUnitFile(bidNode); fileExists(file)) {
        manager.addThread(file, m_newJobService, m_context, m_productType, bidNode, funcDataNode, m_transData,
                          m_sourcePath);
    }
}

void KAVBidModelBuilder::afterJobModelBuilt(ORBModel& unitModel, ORBRecord& bidNode, ORBRecord& funcDataNode,
                                            const QString& unitFile)
{
    KAVBidSyncUtils::syncDefMacroOfAnalyse(bidNode, unitModel);
    importUnitReports(unitModel, bidNode, funcDataNode);
    KAVSettlementSync::syncJSResources(bidNode, unitModel, false);
    // Saving follows the three merges, so that whatever they change in the unit reaches the file.
    // The hash is recorded next, and not at all if saving throws.
    VELORBUtils::saveModelToFile(unitModel, unitFile);
    storeNodeTemplateHash(*m_provider, bidNode.id(), unitModel, m_context, m_productType);
    // The parameter is a reference, so this empties the caller's handle; nothing after it may use
    // the unit.
    unitModel = {};
}

void KAVBidModelBuilder::importUnitReports(const ORBModel& unitModel, const ORBRecord& bidNode,
                                           const ORBRecord& funcDataNode) const
{
    // An empty row skips just the attributes; the dynamic reports are imported either way.
    if (funcDataNode) {
        funcDataNode.setAsString(pfnReportAttributes,
                                 KAVReportUtils::buildReportAttributes(m_productType, optionOf(unitModel), bidNode));
    }
    KAVReportUtils::importDynamicReport(m_context, m_funcDataModel, unitModel, bidNode, m_productType);
}

void KAVBidModelBuilder::updateMainProgressForm(const QString& text, int percent) const
{
    // The cast gives null for a null form as well as for one without a main level.
    if (auto* form = dynamic_cast<IKAVProgressForm*>(m_progressForm))
        form->UpdateMainProgressForm(text, percent);
}

void saveNewAuditProject(const ORBModel& bidModel, const ORBModel& funcDataModel, IVELBidDataProvider& provider,
                         IVELContextService* context, KAVProductType productType, const QString& projectName)
{
    // The name is set before saving so that the saved file carries it.
    KAVUtils::setProjectName(projectName, bidModel);
    KAVUtils::clearDesktopInfo(funcDataModel, provider.getFuncDataFile());
    VELORBUtils::saveModelToFile(bidModel, provider.getBidFile());
    storeBidTemplateHash(provider, bidModel, context, productType);
}

void execBidModelBuilder(ORBModel& bidModel, ORBModel& funcDataModel, IVELBidDataProvider** provider,
                         IKAVNewJobService* newJobService, IVELContextService* context, KAVProductType productType,
                         const QString& projectName, KAVTransData transData, const QString& sourcePath,
                         IVELProgressForm* progressForm)
{
    IVELBidDataProvider& files = requireProvider(provider ? *provider : nullptr);
    // A model passed in is written out first, so that the submitted-side copy is made from its
    // current state and not from an older file.
    if (bidModel)
        VELORBUtils::saveModelToFile(bidModel, files.getBidFile());
    else
        bidModel = VELShareORBUtils::loadORBModel(files.getBidFile(), true, false, false);
    refusePreviewStandard(bidModel);
    // Must stay between the refusal, so that a refused project leaves no copy behind, and the
    // builder, which rewrites the unit files in place.
    copyProjectToSubmittedSide(files, productType);
    if (!funcDataModel)
        funcDataModel = VELShareORBUtils::loadORBModel(files.getFuncDataFile(), true, false, false);

    // Assigned once the build has succeeded; if it throws, the caller's handle still refers to the
    // priced project.
    bidModel = KAVBidModelBuilder(newJobService, context, &files, bidModel, productType, transData, sourcePath,
                                  progressForm, funcDataModel)
                   .buildModel(true);
    saveNewAuditProject(bidModel, funcDataModel, files, context, productType, projectName);
}

#include "KAVBidCompareModelBuilder.h"

#include "Build/BuildSteps.h"
#include "Build/SubmittedCopy.h"
#include "Exceptions.h"
#include "KAVBidSyncUtils.h"
#include "KAVCompareThread.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "Matching/KAVResourceSummary.h"
#include "ORBView.h"
#include "VELJobDataProvider.h"
#include "VELORBUtils.h"

namespace {

const QString cannotConvertText = QStringLiteral("当前工程不能转成审核！");
constexpr int cannotConvertCode = -1;
/// A link that leads to no submitted node, as an empty one.
constexpr int noSubmittedNode = -1;

bool hasSubmittedSide(const ORBRecord& node)
{
    return !node.isNull(pfn_SS_BidNodeID) && node.asInteger(pfn_SS_BidNodeID) != noSubmittedNode;
}

/// A node that only one side has, and whose file that side lacks, has nothing to be built from: it would stand in the
/// audit without its unit, so the contrast is refused. A unit that needs no file is left to its side's own rule.
void requireFileToBuildFrom(const IVELBidDataProvider& side, const ORBRecord& node, int sideID, const QString& file)
{
    if (side.getMissingJobs().contains(sideID))
        throw VELException(
            QStringLiteral("node %1 \"%2\" lacks its file %3")
                .arg(sideID)
                .arg(node.asString(pfnNodeName).isEmpty() ? node.asString(pfn_SS_NodeName) : node.asString(pfnNodeName),
                     file),
            cannotConvertCode);
}

void nameAfterSubmitted(const ORBRecord& node)
{
    node.setAsString(pfnNodeName, node.asString(pfn_SS_NodeName) + ContrastNames::submittedMark);
}

/// The report tree is the project tree: a node's row there has the node's name, kind and parent.
void followProjectTree(const ORBRecord& reportNode, const ORBRecord& node)
{
    reportNode.copyValue(pfnNodeName, node, pfnNodeName);
    reportNode.copyValue(pfnNodeType, node, pfnNodeType);
    const ORBRecord parent = node.masterRecord(pfnPID);
    if (parent && reportNode.table().findByID(parent.id()))
        reportNode.setAsInteger(pfnPID, parent.id());
    else
        reportNode.setIsNull(pfnPID);
}

} // namespace

void KAVBidCompareModelBuilder::buildJobModels()
{
    const LoadStateScope loading(m_newModel);
    if (!m_funcDataModel)
        m_funcDataModel = VELShareORBUtils::loadORBModel(m_provider->getFuncDataFile(), false, false, false);
    KAVUtils::clearFuncDataReportInfo(m_funcDataModel);
    resetReportFolders(m_funcDataModel);

    KAVCompareThreadManager manager(this, m_progressForm);
    const ORBRecordList nodes = ORBDataSource(m_newModel.find(dbnBusinessDB), {ptnBidNode}).records();
    const ORBTable reportNodes = businessTable(m_funcDataModel, ptnBidNode);
    for (const ORBRecord& node : nodes) {
        const auto type = node.asEnum<NodeType>(pfnNodeType);
        if (type == NodeType::SingleItem)
            nameSingleItem(node);
        else if (ownsFile(type))
            addCompareUnit(node, reportNodes, m_transData, manager);
    }
    manager.execThreads();
    // The match form may have moved nodes that kept their rows, and units are merged in any order.
    for (const ORBRecord& node : nodes) {
        if (const ORBRecord reportNode = reportNodes.findByID(node.id()))
            followProjectTree(reportNode, node);
    }
    VELORBUtils::saveModelToFile(m_funcDataModel, m_provider->getFuncDataFile());
}

void KAVBidCompareModelBuilder::nameSingleItem(const ORBRecord& node) const
{
    if (node.isNull(pfnNodeName) && !node.isNull(pfn_SS_NodeName)) {
        nameAfterSubmitted(node);
        // Its summary row was made while it had no name.
        if (const ORBTable summary = findBusinessTable(m_newModel, ptnSummary);
            summary && summary.locate(pfnBidNodeID, node.id()))
            VELShareBidSyncUtils::syncSummaryTable(node);
        funcDataNode(node);
    } else if (node.asString(pfnNodeName).startsWith(ContrastNames::placeholder)) {
        funcDataNode(node);
    }
}

void KAVBidCompareModelBuilder::addCompareUnit(const ORBRecord& node, const ORBTable& funcDataNodes,
                                               KAVTransData transData, KAVCompareThreadManager& manager) const
{
    const auto queue = [&](const QString& submittedFile, const QString& auditedFile) {
        manager.addCompareThread(submittedFile, auditedFile, m_newJobService, m_context, m_productType, node,
                                 funcDataNodes.findByID(node.id()), transData);
    };
    const auto type = node.asEnum<NodeType>(pfnNodeType);
    const QString folder = m_provider->getORBFilesPath();
    if (!hasSubmittedSide(node)) {
        if (const QString file = findUnitFile(node); fileExists(file))
            queue({}, file);
        else
            requireFileToBuildFrom(*m_provider, node, node.id(), folder + getUnitFileName(type, node.id()));
        return;
    }

    // The result always goes to the node's own file, and never into the submitted-side copy.
    const QString submittedFile = getSubmittedUnitFile(folder, type, node.asInteger(pfn_SS_BidNodeID));
    const QString auditedFile = folder + getUnitFileName(type, node.id());
    if (!businessTable(m_sourceModel, ptnBidNode).findByID(node.id())) {
        if (!fileExists(submittedFile))
            requireFileToBuildFrom(*m_submitted.provider, node, node.asInteger(pfn_SS_BidNodeID), submittedFile);
        nameAfterSubmitted(node);
        // What a deleted node has left under this name would be taken for the audited side.
        deleteFile(auditedFile);
    } else if (!fileExists(auditedFile) && !fileExists(submittedFile)) {
        throw VELException(cannotConvertText, cannotConvertCode);
    }
    if (!m_provider->findJobFileInfo(node.id()) || !fileExists(auditedFile)) {
        m_provider->createNodeFile(type, node.id());
        node.setAsBoolean(pfnIsExistsVELFile, true);
    }
    if (fileExists(submittedFile) || fileExists(auditedFile))
        queue(submittedFile, auditedFile);
}

ORBRecord KAVBidCompareModelBuilder::funcDataNode(const ORBRecord& node) const
{
    const ORBTable rows = businessTable(m_funcDataModel, ptnBidNode);
    ORBRecord row = rows.findByID(node.id());
    if (row)
        return row;
    row = rows.newRecord();
    row.setID(node.id());
    rows.append(row);
    followProjectTree(row, node);
    return row;
}

void KAVBidCompareModelBuilder::afterJobModelBuilt(ORBModel& unitModel, ORBRecord& bidNode, ORBRecord& funcDataNode,
                                                   const QString& unitFile)
{
    if (!unitModel)
        return;
    if (!funcDataNode)
        funcDataNode = this->funcDataNode(bidNode);
    if (!fileExists(unitFile)) {
        takeSubmittedTemplateData(bidNode);
        giveProjectTaxValues(unitModel, {pfnTaxMethod, pfnAdjustFileNo});
    }
    if (!hasSubmittedSide(bidNode))
        giveProjectTaxValues(unitModel, {pfn_SS_TaxMethod, pfn_SS_AdjustFileNo});

    const LoadStateScope loading(unitModel);
    QString regionFields;
    QString mergeFields;
    KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(bidNode, unitModel, regionFields, mergeFields, nullptr,
                                                        VELJobToBidType::Rebuilt, m_productType);
    // The audited project's resource summary went with its tree. Each unit brings its share back as it is merged, in
    // the order of the nodes, on the lists of every later edit.
    if (m_productType == KAVProductType::Budget)
        KAVResourceSummary::syncUnit(bidNode, unitModel);
    unitModel.fetchCommand();
    VELORBUtils::saveModelToFile(unitModel, unitFile);
    // After the save: where no key is recorded for the hash, the provider tells it from the file.
    storeNodeTemplateHash(*m_provider, bidNode.id(), unitModel, m_context, m_productType);
    clearReportIDs(funcDataNode);
    importUnitReports(unitModel, bidNode, funcDataNode);
}

void KAVBidCompareModelBuilder::takeSubmittedTemplateData(const ORBRecord& node) const
{
    const IVELBidDataProvider& project = *m_submitted.provider;
    const int submittedID = node.asInteger(pfn_SS_BidNodeID);
    VELJobDataProvider unit(project.getWorkPath(), false, submittedID);
    unit.setJobORBName(getUnitFileName(node.asEnum<NodeType>(pfnNodeType), submittedID), true);
    unit.setConfigIni(project.getBidConfigIni());
    unit.setInfoPricesProvider(project.getInfoPricesProvider());
    unit.setRegion(m_context->getRegionName());

    m_provider->setNodeClassificationID(node.id(), unit.getClassificationID());
    m_provider->setNodeTemplateHash(node.id(), unit.getTemplateHash());
    m_provider->setNodeTemplateHashIdent(node.id(), unit.getTemplateHashIdent());
}

void KAVBidCompareModelBuilder::giveProjectTaxValues(const ORBModel& unit, const QStringList& options) const
{
    for (const QString& option : options)
        setOption(unit, option, m_projectTaxValues.value(option));
}

/*
 * Builds one node's unit on a worker thread, by one of three routes chosen from the files that
 * exist. With both files, the audited one is built first and the submitted values are merged into
 * it. With a single file, that file alone is built and then adjusted for the side it lacks. All
 * routes share one last step that loads a file and runs a job builder on it, and the result ends
 * up in the unit model of the base class.
 */
#include "KAVCompareThread.h"

#include "Build/BuildSteps.h"
#include "Build/KAVJobModelBuilder.h"
#include "KAVAuditingDBUtils.h"
#include "KAVContrastAuditModelBuilder.h"
#include "KAVResourceUtils.h"
#include "KAVUtils.h"
#include "MIRFiles.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "SubmittedOnlyUnit.h"
#include "VELORBUtils.h"

#include <QFileInfo>

KAVCompareThread::KAVCompareThread(QString submittedPath, Task task, const Links& links)
    : KAVTransitionThread(std::move(task), links), m_submittedPath(std::move(submittedPath))
{}

// The larger file counts in full and half of the submitted one is added for the merge. With a
// submitted file of 8 and a base size of 10 the result is 10 + 4 = 14. A missing submitted file
// has size 0, which leaves the base size as it is.
qint64 KAVCompareThread::getFileSize() const
{
    const qint64 submitted = QFileInfo(m_submittedPath).size();
    return std::max(submitted, KAVTransitionThread::getFileSize()) + submitted / 2;
}

void KAVCompareThread::buildJobModel()
{
    // A node with neither file would take this first branch as well, so the caller has to sort
    // such nodes out beforehand.
    if (!fileExists(m_submittedPath))
        m_unitModel = buildAuditedUnitModel();
    else if (fileExists(m_task.filePath))
        m_unitModel = buildContrastUnitModel();
    else
        m_unitModel = buildSubmittedUnitModel();
}

ORBModel KAVCompareThread::buildContrastUnitModel() const
{
    KAVDBJobModelBuilder builder(m_task.newJobService, m_task.context, m_task.productType, m_task.transData,
                                 m_links.progressRelay, {});
    ORBModel unit = build(builder, m_task.filePath, true);
    unit.fetchCommand();
    // Left empty on purpose: the contrast step then loads the submitted unit from the path itself.
    ORBModel submitted;
    execContrastAuditModelBuilder(unit, submitted, m_task.context, m_task.newJobService, m_task.productType,
                                  m_submittedPath);
    return unit;
}

ORBModel KAVCompareThread::buildSubmittedUnitModel() const
{
    ORBModel unit = buildOneSide(m_submittedPath, true);
    clearAuditedValues(unit);
    const ORBTable info = findBusinessTable(unit, ptnProjectInfo);
    // The file carries the submitted project's name for the unit, so the node's name replaces it.
    // A unit without the table or the row is left alone.
    if (const ORBRecord name = info ? info.findByID(projectNameInfoID) : ORBRecord())
        name.setAsString(pfnContent, m_task.node.asString(pfnNodeName));
    return unit;
}

ORBModel KAVCompareThread::buildAuditedUnitModel() const
{
    ORBModel unit = buildOneSide(m_task.filePath, false);
    KAVUtils::setProjTransData(m_task.transData, m_task.productType, unit, {});
    // There is no second model on this route, so the unit serves as both source and target.
    KAVMeasureLockUtils::copyMeasureValuesToSD(unit, unit);
    KAVMeasureLockUtils::lockBQRatesFromSourceModel(unit, unit, false);

    const LoadStateScope loading(unit);
    const ORBDatabase business = unit.find(dbnBusinessDB);
    KAVResourceUtils::findEmptyRecord(business);
    KAVUtils::addSHInfo(business, m_task.context->getProductName());
    KAVAuditingDBUtils::batchInsAuditingDetailRec(unit);
    return unit;
}

ORBModel KAVCompareThread::buildOneSide(const QString& file, bool buildSubmittedSide) const
{
    KAVJobModelBuilder builder(m_task.newJobService, m_task.context, m_task.productType, m_task.transData, {},
                               m_links.progressRelay, {});
    return build(builder, file, buildSubmittedSide);
}

ORBModel KAVCompareThread::build(KAVJobModelBuilder& builder, const QString& file, bool buildSubmittedSide) const
{
    ORBModel source = loadPricedUnit(file);
    builder.setBidNode(m_task.node);
    return builder.buildModel(source, buildSubmittedSide, false, {});
}

void KAVCompareThreadManager::addCompareThread(const QString& submittedPath, const QString& auditedPath,
                                               IKAVNewJobService* newJobService, IVELContextService* context,
                                               KAVProductType productType, const ORBRecord& node,
                                               const ORBRecord& funcDataNode, KAVTransData transData)
{
    KAVTransitionThread::Task task{auditedPath, newJobService, context, productType, node, funcDataNode, transData, {}};
    // The manager takes ownership of the thread here.
    adoptThread(std::make_unique<KAVCompareThread>(submittedPath, std::move(task), threadLinks()));
}

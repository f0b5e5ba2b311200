/*
 * Copies one model's tables into another by giving `VELDataCopyExecutor::copyTables` two
 * callbacks: one reports progress through the virtual `onCopyProgress`, the other,
 * `copyUnitTable`, picks how a table's rows are carried over.
 */
#include "KAVUpdateDataCopyExecutor.h"

#include "CostRatioCopy.h"
#include "MIRStrings.h"
#include "VELDataCopyExecutor.h"
#include "Vocabulary.h"

#include <QCoreApplication>

const QStringList ReportTablesNotCopied{ptnReport, ptnReportFolder, ptnBuildingReport, ptnBuildingReportFolder,
                                        ptnCustomReport};

namespace {

void copyUnitTable(const ORBTable& source, const ORBTable& target)
{
    const bool isMeasureTwins =
        target.isSelfName(ptnCSXMMeasureItem) && sameText(target.database().name(), pdnAuditingDB);
    // Stays null for every other table and for a source without the field; both take the plain
    // copy.
    const ORBFieldSchema* ratio = isMeasureTwins ? source.tableSchema().findFieldSchema(pfnCostRatio) : nullptr;
    // The source's column type decides, not the target's. Mind the arguments: this helper takes
    // the target first, `copyTable` the source.
    if (ratio && ratio->isText())
        appendRowsWithNumericCostRatio(target, source);
    else
        VELDataCopyExecutor::copyTable(source, target);
}

} // namespace

KAVUpdateDataCopyExecutor::KAVUpdateDataCopyExecutor(IVELProgressForm* progressForm, QStringList notCopied)
    : m_progressForm(progressForm), m_notCopied(std::move(notCopied))
{}

void KAVUpdateDataCopyExecutor::copyModelData(const ORBModel& source, ORBModel& target)
{
    const auto report = [this](const QString& text, int percent) {
        // Slots may run here in mid-copy, so they must leave both models alone.
        QCoreApplication::processEvents();
        onCopyProgress(text, percent);
    };
    VELDataCopyExecutor::copyTables(source, target, m_notCopied, report, copyUnitTable);
}

void KAVUpdateDataCopyExecutor::onCopyProgress(const QString& text, int percent)
{
    VELDataCopyExecutor::reportCopyProgress(m_progressForm, text, percent);
}

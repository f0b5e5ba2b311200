/*
 * Strips report and desktop data out of a function-data model, passing over a table or field that
 * the model lacks.
 */
#include "KAVUtils.h"
#include "VELORBUtils.h"

namespace {

void clearTable(const ORBModel& model, const QString& name)
{
    if (const ORBTable table = findBusinessTable(model, name))
        table.clear();
}

} // namespace

void KAVUtils::clearFuncDataReportInfo(const ORBModel& funcData)
{
    for (const QString& table : {ptnReport, ptnReportFolder, ptnBuildingReport, ptnBuildingReportFolder})
        clearTable(funcData, table);

    const ORBTable nodes = findBusinessTable(funcData, ptnBidNode);
    for (const QString& field : {pfnReportIDs, pfnReportFolderIDs, pfnReportMacroIDs}) {
        // Tested per field, since a node table may have only some of the three.
        if (!nodes || !nodes.hasField(field))
            continue;
        for (const ORBRecord& node : nodes)
            node.setIsNull(field);
    }
}

void KAVUtils::clearDesktopInfo(const ORBModel& funcData, const QString& file)
{
    if (!funcData)
        return;
    clearTable(funcData, ptnDesktopInfo);
    // Written even when the model had no desktop table to clear.
    VELORBUtils::saveModelToFile(funcData, file);
}

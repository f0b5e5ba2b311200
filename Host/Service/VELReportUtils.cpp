/*
 * Adds reports to a report model and works out which reports a node shares with no other. Lists of
 * ids are text, so distinctIDs brings them to one form before they are compared. addReport finds
 * or makes the folder first, because the report row needs its id, and then appends the new
 * report's id to the node's list.
 */
#include "VELReportUtils.h"

#include "MIRFiles.h"
#include "MIRStrings.h"
#include "UnitComposer.h"

QStringList distinctIDs(const QString& list)
{
    QStringList ids;
    for (const QString& entry : list.split(u',')) {
        bool isInteger = false;
        const int id = entry.toInt(&isInteger);
        // "7,x,07" gives just "7": x is no integer, and 07 becomes the same text as 7. An empty
        // list has one empty entry, which is dropped too.
        if (isInteger)
            ids.append(intToStr(id));
    }
    ids.removeDuplicates();
    return ids;
}

void VELDynamicReportUtils::addReport(const ORBRecord& row, TEF::IPlugins*, TEF::IPlugins*, TEF::IPlugins*,
                                      const ORBModel& reportModel, const ORBRecord& bidNode, bool isCustom,
                                      int reportType, const QString& templateFile)
{
    const ORBTable reports = findBusinessTable(reportModel, ptnReport);
    if (!reports)
        return;
    // Read before assureReportFolder, which may append a row, so a failed read leaves no new
    // folder behind.
    const QString content = QString::fromUtf8(readFile(templateFile));
    const ORBRecord folder = assureReportFolder(reportModel, reportType);
    if (!folder)
        return;

    const ORBRecord report = appendRow(reports, {{pfnReportFolderID, folder.id()},
                                                 {pfnDescription, row.asString(pfnDescription)},
                                                 {pfnIsCustomReport, isCustom},
                                                 {pfnContent, content}});
    if (const ORBRecord node = findReportNode(reportModel, bidNode); node && node.hasField(pfnReportIDs)) {
        const QString listed = node.asString(pfnReportIDs);
        // The comma is added only behind existing entries: "" becomes "8", and "3,5" becomes
        // "3,5,8".
        node.setAsString(pfnReportIDs, (listed.isEmpty() ? listed : listed + u',') + intToStr(report.id()));
    }
}

ORBRecord VELDynamicReportUtils::assureReportFolder(const ORBModel& reportModel, int reportType)
{
    const ORBTable folders = findBusinessTable(reportModel, ptnReportFolder);
    if (!folders || !folders.hasField(pfnReportTypeID))
        return {};
    const ORBRecord folder = folders.locate(pfnReportTypeID, reportType);
    return folder ? folder : appendRow(folders, {{pfnReportTypeID, reportType}});
}

ORBRecord VELDynamicReportUtils::findReportNode(const ORBModel& reportModel, const ORBRecord& bidNode)
{
    const ORBTable nodes = findBusinessTable(reportModel, ptnBidNode);
    // Matches by id alone, so a node's row in the report model must have the same id as in the
    // project.
    return nodes && bidNode ? nodes.findByID(bidNode.id()) : ORBRecord();
}

QString VELDelSingleJobFuncDataUtils::getInvalidIDsStr(const ORBRecord& bidNode, const QString& field,
                                                       const QString& ids)
{
    QStringList unshared = distinctIDs(ids);
    for (const ORBRecord& node : bidNode.table()) {
        // The node's own list would otherwise strike out its own ids.
        if (node == bidNode)
            continue;
        // With ids "3,5,8" and another node listing "05", the result is "3,8". One removeOne is
        // enough, since `unshared` holds each id once.
        for (const QString& id : distinctIDs(node.asString(field)))
            unshared.removeOne(id);
    }
    return unshared.join(u',');
}

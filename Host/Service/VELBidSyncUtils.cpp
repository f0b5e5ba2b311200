/*
 * Carries a unit's options, database ids, cost list, project information and trade summary ids
 * into its node and its project. syncJobToBid runs the steps inside one update scope and commits
 * after the last, so an exception that leaves any step skips the commit. Single values go to
 * fields of the node, while table rows are matched first: cost categories by id, project
 * information by description, the summary row by node.
 */
#include "VELBidSyncUtils.h"

#include "Exceptions.h"
#include "MIRStrings.h"
#include "UnitComposer.h"
#include "VELJobInfoUtils.h"

namespace {

// An option that the unit lacks leaves the node's value as it was. Field and option are named
// apart because they can differ, as pfnMeasureItemIsEnable and pfnMeasureItemEnable do.
void copyOption(const ORBRecord& node, const QString& field, const ORBModel& unit, const QString& option)
{
    if (const ORBField value = findOption(unit, option))
        setIfPresent(node, field, value.asVariant());
}

double readOrZero(const ORBRecord& row, const QString& field)
{
    // Only a MIRException becomes 0, so one unreadable index does not cost the list its other
    // entries. Any other exception goes on to the caller.
    try {
        return row.asFloat(field);
    } catch (const MIRException&) {
        return 0;
    }
}

} // namespace

void VELBidSyncUtils::syncJobToBid(const ORBRecord& node, const ORBModel& unit, const QString& regionFields,
                                   const QString& mergeFields)
{
    UpdateScope update(node.model());
    syncJobInfo(node, unit);
    copyOption(node, pfnEstiType, unit, pfnEstiType);
    syncResources(node, unit, regionFields, mergeFields);
    syncTradeSummaryID(node, unit);
    update.commit();
}

void VELBidSyncUtils::syncJobInfo(const ORBRecord& node, const ORBModel& unit)
{
    copyOption(node, pfnMeasureItemIsEnable, unit, pfnMeasureItemEnable);
    setIfPresent(node, pfnNormDBID, VELJobInfoUtils::getNormDBID(unit));
    setIfPresent(node, pfnBQDBID, VELJobInfoUtils::getBQDBID(unit));
    setIfPresent(node, pfnIndustry, VELJobInfoUtils::getIndustryName(unit));

    syncCostIndex(unit[0].findTable(ptnCostIndex), node);
    syncGrossRateTypeDictToBid(unit, node.model());
    syncProjectInfoToBid(unit, node.model());
    syncJobSummary(unit, node);
    setBQTrade(node, unit);
    setNormTrade(node, unit);
    setTradeType(node, unit);
}

QString VELBidSyncUtils::buildCostList(const ORBTable& costIndexes, const QString& valueField)
{
    // The order of the entries follows from this sort. Rows with ids 1 and 2, in that order, the
    // first worth 3 and the second unreadable, give "1=3;2=0".
    costIndexes.sort(pfnCostIndexID);
    QStringList entries;
    for (const ORBRecord& index : costIndexes)
        entries.append(intToStr(index.id()) + u'=' + floatToStr(readOrZero(index, valueField)));
    return entries.join(SSemicolonDelimiter);
}

void VELBidSyncUtils::syncCostIndex(const ORBTable& costIndexes, const ORBRecord& node)
{
    if (costIndexes && node)
        node.setAsString(pfnCostList, buildCostList(costIndexes, pfnValue));
}

void VELBidSyncUtils::syncGrossRateTypeDictToBid(const ORBModel& unit, const ORBModel& project)
{
    const ORBTable source = findBusinessTable(unit, ptnGrossRateTypeDict);
    const ORBTable target = findBusinessTable(project, ptnGrossRateTypeDict);
    if (!source || !target)
        return;
    for (const ORBRecord& category : source) {
        // A category whose id the project already has is left alone, even where the unit's row
        // differs.
        if (!target.findByID(category.id()))
            target.appendFrom(ORBRecordList{category});
    }
}

void VELBidSyncUtils::syncProjectInfoToBid(const ORBModel& unit, const ORBModel& project)
{
    const ORBTable source = findBusinessTable(unit, ptnProjectInfo);
    const ORBTable target = findBusinessTable(project, ptnProjectInfo);
    if (!source || !target)
        return;
    for (const ORBRecord& item : source) {
        const QVariant description = item.value(pfnDescription);
        // The lookup runs against the growing target, so a description that occurs twice in the
        // unit is added once, with the content of its first row. An item already there keeps its
        // own content.
        if (item.id() != projectNameInfoID && !target.locate(pfnDescription, description))
            appendRow(target, {{pfnDescription, description}, {pfnContent, item.value(pfnContent)}});
    }
}

void VELBidSyncUtils::syncJobSummary(const ORBModel& /*unit*/, const ORBRecord& node)
{
    ORBRecord belowRoot;
    // Climbs until a row has no master and keeps the last one that had. With node 5 under 2 and 2
    // under root 1, it ends with 2. For the root itself belowRoot stays empty, and no summary row
    // is touched.
    for (ORBRecord row = node; row.masterRecord(pfnPID); row = row.masterRecord(pfnPID))
        belowRoot = row;
    if (belowRoot)
        VELShareBidSyncUtils::syncSummaryTable(belowRoot);
}

void VELBidSyncUtils::setBQTrade(const ORBRecord& node, const ORBModel& unit)
{
    copyOption(node, pfnBQTradeID, unit, pfnBQTradeID);
}

void VELBidSyncUtils::setNormTrade(const ORBRecord& node, const ORBModel& unit)
{
    copyOption(node, pfnNormTradeID, unit, pfnNormTradeID);
}

void VELBidSyncUtils::setTradeType(const ORBRecord& node, const ORBModel& unit)
{
    copyOption(node, pfnTradeTypeID, unit, pfnTradeTypeID);
}

void VELBidSyncUtils::syncTradeSummaryID(const ORBRecord& node, const ORBModel& unit)
{
    const ORBTable trades = findBusinessTable(unit, ptnTradeSummary);
    if (!trades)
        return;
    // A table without rows passes on an empty text, whereas a missing table leaves the field
    // untouched.
    QStringList ids;
    for (const ORBRecord& trade : trades)
        ids.append(intToStr(trade.id()));
    setIfPresent(node, pfnTradeSummaryIDs, ids.join(u','));
}

void VELShareBidSyncUtils::syncSummaryTable(const ORBRecord& node)
{
    const ORBTable summary = findBusinessTable(node.model(), ptnSummary);
    if (!summary || !summary.hasField(pfnBidNodeID))
        return;
    ORBRecord row = summary.locate(pfnBidNodeID, node.id());
    // The new row gets the type Node, so it also passes the check below and receives its name
    // there.
    if (!row) {
        row = appendRow(summary, {{pfnBidNodeID, node.id()},
                                  {pfnSummaryItemType, static_cast<int>(SummaryItemType::Node)},
                                  {pfnBaseAmount, nodeAmountLink()}});
    }
    // A row of another type keeps its description, even though it is linked to the node.
    if (row.asEnum<SummaryItemType>(pfnSummaryItemType) == SummaryItemType::Node)
        row.copyValue(pfnDescription, node, pfnNodeName);
}

QString VELShareBidSyncUtils::nodeAmountLink()
{
    return pfnBidNodeID + u'.' + pfnAmount;
}

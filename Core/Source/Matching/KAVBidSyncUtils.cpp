#include "KAVBidSyncUtils.h"

#include "Exceptions.h"
#include "KAVSettlementSync.h"
#include "MIRStrings.h"
#include "UnitComposer.h"

#include <algorithm>

namespace {

const QString unreadableCostIndexText =
    QStringLiteral("The cost index \"%1\" (%2) of the unit \"%3\" cannot be read: %4");

/// The counters of added, deleted and changed rows: in the order of their symbols.
using CounterNames = std::array<const char*, 3>;
constexpr CounterNames billCounters{"BQItemCount_Add", "BQItemCount_Del", "BQItemCount_Edit"};
constexpr CounterNames normCounters{"NormItemCount_Add", "NormItemCount_Del", "NormItemCount_Edit"};

/// Counts the rows by their symbol; where the table has the flag `onlyIf`, those that have it set.
void countSymbols(MIRHash<QString, int>& counters, const CounterNames& names, const ORBTable& table,
                  const QString& onlyIf = {})
{
    if (!table || !table.hasField(pfnSymbol))
        return;
    const int flag = table.tableSchema().indexOf(onlyIf);
    for (const ORBRecord& row : table) {
        if (flag >= 0 && !row.asBoolean(flag))
            continue;
        const auto symbol = row.asEnum<Symbol>(pfnSymbol);
        if (symbol >= Symbol::Added && symbol <= Symbol::Changed)
            ++counters[names.at(static_cast<int>(symbol) - static_cast<int>(Symbol::Added))];
    }
}

/// Amounts in words and ratios cannot be added up over the units of a project.
bool getsDetailRow(const ORBRecord& unitIndex)
{
    constexpr std::array excludedTypes{1002, 1004, 1006, 1017, 1019, 1023, 1024, 1025, 1026, 1027};
    return !unitIndex.hasField(pfnIndexType) ||
           std::ranges::find(excludedTypes, unitIndex.asInteger(pfnIndexType)) == excludedTypes.end();
}

/// The figure of an index. One over figures that the unit lacks, such as the submitted cost of an added unit, is 0;
/// a text that is no number, such as an amount in words, has none.
std::optional<double> indexValue(const ORBRecord& unitIndex)
{
    const QString text = unitIndex.evalExpr(unitIndex.expression(pfnIndex)).asString();
    return text.isEmpty() ? 0.0 : parseNumber(text);
}

/// The figure that a node takes from its unit's index: none for an index that the unit does not select.
std::optional<double> nodeFigure(const ORBRecord& unitIndex)
{
    return unitIndex.asBoolean(pfnSelected) ? indexValue(unitIndex) : std::nullopt;
}

/// A node's detail row holds the figure that the index gives now, and none when it gives none, so that no figure of an
/// earlier state of the unit outlives it.
void writeIndexDetail(const ORBTable& details, int indexID, int nodeID, const ORBRecord& unitIndex)
{
    const ORBRecordList known = details.createRecordList(
        QStringLiteral("(AuditingIndexInfoID = %1) And (BidNodeID = %2)").arg(indexID).arg(nodeID));
    const bool isKnown = known.count() == 1;
    const std::optional<double> figure = nodeFigure(unitIndex);
    if (isKnown && figure)
        known[0].setAsFloat(pfnIndex, *figure);
    else if (isKnown)
        known[0].setIsNull(pfnIndex);
    else if (figure && getsDetailRow(unitIndex))
        appendRow(details, {{pfnAuditingIndexInfoID, indexID}, {pfnBidNodeID, nodeID}, {pfnIndex, *figure}});
}

/// A cost index that cannot be read leaves the unit's cost unknown, and its node must not take 0 for it.
void requireReadable(const ORBTable& costIndexes, const ORBRecord& node, const QString& valueField)
{
    for (const ORBRecord& index : costIndexes) {
        try {
            index.asFloat(valueField);
        } catch (const MIRException& failure) {
            throw VELException(unreadableCostIndexText.arg(index.asString(pfnDescription), intToStr(index.id()),
                                                           node.asString(pfnNodeName), failure.message()));
        }
    }
}

bool hasSubmittedCosts(const ORBTable& costIndexes)
{
    return std::any_of(costIndexes.begin(), costIndexes.end(),
                       [](const ORBRecord& index) { return !index.isNull(pfn_SS_Value); });
}

} // namespace

void KAVBidSyncUtils::syncKAVModelToBid(const ORBRecord& node, const ORBModel& unit, const QString&, const QString&,
                                        IVELBidService*, const ORBModel&, VELJobToBidType)
{
    syncCostIndex(unit[0].findTable(ptnCostIndex), node, true);
    synSSNodeName(node);
    syncDefMacroOfAnalyse(node, unit);
    sysBQItemsCountsInfo(node, unit);
}

void KAVBidSyncUtils::syncKAVModelToBidWithoutBidService(const ORBRecord& node, const ORBModel& unit,
                                                         QString& regionFields, QString& mergeFields, IVELBidService*,
                                                         VELJobToBidType, KAVProductType productType)
{
    if (productType == KAVProductType::Budget)
        addSSFieldForResSum(node.model(), regionFields, mergeFields, productType);
    else if (productType == KAVProductType::Settlement)
        KAVSettlementSync::syncJSJobToBid(node, unit);
    syncCostIndex(unit[0].findTable(ptnCostIndex), node, false);
    syncDefMacroOfAnalyse(node, unit);
    sysBQItemsCountsInfo(node, unit);
}

void KAVBidSyncUtils::syncCostIndex(const ORBTable& costIndexes, const ORBRecord& node, bool submitted)
{
    if (!costIndexes || !node)
        return;
    requireReadable(costIndexes, node, submitted ? pfn_SS_Value : pfnValue);
    if (!submitted)
        return VELBidSyncUtils::syncCostIndex(costIndexes, node);
    if (isContrastAudit(node.model()) && !hasSubmittedCosts(costIndexes))
        return;
    const QString costList = VELBidSyncUtils::buildCostList(costIndexes, pfn_SS_Value);
    if (node.hasField(pfn_SS__FloorArea) && !node.isNull(pfn_SS__FloorArea))
        node.setIsNull(pfn_SS__FloorArea);
    node.setAsString(pfn_SS_CostList, costList);
}

void KAVBidSyncUtils::synSSNodeName(const ORBRecord& node)
{
    if (node && !node.isNull(pfn_SS_CostList) && node.hasField(pfn_SS_NodeName) && node.isNull(pfn_SS_NodeName) &&
        !isContrastAudit(node.model()))
        node.copyValue(pfn_SS_NodeName, node, pfnNodeName);
}

void KAVBidSyncUtils::syncDefMacroOfAnalyse(const ORBRecord& node, const ORBModel& unit)
{
    const ORBTable projectIndexes = findBusinessTable(node.model(), ptnAuditingIndexInfo);
    const ORBTable details = findBusinessTable(node.model(), ptnIndexInfoDetail);
    const ORBTable unitIndexes = findBusinessTable(unit, ptnAuditingIndexInfo);
    if (!projectIndexes || !details || !unitIndexes || !unitIndexes.hasField(pfnSelected))
        return;

    clearAuditingIndexInfoData(projectIndexes, details);
    for (const ORBRecord& unitIndex : unitIndexes) {
        const bool isSelected = unitIndex.asBoolean(pfnSelected);
        ORBRecord projectIndex = projectIndexes.locate(pfnName, unitIndex.value(pfnName));
        if (!projectIndex && !isSelected)
            continue;
        if (!projectIndex)
            projectIndex = addBidAuditingIndexInfoData(projectIndexes, unitIndex);
        writeIndexDetail(details, projectIndex.id(), node.asInteger(pfnBidNodeID), unitIndex);
    }
}

ORBRecord KAVBidSyncUtils::addBidAuditingIndexInfoData(const ORBTable& projectIndexes, const ORBRecord& unitIndex)
{
    return appendRow(projectIndexes, {{pfnName, unitIndex.value(pfnName)}});
}

void KAVBidSyncUtils::clearAuditingIndexInfoData(const ORBTable& projectIndexes, const ORBTable& details)
{
    if (details.recordCount() == 0 && projectIndexes.recordCount() > 0)
        projectIndexes.clear();
}

void KAVBidSyncUtils::sysBQItemsCountsInfo(const ORBRecord& node, const ORBModel& unit)
{
    if (!node || !unit)
        return;
    Counters counters;
    createItemsCountInfo(unit, counters);
    for (const CounterNames& names : {billCounters, normCounters}) {
        for (const char* name : names) {
            if (const ORBField counter = node.findField(name))
                counter.setAsInteger(counters.value(name));
        }
    }
}

void KAVBidSyncUtils::createItemsCountInfo(const ORBModel& unit, Counters& counters)
{
    fillBQItemsCountInfo(counters, unit, ptnFBFXBQItem);
    fillBQItemsCountInfo(counters, unit, ptnCSXMMeasureItem);
    fillNormItemsCountInfo(counters, unit, ptnFBFXNormItem);
    fillNormItemsCountInfo(counters, unit, ptnCSXMNormItem);
}

void KAVBidSyncUtils::fillBQItemsCountInfo(Counters& counters, const ORBModel& unit, const QString& tableName)
{
    countSymbols(counters, billCounters, findBusinessTable(unit, tableName),
                 sameText(tableName, ptnCSXMMeasureItem) ? pfnIsQuantifiableBill : QString());
}

void KAVBidSyncUtils::fillNormItemsCountInfo(Counters& counters, const ORBModel& unit, const QString& tableName)
{
    countSymbols(counters, normCounters, findBusinessTable(unit, tableName));
}

void KAVBidSyncUtils::syncUpdateJSBidRescource(ORBModel&, ORBModel&, ORBRecord&) {}

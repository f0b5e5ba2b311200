#pragma once

#include "KAVExport.h"
#include "KAVTypes.h"
#include "MIRContainers.h"
#include "VELBidSyncUtils.h"

class IVELBidService;

/// Adds the audit figures of a unit to its project node: cost indices, audit indices and the counts of added,
/// deleted and changed items. Nothing here locks or opens an update bracket: callers take turns at a project.
class KAV_EXPORT KAVBidSyncUtils
{
public:
    /// Follows the host's own synchronisation, and writes the submitted cost list. Reads only `node` and `unit`.
    static void syncKAVModelToBid(const ORBRecord& node, const ORBModel& unit, const QString& regionFields,
                                  const QString& mergeFields, IVELBidService* service, const ORBModel& project,
                                  VELJobToBidType type);
    /// For a build or an upgrade; writes the audited cost list. A budget audit extends the two lists, and a
    /// settlement audit first runs the settlement synchronisation. `service` and `type` are not read.
    static void syncKAVModelToBidWithoutBidService(const ORBRecord& node, const ORBModel& unit, QString& regionFields,
                                                   QString& mergeFields, IVELBidService* service, VELJobToBidType type,
                                                   KAVProductType productType);

    /// Writes the node's submitted or audited cost list, and leaves the table sorted by `CostIndexID`. In a contrast, a
    /// unit without submitted costs writes no submitted list. A cost index whose value cannot be read throws
    /// VELException, naming the index and the unit, before anything is written.
    static void syncCostIndex(const ORBTable& costIndexes, const ORBRecord& node, bool submitted);
    /// A node with a submitted cost list and no submitted name takes its own name as that, except in a contrast.
    static void synSSNodeName(const ORBRecord& node);
    /// Carries the values of the unit's selected audit indices into the project's index tables. An index whose text
    /// is no number, such as an amount in words, leaves the node's detail row as it is, and adds none.
    static void syncDefMacroOfAnalyse(const ORBRecord& node, const ORBModel& unit);
    static void sysBQItemsCountsInfo(const ORBRecord& node, const ORBModel& unit);
    /// Does nothing.
    static void syncUpdateJSBidRescource(ORBModel& project, ORBModel& unit, ORBRecord& node);

    // The field lists of the host's resource synchronisation: names separated by ";", extended in place. A name that
    // is already there is added again.

    static void addSSFieldForResSum(const ORBModel& project, QString& regionFields, QString& mergeFields,
                                    KAVProductType productType);
    static void addSSSysncMergeResFields(QString& mergeFields, const QStringList& names);
    /// The submitted fields of the resource details, and the change remark.
    static void addSSSysncRegionFields(const ORBModel& project, QString& regionFields);
    /// The audited fields that the project's region needs.
    static void addSDSysncRegionFields(const ORBModel& project, QString& regionFields);

private:
    using Counters = MIRHash<QString, int>;

    static ORBRecord addBidAuditingIndexInfoData(const ORBTable& projectIndexes, const ORBRecord& unitIndex);
    static void clearAuditingIndexInfoData(const ORBTable& projectIndexes, const ORBTable& details);
    static void createItemsCountInfo(const ORBModel& unit, Counters& counters);
    static void fillBQItemsCountInfo(Counters& counters, const ORBModel& unit, const QString& tableName);
    static void fillNormItemsCountInfo(Counters& counters, const ORBModel& unit, const QString& tableName);
};

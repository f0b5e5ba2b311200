#pragma once

#include "Vocabulary.h"

/// The occasion of a job-to-bid synchronisation. This host does the same work on every occasion.
enum class VELJobToBidType { Edited = 0, Rebuilt = 3 };

/// Carries the figures of a unit (a job) into its node and its project (the bid), priced or audited. The unit is
/// only read. A step whose table or field is absent does nothing. The caller must be the only user of both models.
namespace VELBidSyncUtils {

/// The whole synchronisation: `syncJobInfo`, the estimate type, `syncResources` and `syncTradeSummaryID`. If it
/// fails, the project is as it was.
void syncJobToBid(const ORBRecord& node, const ORBModel& unit, const QString& regionFields = {},
                  const QString& mergeFields = {});

/// The unit's options, then `syncCostIndex` and each step below it down to `setTradeType`.
void syncJobInfo(const ORBRecord& node, const ORBModel& unit);

/// "id=value" of every cost index, joined by ";". It sorts the table by `CostIndexID`. A value that cannot be read
/// counts as 0.
QString buildCostList(const ORBTable& costIndexes, const QString& valueField);
/// Writes the node's `CostList`, from which its amount follows.
void syncCostIndex(const ORBTable& costIndexes, const ORBRecord& node);
/// Adds the cost categories that the project lacks.
void syncGrossRateTypeDictToBid(const ORBModel& unit, const ORBModel& project);
/// Adds the items of project information that the project lacks, by description. The unit's name stays its own.
void syncProjectInfoToBid(const ORBModel& unit, const ORBModel& project);
/// Makes sure that the project's summary counts the node, through the row of its ancestor just below the root.
void syncJobSummary(const ORBModel& unit, const ORBRecord& node);
void setBQTrade(const ORBRecord& node, const ORBModel& unit);
void setNormTrade(const ORBRecord& node, const ORBModel& unit);
void setTradeType(const ORBRecord& node, const ORBModel& unit);
/// Writes the ids of the unit's trade summaries, joined by ",".
void syncTradeSummaryID(const ORBRecord& node, const ORBModel& unit);

// The project's resource summary (VELBidSyncResources.cpp)

/// Gives each resource that the unit uses, or that was submitted with a quantity, its share in the project's
/// resources. A project resource has a submitted face and an audited one, and a unit resource a key of each side:
/// its identity and its values of `mergeFields`, read from the `_SS_` fields on the submitted side and from the
/// plain ones on the audited side. Its submitted values lie under the project resource whose submitted face has its
/// submitted key, and its audited quantity and amount under the one whose audited face has its audited key, in one
/// detail row of the node where both are the same project resource and in two otherwise. A project resource made
/// for one side shows nothing of the other. Beside the prices, the details carry `regionFields` and `mergeFields`.
/// Both are names separated by ";"; empty, repeated and unknown names are passed over.
///
/// Submitted values are never replaced by null, and no audited change moves them. A row that holds any stays, with
/// an audited quantity of 0, when the unit no longer has its resource or its audited share lies elsewhere.
void syncResources(const ORBRecord& node, const ORBModel& unit, const QString& regionFields,
                   const QString& mergeFields);

/// The node's rows in the detail table of a project resource.
ORBRecordList resourceDetailsOf(const ORBRecord& projectResource, int nodeID);
/// Whether any `_SS_` field of the row holds a value.
bool holdsSubmittedValues(const ORBRecord& row);

} // namespace VELBidSyncUtils

namespace VELShareBidSyncUtils {

/// Gives the node a row in the project's summary, named after it and worth its amount, or renames the row it has.
void syncSummaryTable(const ORBRecord& node);
/// The base of a node's summary row: the live amount of the node that the row links to.
QString nodeAmountLink();

} // namespace VELShareBidSyncUtils

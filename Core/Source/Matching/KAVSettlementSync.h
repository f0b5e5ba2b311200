#pragma once

#include "Vocabulary.h"

/// The synchronisation of a settlement unit into its project node. The resource steps do nothing for a node without
/// a contract type.
namespace KAVSettlementSync {

void syncJSJobToBid(const ORBRecord& node, const ORBModel& unit);
void syncJSJobInfoToBid(const ORBRecord& node, const ORBModel& unit);

/// Renews the node's share in the project's resources, after `clearJSProvisionalRes`.
void syncJSNodeResources(const ORBRecord& node, const ORBModel& unit);
/// Removes the node's resource details and, outside the contract, the provisional marks of the unit's resources.
void clearJSProvisionalRes(const ORBModel& project, const ORBModel& unit, int nodeID, bool insideContract);
/// Deletes the node's detail rows, and the project resources left without any. Rows with submitted values stay.
void removeBidNodeResDetails(const ORBModel& project, int nodeID);
bool needClearProvisional(const ORBRecord& resource);
bool isSSQuantityZero(const ORBRecord& resource);

/// Gives the project's resources the root of their contract code and, inside the contract, the node's details the
/// contract values of the unit's twins.
void syncJSResources(const ORBRecord& node, const ORBModel& unit, bool skipSettlementFields);
/// Cuts the contract code to its root. The submitted code is left as it was submitted.
void resetResRootCodes(const ORBRecord& resource);
/// These two do nothing when either row is empty.
void copyResHTFields(const ORBRecord& target, const ORBRecord& twin);
void copyResJSSSFields(const ORBRecord& detail, const ORBRecord& twin);

} // namespace KAVSettlementSync

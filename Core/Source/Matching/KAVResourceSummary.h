#pragma once

#include "Vocabulary.h"

/// The budget audit's project resource summary, kept by the host's synchronisation on the audit's field lists. The
/// bid service and the contrast use the same lists, so that a unit's resources lie where any later command puts them.
namespace KAVResourceSummary {

/// Extends the host's two field lists as the bid service does before the host's synchronisation: the submitted and
/// regional fields, the submitted limit price among the merge fields and the `IsHTW` mark among the others.
void addAuditFields(const ORBModel& project, QString& regionFields, QString& mergeFields);
/// Renews the node's share in the project's resources from the unit, on those lists.
void syncUnit(const ORBRecord& node, const ORBModel& unit);

} // namespace KAVResourceSummary

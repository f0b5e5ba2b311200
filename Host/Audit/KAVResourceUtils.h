#pragma once

#include "Vocabulary.h"

/// The resources of an audit unit.
namespace KAVResourceUtils {

/// The empty resource row, on which the detail lines of the submitted side alone stand: the one with `IsEmptyRes`.
/// It is made when missing. Empty for a database whose resources cannot have one, such as a project's.
ORBRecord findEmptyRecord(const ORBDatabase& database);
/// The same, but throws where there can be no such row.
ORBRecord assureFindEmptyRecord(const ORBDatabase& database);

/// The copy rule for a detail line or an ingredient of a mix: each `_SS_` field that stands for a field which the
/// resource has and the line has not.
ORBCopyPlan submittedResourceValues(const ORBTableSchema& line, const ORBTableSchema& resource);

/// Gives a detail line the submitted values that are its resource's: the market or budget rate, and the code,
/// description and whatever else the line has no field of its own for. Without a resource, nothing changes.
void copyLMMSSRateFromSS(const ORBRecord& line, const ORBRecord& submittedResource, bool byMarketRate);

} // namespace KAVResourceUtils

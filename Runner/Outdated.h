#pragma once

/// Audits as an earlier version of the program would have written them, for the demonstration, the tests and the
/// benchmarks of the upgrade.

#include "HostSession.h"
#include "OlderTemplates.h"
#include "Sample.h"

/// Every trait of a project, and of a unit that has an audit database.
constexpr OlderTraits usualOlderTraits = Older::NoNodeAmount | Older::NoContractRates | Older::FewerSubmittedFields |
                                         Older::TextCostRatio | Older::FloatCodes | Older::TenIndexes;
/// Those of a unit with the older extension, ".kav4".
constexpr OlderTraits oldestUnitTraits =
    usualOlderTraits | Older::NoAuditDatabase | Older::NoProcessType | Older::RetiredMacro;

/// Changes the model of a project, a node or a single unit. `nodeID` is `rootNodeID` and `singleUnitID` for the two.
using ModelChange = std::function<void(const ORBModel& model, int nodeID)>;

/// Writes `audit` to `target` under an earlier version, with each model changed and recorded as being on another
/// template. Throws MIRException.
void writeOutdated(const QString& audit, const QString& target, const ModelChange& change,
                   const QString& password = {});

/// Generates the audit of a sample and writes it on the older templates that the extension of `file` calls for.
void writeOutdatedSample(const HostSetup& setup, const QString& file, const SampleOptions& options);

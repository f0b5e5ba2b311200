#pragma once

#include "ORB.h"

#include <QFlags>

/// The ways in which earlier audit templates differed from the current ones. Each is got by leaving something out.
enum class Older {
    NoAuditDatabase = 0x001,
    NoProcessType = 0x002,        ///< nor the `_SD_` copies that came with it
    NoNodeAmount = 0x004,         ///< a project's nodes have no `_SS_Amount`
    NoContractRates = 0x008,      ///< in the twins of a building's fees
    FewerSubmittedFields = 0x010, ///< in bills, measures, other items, resources, fees, options and twins
    TextCostRatio = 0x020,        ///< in the twins of measure items
    FloatCodes = 0x040,           ///< `BalanceStyle`, `JC_CostSet` and their copies
    TenIndexes = 0x080,
    RetiredMacro = 0x100, ///< a summary base names "RCJTCJE", and keeps its value beside it
};
Q_DECLARE_FLAGS(OlderTraits, Older)
Q_DECLARE_OPERATORS_FOR_FLAGS(OlderTraits)

/// Turns a current audit template, or a project or unit that is on one, into an older one. Values that it has no field
/// for then are lost. A trait that does not concern the model is passed over.
void makeOlder(const ORBModel& audit, OlderTraits traits);

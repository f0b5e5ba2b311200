#pragma once

#include "TestSupport.h"
#include "Vocabulary.h"

/// Whether `audit`, a unit or a project, keeps all of `priced` as its submitted side: every row is there, every `_SS_`
/// value equals the priced one, and every row of a table with twins has one twin that holds the same. A failure lists
/// the first differences.
testing::AssertionResult keepsSubmittedSide(const ORBModel& audit, const ORBModel& priced);

/// The cost of a unit, from the field `Value` or `_SS_Value` of its cost indices.
double totalCost(const ORBModel& unit, const QString& field = pfnValue);

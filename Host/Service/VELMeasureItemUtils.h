#pragma once

#include "Vocabulary.h"

/// What kind of measure item a row is. Every test is false for an empty handle and for a row of another table.
namespace VELMeasureItemUtils {

bool isMeasureItem(const ORBRecord& row);
bool hasEstiStyle(const ORBRecord& row, EstiStyle style);
/// Priced by norms alone.
bool isMesNormMeasureItem(const ORBRecord& row);
/// Priced like a bill: a quantity at a composite rate.
bool isQuantifiableBill(const ORBRecord& row);

} // namespace VELMeasureItemUtils

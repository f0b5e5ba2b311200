#pragma once

#include "Vocabulary.h"

/// Temporary models, in which rows are prepared before they go into a unit.
namespace VELTempModel {

/// A model with empty business tables shaped like those of `unit`; a table that the unit lacks is left out. They have
/// no formulas, and no place for what belongs to one row alone: its submitted values, GUID, basis and contract figures.
ORBModel create(const ORBModel& unit, const QStringList& tables);
/// Such a model for the items, norms, detail lines and resources of a unit.
ORBModel createForWork(const ORBModel& unit);

/// Copies a row of the unit, with its id but not its change remark, unless the model already has it.
void addRow(const ORBModel& temp, const ORBRecord& row);
/// The same for a norm with its detail lines and their resources.
void addNorm(const ORBModel& temp, const ORBRecord& norm);

} // namespace VELTempModel

/// The detail lines of a norm, in table order.
ORBRecordList linesOf(const ORBRecord& norm);

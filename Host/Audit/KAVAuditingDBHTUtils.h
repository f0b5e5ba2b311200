#pragma once

#include "Vocabulary.h"

/// The contract figures that twins keep under `HT_`. They start as the submitted figures and then stay as they are.
namespace KAVAuditingDBHTUtils {

/// The option `JS_HTType`. A model without it is inside the contract (0).
ContractType getjobJSHTType(const ORBModel& model);

bool isHTField(const ORBField& field);

/// Whether the row's twin keeps contract figures: the model is inside the contract, and the row does not exist for
/// the submitted side alone.
bool isDealAuditingDBHTField(const ORBModel& model, const ORBRecord& row);

/// Gives each empty contract field of the twin the twin's submitted value; with `replace`, the filled ones too. A row
/// that exists for the submitted side alone gets none.
void dealAuditingDBHTData(const ORBRecord& row, const ORBRecord& twin, bool replace);

/// Empties the contract figures of all twins of the model. Their submitted values stay.
void clearAuditingHTData(const ORBModel& model);

} // namespace KAVAuditingDBHTUtils

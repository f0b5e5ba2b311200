#pragma once

#include "KAVTypes.h"
#include "Vocabulary.h"

/// The audit product's shared utilities, defined in several files named by topic. They keep no state and work on
/// the thread that owns the models they are given.
namespace KAVUtils {

// Rows (KAVUtilsRows.cpp)

/// Gives the row a new GUID, when its table has the field.
void setRecordGUID(const ORBRecord& row);
/// Marks a row as existing only for the submitted side, when its table has the field.
void setIsRealDel(const ORBRecord& row, bool isRealDel);

// Tax methods (KAVUtilsTax.cpp)

/// The tax method of the submitted side and of the audited side; 0 when the model names none.
TaxMethod getSSTaxMethod(const ORBModel& model);
TaxMethod getSDTaxMethod(const ORBModel& model);
/// Whether the submitted side is taxed by the general value-added method.
bool isSSAVTTaxMethod(const ORBModel& model);

} // namespace KAVUtils

#pragma once

#include "ORB.h"

class QThreadPool;

/// The host's helpers over the data model.
namespace VELShareORBUtils {

/// Loads a model file; a file that is missing, damaged or of a newer format throws ORBException naming file and
/// cause. This host loads every model whole and in one way, so the three flags change nothing.
ORBModel loadORBModel(const QString& file, bool = false, bool = false, bool = false);

/// Copies one cell as ORBRecord::copyValue does.
void copyFieldValue(const ORBField& target, const ORBField& source, bool = false);
/// The same by field names. With `skipAbsent`, a field that either row lacks is no failure.
void copyFieldValue(const ORBRecord& target, const ORBRecord& source, const QString& targetField,
                    const QString& sourceField, bool skipAbsent);
/// As copyFieldValue, but it leaves keys and links alone and does nothing for an empty source.
void assignFieldOnlyValue(const ORBField& target, const ORBField& source, bool = true, bool = true, bool = true);

/// A field of a property table; empty when the database, the table or the field is absent.
ORBField findPropTableField(const ORBModel& model, const QString& database, const QString& table, const QString& field);

} // namespace VELShareORBUtils

namespace VELORBUtils {

/// Replaces the file atomically: a save that fails throws ORBException and leaves the old file whole. This host
/// always saves at once, on the calling thread.
void saveModelToFile(const ORBModel& model, const QString& file, bool = false, QThreadPool* = nullptr);

/// The table of that plain name in the namespace and database of `row`; empty when absent.
ORBTable getTableInSameNameSpace(const ORBRecord& row, const QString& name);

} // namespace VELORBUtils

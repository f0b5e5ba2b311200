#pragma once

#include "IVELService.h"

/// What a user can do to the rows of a service's model. Each is one command; one that is refused or fails throws
/// MIRException and changes nothing.
namespace VELEditCommands {

/// The tables whose rows a user may delete, by full name. All others are the fixed structure of a unit or project.
const QStringList& deletableTables();
/// Deletes the rows from the first to the last, each with all that it owns.
void deleteRows(IVELService& service, const ORBRecordList& rows);

/// Sets one field; an expression field takes the value as its text. Refused are the audit database, keys, calculated,
/// nested and read-only fields, a null in a required field, a fraction in a field of whole numbers, true or false in a
/// field that is no flag, a number other than 0 or 1 in a flag, a remark of the audit's marks alone, a link to no row
/// or to a deleted one (marked `IsRealDel`), a value with which the row can no longer be evaluated, any field but the
/// remark of a deleted row, and what checkSettable refuses.
void setValue(IVELService& service, const ORBRecord& row, const QString& field, const QVariant& value);

/// Throws VELException unless the field would store the value as given and keep it.
void checkValue(const ORBRecord& row, const ORBFieldSchema& field, const QVariant& value);

/// Throws VELException, naming the table and the field, where a user may not set the field of this row whatever its
/// schema allows: an option that chooses the model's template, and a project row that the project derives.
void checkSettable(const ORBRecord& row, const QString& field);

/// Replaces a norm, or the norms of a bill or measure item, by those of `source`. A norm keeps its quantity. Neither
/// row may be a deleted one.
void replaceRow(IVELJobService& service, const ORBRecord& row, const ORBRecord& source);

/// These throw ORBException when an expression or formula of the row, or a cost index of the unit, has no value.
void checkValues(const ORBRecord& row);
void checkCostIndexes(const ORBModel& unit);
/// "row 4 of FBFX:BQItem", for a message.
QString describe(const ORBRecord& row);

} // namespace VELEditCommands

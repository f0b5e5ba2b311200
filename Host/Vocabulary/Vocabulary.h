#pragma once

/// The names and numbers that the host and the library share, and the ways to the tables they name.

#include "ORB.h"
#include "StoredNumbers.h"

#include <QStringList>

#include <array>

#define NAME(constant) extern const QString constant;
#define SPELLED(constant, text) extern const QString constant;
#include "Fields.inc"
#include "Tables.inc"
#include "Texts.inc"
#undef NAME
#undef SPELLED

/// A table of the business or of the audit database; empty when either is absent.
ORBTable findBusinessTable(const ORBModel& model, const QString& fullName);
ORBTable findAuditingTable(const ORBModel& model, const QString& fullName);
/// Throws when absent.
ORBTable businessTable(const ORBModel& model, const QString& fullName);
/// Empty when the model is empty, or lacks the table or the row.
ORBRecord findBusinessRow(const ORBModel& model, const QString& fullName, int id);

/// The model's options; empty when it has none.
ORBPropTable optionOf(const ORBModel& model);
/// Empty when the model lacks the options or this one.
ORBField findOption(const ORBModel& model, const QString& field);
/// Null when the model lacks the options or this one.
QVariant optionValue(const ORBModel& model, const QString& field);
/// An option that is absent or null reads as 0.
template <class Enum>
Enum optionEnum(const ORBModel& model, const QString& field)
{
    return static_cast<Enum>(optionValue(model, field).toInt());
}
/// Does nothing when the model lacks the options or this one.
void setOption(const ORBModel& model, const QString& field, const QVariant& value);
/// Whether resources count at their market rate, as they do in a model without the option, or at their budget rate.
bool isByMarketRate(const ORBModel& model);
/// Whether the audit has its submitted side from another project, not from what it was itself.
bool isContrastAudit(const ORBModel& model);

/// For the fields that only some templates have. Without the row or the field, these read false, 0 or the empty text
/// and write nothing.
bool flagIfPresent(const ORBRecord& row, const QString& field);
int integerIfPresent(const ORBRecord& row, const QString& field);
QString textIfPresent(const ORBRecord& row, const QString& field);
void setIfPresent(const ORBRecord& row, const QString& field, const QVariant& value);

/// Whether the row exists only for the submitted side.
bool isSubmittedOnly(const ORBRecord& row);
/// Gives the row a new GUID, when its table has the field.
void renewGUID(const ORBRecord& row);

/// The rows of `table` whose `field` holds `id`, in table order, through the index.
ORBRecordList rowsLinkedTo(const ORBTable& table, const QString& field, int id);
/// The rows of the same table whose parent is `row`; none when the table is no tree.
ORBRecordList childrenOf(const ORBRecord& row);

/// A project's nodes of one kind, in table order, and the first of them or an empty handle.
ORBRecordList nodesOfType(const ORBModel& bid, NodeType type);
ORBRecord firstNodeOfType(const ORBModel& bid, NodeType type);

/// The eight utility-fee tables of the HeBei region.
const QStringList& heBeiSpecialTables();

/// A nested table whose twins lie, for all owners together, in one flat table of the audit database.
struct NestedTwinTable
{
    QString table;       ///< the nested table's full name
    QString twinTable;   ///< in the audit database
    QString ownerTable;  ///< in the business database
    QString nestedField; ///< of the owner table
    QString linkField;   ///< the nested table's key; in a twin, its row's id
    QString ownerField;  ///< the owner table's key; in a twin, the owner's id
};
const std::array<NestedTwinTable, 6>& nestedTwinTables();
/// By the full name of the nested table, or of its twin table, ignoring case; null for any other table.
const NestedTwinTable* findNestedTwinOf(const QString& table);
const NestedTwinTable* findNestedTwinNamed(const QString& twinTable);

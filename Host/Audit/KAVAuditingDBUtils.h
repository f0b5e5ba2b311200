#pragma once

#include "Vocabulary.h"

/// Where the twin of a business row lies in the audit database: in the table of the same full name or, for the rows
/// of `nestedTwinTables`, in a flat table that also names the owner. Everything that finds or links a twin goes
/// through this class.
class TwinSlot
{
public:
    explicit TwinSlot(ORBRecord row);

    /// Empty when the row's table has no twins.
    const ORBTable& table() const { return m_table; }
    /// Null unless the twin lies in a flat table for all owners.
    const NestedTwinTable* nested() const { return m_nested; }

    /// The twin, through the index on its link; empty when there is none.
    ORBRecord find() const;
    /// Makes `twin`, a row of `table()`, the row's twin, and appends it when it is new.
    void attach(const ORBRecord& twin) const;

private:
    int ownerID() const;

    ORBRecord m_row;
    ORBTable m_table;
    const NestedTwinTable* m_nested = nullptr;
};

/// The audit database of a model.
namespace KAVAuditingDBUtils {

/// The row's twin. With `create`, a missing one is appended, holding nothing but its links. Empty when the row's
/// table has no twins.
ORBRecord getAudiRecByBusRec(const ORBRecord& row, bool create);
/// The full name that the table of the row's twin has, if the audit database holds such a table.
QString getTableNameByBusiRec(const ORBRecord& row);

/// These complete the twins from the `_SS_` fields of the business rows: a row that has submitted data and no twin gets
/// one, and a twin's empty values and contract figures are filled. What a twin holds already is never replaced. The
/// flags tell a project from a unit, which this host treats alike.
///
/// For one table of twins; it is left alone when there is no table of `rows`.
void dealGeneralAuditingDBData(const ORBTable& rows, const ORBTable& twins, bool, bool);
/// For one of the flat twin tables of `nestedTwinTables`.
void dealAuditingDBDetailData(const ORBDatabase& business, const ORBTable& twins, bool);
/// For every table of the model's audit database.
void dealAuditingDBData(const ORBModel& model, bool isProject);

/// Gives each row of the model that can have a twin, and has none, one that holds nothing but its links.
void batchInsAuditingDetailRec(const ORBModel& model);

} // namespace KAVAuditingDBUtils

/*
 * Fills the gaps in the audit database: an empty field of a twin takes the value from its business
 * row, and one that has a value keeps it. `completeTwins` does this for one pair of tables. The
 * public operations differ in where the pairs come from: given by the caller, looked up for one
 * table of twins, or found for each table of the audit database.
 */
#include "KAVAuditingDBHTUtils.h"
#include "KAVAuditingDBUtils.h"

namespace {

/// Each value of a twin, with the row's `_SS_` field that holds the same.
ORBCopyPlan submittedValues(const ORBTableSchema& twin, const ORBTableSchema& row)
{
    ORBCopyPlan plan;
    for (int field = 0; field < twin.fieldCount(); ++field) {
        if (const int copy = row.indexOf(c_sSSPrefix + twin[field].name); copy >= 0 && twin[field].isData())
            plan.push_back({field, copy});
    }
    return plan;
}

void completeTwins(const ORBTable& rows, const ORBTable& twins)
{
    const ORBTableSchema& schema = rows.tableSchema();
    const int submittedID = schema.indexOf(c_sSSPrefix + schema.primaryKey());
    // The plan holds field positions, which are the same for all rows of the table, so it is
    // worked out once before the loop.
    const ORBCopyPlan plan = submittedValues(twins.tableSchema(), schema);
    for (const ORBRecord& row : rows) {
        // A row counts as submitted when it holds a submitted id; without that field, or with a
        // null in it, it does not.
        const bool wasSubmitted = submittedID >= 0 && !row.isNull(submittedID);
        const ORBRecord twin = KAVAuditingDBUtils::getAudiRecByBusRec(row, wasSubmitted);
        if (!twin)
            continue;
        for (const ORBCopyStep& step : plan) {
            if (twin.isNull(step.target))
                twin.copyValue(step.target, row, step.source);
        }
        // Must follow the plan: the contract fields are copied from the twin's own plain fields,
        // which the plan may only just have filled.
        if (KAVAuditingDBHTUtils::isDealAuditingDBHTField(twin.model(), row))
            KAVAuditingDBHTUtils::dealAuditingDBHTData(row, twin, false);
    }
}

/// The tables whose rows have their twins in `twins`: the one of its name, or a nested one for each owner.
std::vector<ORBTable> rowTablesOf(const ORBDatabase& business, const ORBTable& twins)
{
    const NestedTwinTable* nested = findNestedTwinNamed(twins.fullName());
    const ORBTable table = business.findTable(nested ? nested->ownerTable : twins.fullName());
    if (!table)
        return {};
    if (!nested)
        return {table};
    std::vector<ORBTable> tables;
    if (table.hasField(nested->nestedField)) {
        // Three owners give three tables of rows, all paired with the same `twins`. An owner table
        // that lacks the nested field gives none.
        for (const ORBRecord& owner : table)
            tables.push_back(owner.asTable(nested->nestedField));
    }
    return tables;
}

template <class Action>
void forEachTableWithTwins(const ORBModel& model, Action action)
{
    const ORBDatabase audit = model.find(dbnAuditingDB);
    if (!audit)
        return;
    for (const ORBTable& twins : audit.tables()) {
        for (const ORBTable& rows : rowTablesOf(model.find(dbnBusinessDB), twins))
            action(rows, twins);
    }
}

} // namespace

void KAVAuditingDBUtils::dealGeneralAuditingDBData(const ORBTable& rows, const ORBTable& twins, bool, bool)
{
    if (rows)
        completeTwins(rows, twins);
}

void KAVAuditingDBUtils::dealAuditingDBDetailData(const ORBDatabase& business, const ORBTable& twins, bool)
{
    for (const ORBTable& rows : rowTablesOf(business, twins))
        completeTwins(rows, twins);
}

void KAVAuditingDBUtils::dealAuditingDBData(const ORBModel& model, bool /*isProject*/)
{
    forEachTableWithTwins(model, completeTwins);
}

void KAVAuditingDBUtils::batchInsAuditingDetailRec(const ORBModel& model)
{
    forEachTableWithTwins(model, [](const ORBTable& rows, const ORBTable& /*twins*/) {
        // Passes true for each row, whether or not it has a submitted id, unlike `completeTwins`.
        for (const ORBRecord& row : rows)
            getAudiRecByBusRec(row, true);
    });
}

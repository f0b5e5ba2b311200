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
    const ORBCopyPlan plan = submittedValues(twins.tableSchema(), schema);
    for (const ORBRecord& row : rows) {
        const bool wasSubmitted = submittedID >= 0 && !row.isNull(submittedID);
        const ORBRecord twin = KAVAuditingDBUtils::getAudiRecByBusRec(row, wasSubmitted);
        if (!twin)
            continue;
        for (const ORBCopyStep& step : plan) {
            if (twin.isNull(step.target))
                twin.copyValue(step.target, row, step.source);
        }
        if (KAVAuditingDBHTUtils::isDealAuditingDBHTField(twin.model(), row))
            KAVAuditingDBHTUtils::dealAuditingDBHTData(row, twin, false);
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
    const NestedTwinTable* nested = findNestedTwinNamed(twins.fullName());
    const ORBTable owners = nested ? business.findTable(nested->ownerTable) : ORBTable();
    if (!owners || !owners.hasField(nested->nestedField))
        return;
    for (const ORBRecord& owner : owners)
        completeTwins(owner.asTable(nested->nestedField), twins);
}

void KAVAuditingDBUtils::dealAuditingDBData(const ORBModel& model, bool isProject)
{
    const ORBDatabase business = model.find(dbnBusinessDB);
    const ORBDatabase audit = model.find(dbnAuditingDB);
    if (!audit)
        return;
    for (const ORBTable& twins : audit.tables()) {
        if (findNestedTwinNamed(twins.fullName()))
            dealAuditingDBDetailData(business, twins, isProject);
        else
            dealGeneralAuditingDBData(business.findTable(twins.fullName()), twins, isProject, true);
    }
}

/*
 * Merges the submitted side of an older audit into a rebuilt model. buildSSFromOldModel first
 * notes whether the old model has a process type, since carryTable relies on that flag to choose
 * its fields. Business tables that belong wholly to the submitted side are replaced, the others
 * are merged row by row and down through their nested tables, and the audit database's twins are
 * appended last. Codes once kept as floats are corrected after each copy, because the copy itself
 * rounds them.
 */
#include "KAVNewAuditModelBuilder.h"

#include "BuildSteps.h"
#include "CostRatioCopy.h"
#include "KAVUtils.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "VELDataCopyExecutor.h"

#include <QSet>

namespace {

// A field qualifies by the submitted prefix or by its exact name in the list, so pfn_SS_Amount is
// carried and pfnAmount is not.
bool isCarried(const QString& name)
{
    static const QStringList underOwnName{pfnAuditingDeltaRemark,
                                          pfnBQResAuditingDeltaRemark,
                                          pfnMeasureResAuditingDeltaRemark,
                                          pfnIsRealDel,
                                          pfnSHUpdateStep,
                                          pfnIsHTW,
                                          pfn_IsRefered};
    return name.startsWith(c_sSSPrefix) || underOwnName.contains(name);
}

template <bool WithAuditedCopies>
ORBCopyPlan carriedFields(const ORBTableSchema& target, const ORBTableSchema& source)
{
    // The predicate names what to leave out. Nested tables are left out because carryTable walks
    // them itself, pairing their rows by id. The flag is a template parameter so that each variant
    // is a plain function that copyFrom can be given.
    return sameNamedFieldsBut(target, source, [](const ORBFieldSchema& field) {
        return field.kind == FieldKind::NestedTable ||
               !(isCarried(field.name) || (WithAuditedCopies && field.name.startsWith(c_sSDPrefix)));
    });
}

void truncateCodes(const ORBTable& old, const ORBTable& table, const QStringList& codes)
{
    for (const QString& code : codes) {
        const ORBFieldSchema* field = old.tableSchema().findFieldSchema(code);
        // Only a code that the old model stored as a float needs this; an integer was copied
        // exactly.
        if (!field || field->dataType != DataType::Float || !table.hasField(code))
            continue;
        for (const ORBRecord& original : old) {
            // An old code of 2.7 would have been rounded to 3 by the copy; here it becomes 2.
            if (const ORBRecord row = table.findByID(original.id()))
                KAVUtils::copyOlderValue(row.findField(code), original.findField(code));
        }
    }
}

/// Names the business row that a twin belongs to.
QString rowOfTwin(const ORBRecord& twin, const QStringList& links)
{
    QStringList ids;
    for (const QString& link : links)
        ids.append(twin.asString(link));
    // The comma keeps links apart: 1 and 27 give "1,27", 12 and 7 give "12,7", where plain joining
    // would make both "127".
    return ids.join(u',');
}

/// The copy of the audited side may have brought twins along. Those that the old table is about to bring go, so that
/// no row ends with two, and the others give up an id that an old twin has.
void makeRoomForTwins(const ORBTable& old, const ORBTable& twins)
{
    if (twins.recordCount() == 0)
        return;
    QStringList links;
    for (const ORBFieldSchema& field : twins.tableSchema()) {
        if (!field.masterDatabaseName.isEmpty() && old.hasField(field.name))
            links.append(field.name);
    }
    QSet<QString> served;
    for (const ORBRecord& twin : old)
        served.insert(rowOfTwin(twin, links));
    // The loop deletes and adds rows, so it runs over a list taken beforehand and not over the
    // table itself.
    for (const ORBRecord& twin : twins.createRecordList()) {
        if (served.contains(rowOfTwin(twin, links))) {
            twin.Delete();
            continue;
        }
        // A new id may be taken in the old table too, so the test repeats. If 5 clashes and the
        // next ids are 6 and 7, with 6 also in use there, the twin ends with 7.
        while (old.findByID(twin.id()))
            twin.setID(twins.newRecord().id());
    }
}

void carryTwins(const ORBTable& old, const ORBTable& twins)
{
    // Must come before either way of appending, which would otherwise meet rows with the same link
    // or id.
    makeRoomForTwins(old, twins);
    if (twins.isSelfName(ptnCSXMMeasureItem))
        return appendRowsWithNumericCostRatio(twins, old);
    twins.appendFrom(old);
    if (twins.isSelfName(ptnResource))
        truncateCodes(old, twins, {pfnBalanceStyle});
}

} // namespace

void KAVNewAuditModelBuilder::buildSSFromOldModel(const ORBModel& preUpgradeModel, const ORBModel& newModel)
{
    m_hasProcessType = !KAVMeasureLockUtils::lacksAuditingProcessType(preUpgradeModel);
    for (const ORBTable& table : newModel.find(dbnBusinessDB).tables()) {
        if (table.fullName().startsWith(c_sSSPrefix))
            replaceBusinessTable(preUpgradeModel, newModel, table.fullName());
        else if (const ORBTable old = findBusinessTable(preUpgradeModel, table.fullName()))
            carryTable(old, table);
    }
    // This table lacks the submitted prefix, so the loop above only merged it; here its rows are
    // replaced whole.
    replaceBusinessTable(preUpgradeModel, newModel, ptnAuditingProcessInfo);

    const ORBDatabase audit = newModel.find(dbnAuditingDB);
    if (!audit)
        return;
    for (const ORBTable& twins : audit.tables()) {
        if (const ORBTable old = findAuditingTable(preUpgradeModel, twins.fullName()))
            carryTwins(old, twins);
    }
}

void KAVNewAuditModelBuilder::carryTable(const ORBTable& old, const ORBTable& table) const
{
    const QStringList nestedFields = sharedNestedFields(table.tableSchema(), old.tableSchema());
    const bool completesOrgRate = m_hasProcessType && table.hasField(pfn_SD_OrgRate) && old.hasField(pfnOrgRate);

    for (const ORBRecord& row : table) {
        const ORBRecord original = old.findByID(row.id());
        if (!original)
            continue;
        row.copyFrom(original, m_hasProcessType ? carriedFields<true> : carriedFields<false>);
        // Runs after copyFrom, so an audited rate that the old row did have wins, and only a gap
        // is filled from its plain rate.
        if (completesOrgRate && row.isNull(pfn_SD_OrgRate))
            row.copyValue(pfn_SD_OrgRate, original, pfnOrgRate);
        for (const QString& field : nestedFields)
            carryTable(original.asTable(field), row.asTable(field));
    }
    truncateCodes(old, table, {pfn_SS_BalanceStyle, pfn_SS_JC_CostSet});
}

void truncateFloatCodes(const ORBModel& oldModel, const ORBModel& newModel)
{
    for (const ORBDatabase& database : newModel.databases()) {
        for (const ORBTable& table : database.tables()) {
            if (const ORBTable old = oldModel.findTable(database.name(), table.fullName()))
                truncateCodes(old, table, {pfnBalanceStyle, pfn_SS_BalanceStyle, pfnJC_CostSet, pfn_SS_JC_CostSet});
        }
    }
}

void replaceBusinessTable(const ORBModel& source, const ORBModel& target, const QString& table)
{
    const ORBTable from = findBusinessTable(source, table);
    const ORBTable to = findBusinessTable(target, table);
    if (from && to)
        VELDataCopyExecutor::copyTable(from, to);
}

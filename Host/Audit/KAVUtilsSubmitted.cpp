/*
 * Carries submitted values into the tables of an audit and wipes auditing fields. Property tables
 * go through one routine, which lists the target's submitted fields and has KAVUtils refresh them
 * from either an older audit or a submitted model. Amounts are matched row by row, by the kept
 * submitted id and the description together.
 */
#include "KAVUtils.h"

#include "KAVAuditingDBHTUtils.h"

namespace {

void fillSubmittedProperties(const ORBModel& source, const ORBModel& audit, const QString& table, bool fromAudit)
{
    if (const ORBTable properties = findBusinessTable(audit, table)) {
        QStringList fields = KAVUtils::getSSFieldList(properties);
        const auto refresh = fromAudit ? KAVUtils::dealUpdateFromSS : KAVUtils::dealUpdateFromSD;
        // The list is local, so the names that found no source field are dropped here.
        refresh(findBusinessTable(source, table), properties, fields);
    }
}

} // namespace

void KAVUtils::clearAuditingFields(const ORBRecord& twin)
{
    for (int position = 0; position < twin.fieldCount(); ++position) {
        const ORBField field = twin[position];
        const ORBFieldSchema& schema = field.fieldSchema();
        // Required fields, HT fields and fields that are neither data nor expression keep their
        // values.
        if (schema.required || KAVAuditingDBHTUtils::isHTField(field) || !(schema.isData() || schema.isExpression()))
            continue;
        if (schema.dataType == DataType::Boolean)
            field.setAsBoolean(false);
        else
            field.setIsNull();
    }
}

void KAVUtils::dealSSAmount(const ORBTable& submitted, const ORBTable& audited)
{
    const QString submittedID = c_sSSPrefix + audited.tableSchema().primaryKey();
    const auto partnerOf = [&](const ORBRecord& row) {
        if (!row.hasField(submittedID) || row.isNull(submittedID))
            return ORBRecord();
        // An id kept from another submitted table may by now be that of an unrelated row.
        const ORBRecord partner = submitted.findByID(row.asInteger(submittedID));
        return partner && partner.asString(pfnDescription) == row.asString(pfnDescription) ? partner : ORBRecord();
    };
    // A row without a partner takes the place of the last partnered row above it: partners at 4,
    // none and 7 give the tags 4, 4 and 7. Rows before the first partner get -1.
    int place = -1;
    for (const ORBRecord& row : audited) {
        if (const ORBRecord partner = partnerOf(row)) {
            place = partner.recNo();
            if (row.hasField(pfn_SS_Amount))
                row.copyValue(pfn_SS_Amount, partner, pfnAmount);
        }
        row.setTag(place);
    }
}

void KAVUtils::dealComparePropTbl(const ORBModel& submitted, const ORBModel& audit, const QString& table)
{
    fillSubmittedProperties(submitted, audit, table, false);
}

void KAVUtils::dealOptionData(const ORBModel& source, const ORBModel& audit, bool fromAudit)
{
    fillSubmittedProperties(source, audit, ptnOption, fromAudit);
}

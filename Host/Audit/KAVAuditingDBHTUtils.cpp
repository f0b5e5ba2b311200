/*
 * Looks after the twin fields whose names start with `c_sHTPrefix`. The model's option and the row
 * decide whether they are to be filled; filling copies within the twin itself, and clearing
 * empties them throughout the audit database.
 */
#include "KAVAuditingDBHTUtils.h"

namespace {

bool isContractField(const ORBFieldSchema& field)
{
    return field.name.startsWith(c_sHTPrefix);
}

} // namespace

ContractType KAVAuditingDBHTUtils::getjobJSHTType(const ORBModel& model)
{
    const ORBField type = findOption(model, pfnJS_HTType);
    // A model without the option counts as `Inside`, the one type for which
    // `isDealAuditingDBHTField` lets the fields be filled.
    return type ? static_cast<ContractType>(type.asInteger()) : ContractType::Inside;
}

bool KAVAuditingDBHTUtils::isHTField(const ORBField& field)
{
    return isContractField(field.fieldSchema());
}

bool KAVAuditingDBHTUtils::isDealAuditingDBHTField(const ORBModel& model, const ORBRecord& row)
{
    return getjobJSHTType(model) == ContractType::Inside && !isSubmittedOnly(row);
}

void KAVAuditingDBHTUtils::dealAuditingDBHTData(const ORBRecord& row, const ORBRecord& twin, bool replace)
{
    if (isSubmittedOnly(row))
        return;
    const ORBTableSchema& schema = twin.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        if (!isContractField(schema[field]) || !(replace || twin.isNull(field)))
            continue;
        // The prefix followed by `X` is filled from `X` of the same twin; a contract field without
        // such a partner is left alone.
        const int submitted = schema.indexOf(schema[field].name.mid(c_sHTPrefix.size()));
        if (submitted >= 0)
            twin.copyValue(field, twin, submitted);
    }
}

void KAVAuditingDBHTUtils::clearAuditingHTData(const ORBModel& model)
{
    const ORBDatabase audit = model.find(dbnAuditingDB);
    if (!audit)
        return;
    for (const ORBTable& twins : audit.tables()) {
        for (int field = 0; field < twins.tableSchema().fieldCount(); ++field) {
            if (!isContractField(twins.tableSchema()[field]))
                continue;
            // The rows stay and only these fields become null, so a later `dealAuditingDBHTData`
            // fills them even without `replace`.
            for (const ORBRecord& twin : twins)
                twin.setIsNull(field);
        }
    }
}

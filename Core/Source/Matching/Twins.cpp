#include "KAVNewItemSyncronizer.h"

#include "KAVAuditingDBHTUtils.h"
#include "KAVAuditingDBUtils.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "MatchingRows.h"

using namespace matching;

namespace {

/// What `operationOfAuditingDBField` copies, resolved once for a pair of schemas. It leaves out the twin's links to its
/// audited row: a copy that fails half-way must not hand it to another row.
ORBCopyPlan twinValues(const ORBTableSchema& twin, const ORBTableSchema& source)
{
    ORBCopyPlan plan;
    for (int field = 0; field < twin.fieldCount(); ++field) {
        if (twin[field].kind == FieldKind::Calculated || !twin[field].masterDatabaseName.isEmpty())
            continue;
        if (const int same = source.indexOf(twin[field].name); same >= 0)
            plan.push_back({field, same});
        else if (const int base = keptExpression(twin[field].name, source); base >= 0)
            plan.push_back({field, base, ORBCopyStep::Take::ExpressionText});
    }
    return plan;
}

} // namespace

void KAVNewItemSyncronizer::dealAuditingDBData(const ORBRecord& audited, const ORBRecord& submitted,
                                               bool replaceContract)
{
    const TwinSlot slot(audited);
    const ORBTable& twins = slot.table();
    if (!twins)
        return;
    ORBRecord twin = slot.find();
    if (!submitted) {
        if (twin)
            KAVUtils::clearAuditingFields(twin);
        return;
    }

    if (!twin)
        twin = twins.newRecord();
    if (const ORBRecord resource = sameText(twins.name(), ptnLMMDetail) ? resourceOf(submitted) : ORBRecord())
        twin.copyFrom(resource, twinValues);
    twin.copyFrom(submitted, twinValues);
    slot.attach(twin);

    if (twins.isSelfName(ptnCSXMMeasureItem) && submitted.asEnum<EstiStyle>(pfnEstiStyle) == EstiStyle::Formula)
        operationAuditingDBFormulaEstiItemInfo(twin, submitted);
    else if (sameText(submitted.tableSchema().name(), ptnNormItem))
        operationAuditingDBNormItemInfo(twin, submitted);
    if (KAVAuditingDBHTUtils::isDealAuditingDBHTField(twin.model(), audited))
        KAVAuditingDBHTUtils::dealAuditingDBHTData(audited, twin, replaceContract);
}

void KAVNewItemSyncronizer::dealOtherAuditingTblInfo(const ORBRecord& audited, ORBTable& twinTable, ORBRecord& twin,
                                                     QString& linkField, QString& ownerField)
{
    const TwinSlot slot(audited);
    if (!slot.nested())
        return;
    twinTable = slot.table();
    if (twinTable)
        twin = slot.find();
    linkField = slot.nested()->linkField;
    ownerField = slot.nested()->ownerField;
}

void KAVNewItemSyncronizer::operationOfAuditingDBField(const ORBRecord& target, const ORBRecord& source)
{
    for (const ORBFieldSchema& field : target.tableSchema()) {
        if (field.kind != FieldKind::Calculated)
            operationField(target, source, field, source.tableSchema().findFieldSchema(field.name));
    }
}

void KAVNewItemSyncronizer::operationField(const ORBRecord& target, const ORBRecord& source,
                                           const ORBFieldSchema& targetField, const ORBFieldSchema* sourceField)
{
    if (sourceField)
        target.copyValue(targetField.name, source, sourceField->name);
    else if (const int base = keptExpression(targetField.name, source.tableSchema()); base >= 0)
        target.setAsString(targetField.name, source.expression(base));
}

void KAVNewItemSyncronizer::operationAuditingDBFormulaEstiItemInfo(const ORBRecord& twin, const ORBRecord& submitted)
{
    const ORBRecord formula = formulaOf(submitted.database(), submitted.id());
    if (!formula)
        return;
    twin.setAsFloat(pfnBaseAmount, formula.asFloat(pfnBaseAmount));
    twin.setAsString(pfnBaseAmountExpr, formula.expression(pfnBaseAmount));
    twin.copyValue(pfnCostRatio, formula, pfnCostRatio);
}

void KAVNewItemSyncronizer::operationAuditingDBNormItemInfo(const ORBRecord& twin, const ORBRecord& submitted)
{
    const ORBRecord resource = resourceOf(submitted);
    if (!resource || !twin.hasField(pfnCostTypeID))
        return;
    twin.copyValue(pfnCostTypeID, resource, pfnCostTypeID);
    if (KAVAuditingDBHTUtils::getjobJSHTType(twin.model()) == ContractType::Inside && twin.hasField(pfnHT_CostTypeID))
        twin.copyValue(pfnHT_CostTypeID, resource, pfnCostTypeID);
}

/*
 * Moves submitted values into the prefixed fields of audited rows, and clears them again.
 * `copyFieldsFromSH` does the general part by a plan that `submittedFields` derives from the two
 * table layouts. The other copying methods add what the submitted row itself does not hold: terms
 * of a measure's formula, or the rate and cost type of a resource. New rows get their identity
 * here and have their contract values emptied. Two helpers tell whether a project uses multi-trade
 * costing and which submitted fields come from the resource.
 */
#include "KAVNewItemSyncronizer.h"

#include "KAVAuditingDBHTUtils.h"
#include "KAVAuditingDBUtils.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "MatchingRows.h"

using namespace matching;

namespace {

QString originalName(const ORBFieldSchema& copy)
{
    // A name without the prefix comes back unchanged, so fields such as `pfnTypeTags` are copied
    // from the field of the same name.
    return stringReplace(copy.name, c_sSSPrefix, {});
}

bool keepsSubmittedValue(const ORBFieldSchema& field)
{
    // Calculated fields and nested tables are never targets, even if they carry the prefix.
    if (field.kind == FieldKind::Calculated || field.kind == FieldKind::NestedTable)
        return false;
    return field.name.startsWith(c_sSSPrefix) || field.name == pfnTypeTags || field.name == pfnSpecialMachine ||
           field.name == pfnIsSeedling;
}

// The plan depends on the two schemas alone and not on any row's values. Audited fields without a
// source in the submitted table are left out, so copying does not touch them.
ORBCopyPlan submittedFields(const ORBTableSchema& audited, const ORBTableSchema& submitted)
{
    using enum ORBCopyStep::Take;
    ORBCopyPlan plan;
    for (int field = 0; field < audited.fieldCount(); ++field) {
        if (!keepsSubmittedValue(audited[field]))
            continue;
        const QString name = originalName(audited[field]);
        if (const int original = submitted.indexOf(name); original >= 0) {
            // For a text field that is an expression the expression's text is taken, not its
            // value.
            const bool isText = submitted[original].isExpression() && submitted[original].isText();
            plan.push_back({field, original, isText ? ExpressionText : Value});
        } else if (const int base = expressionBehind(name, submitted);
                   base >= 0 && (submitted[base].isExpression() || submitted[base].isData())) {
            // The submitted table has no such text field, but has the field it describes: a
            // prefixed "BaseAmountExpr" is filled with the expression text of "BaseAmount".
            plan.push_back({field, base, ExpressionText});
        }
    }
    return plan;
}

void keepBaseQuantities(const ORBRecord& audited, const ORBRecord& submitted)
{
    // Few lines have base quantities, so that is asked first.
    if (const ORBField given = submitted.findField(pfnBudgetBaseQuantity); !given || given.isNull())
        return;
    const ORBField budget = audited.findField(pfn_SS_BudgetBaseQuantity);
    const ORBField market = audited.findField(pfn_SS_MarketBaseQuantity);
    // The two quantities are kept together or not at all: both targets must exist and both
    // submitted quantities must be set.
    if (!budget || !market || submitted.isNull(pfnMarketBaseQuantity))
        return;
    // The expression is evaluated on the submitted row, and the resulting number is stored rather
    // than the expression.
    budget.setAsFloat(submitted.evalExpr(submitted.expression(pfnBudgetBaseQuantity)).asFloat());
    market.setAsFloat(submitted.evalExpr(submitted.expression(pfnMarketBaseQuantity)).asFloat());
}

/// A norm that stands for a primary material or for equipment is worth that cost alone.
void keepDirectCosts(const ORBRecord& audited, const ORBRecord& submitted, const ORBRecord& resource)
{
    const auto keep = [&](const QString& rate, const QString& amount) {
        // Only the rate is optional; the amount is written in every case.
        if (const ORBField copy = audited.findField(pfn_SS_Rate))
            copy.setAsFloat(submitted.asFloat(rate));
        audited.setAsFloat(pfn_SS_Amount, submitted.asFloat(amount));
    };
    // Without a resource neither test holds, and the norm's own rate and amount are kept.
    const auto standsFor = [&](CostType type) { return resource && resource.asEnum<CostType>(pfnCostTypeID) == type; };
    if (standsFor(CostType::PrimaryMaterial))
        keep(pfnNormPrimaryMaterialRate, pfnNormPrimaryMaterialAmount);
    else if (standsFor(CostType::Equipment))
        keep(pfnNormEquipmentRate, pfnNormEquipmentAmount);
    else
        keep(pfnNormRate, pfnNormAmount);
}

void keepFormulaTerms(const ORBRecord& audited, const ORBRecord& formula)
{
    audited.copyValue(pfn_SS_CostRatio, formula, pfnCostRatio);
    audited.setAsString(pfn_SS_BaseAmountRemark, formula.asString(pfnShowBaseAmountRemark));
}

} // namespace

void KAVNewItemSyncronizer::copyFieldsFromSH(const ORBRecord& audited, const ORBRecord& submitted)
{
    audited.copyFrom(submitted, submittedFields);
}

void KAVNewItemSyncronizer::copyFieldsFromSHFromFormulaEstiItemInfo(const ORBRecord& audited,
                                                                    const ORBRecord& submitted, bool bySubmittedId)
{
    // The formula is looked up in the submitted database in either case; the flag only decides
    // whose id is used. Passing false makes sense only where the audited row's id is also valid
    // there.
    const ORBRecord formula = formulaOf(submitted.database(), (bySubmittedId ? submitted : audited).id());
    if (!formula)
        return;
    audited.setAsFloat(pfn_SS_BaseAmount, formula.asFloat(pfnBaseAmount));
    audited.setAsString(pfn_SS_BaseAmountExpr, formula.expression(pfnBaseAmount));
    keepFormulaTerms(audited, formula);
}

void KAVNewItemSyncronizer::copyFieldsFromSHFromLMMDetailInfo(const ORBRecord& audited, const ORBRecord& submitted,
                                                              const FieldMap& resourceFields, bool byMarketRate)
{
    // An empty map ends the whole step, including the rate and the base quantities.
    if (resourceFields.isEmpty())
        return;
    if (const ORBRecord resource = resourceOf(submitted)) {
        for (auto entry = resourceFields.begin(); entry != resourceFields.end(); ++entry) {
            // The keys are field positions in the audited table, the values positions in the
            // resource table. Entries without a source are skipped.
            if (entry.value() != noField)
                audited.copyValue(entry.key(), resource, entry.value());
        }
        // The rate is written after the mapped fields, so the choice between market and budget
        // rate overrides a rate copied by the map.
        if (const int rate = audited.tableSchema().indexOf(pfn_SS_Rate); rate >= 0)
            audited.setAsFloat(rate, resource.asFloat(byMarketRate ? pfnMarketRate : pfnBudgetRate));
    } else if (submitted.isNull(pfnResID)) {
        // A line with no link at all stops here. A line whose link leads to no resource still has
        // its base quantities kept.
        return;
    }
    keepBaseQuantities(audited, submitted);
}

void KAVNewItemSyncronizer::copyFieldsFromSHFromNormItemInfo(const ORBRecord& audited, const ORBRecord& submitted,
                                                             VELEstiType estiType, bool /*byMarketRate*/)
{
    const ORBRecord resource = resourceOf(submitted);
    // Only this kind of estimate takes rate and amount from here; the cost types below are kept
    // for any kind.
    if (estiType == VELEstiType::Norm)
        keepDirectCosts(audited, submitted, resource);
    if (resource && audited.hasField(pfn_SS_CostTypeID)) {
        audited.setAsInteger(pfn_SS_CostTypeID, resource.asInteger(pfnCostTypeID));
        audited.setAsInteger(pfn_SS_MixResTypeID, resource.asInteger(pfnMixResTypeID));
    }
}

void KAVNewItemSyncronizer::copyMeasureFieldFromSH(const ORBRecord& audited, const ORBRecord& submitted)
{
    // The general copy comes first, so the formula's terms replace what it has put into the same
    // fields. A measure without a formula keeps the result of the general copy.
    copyFieldsFromSH(audited, submitted);
    const ORBRecord formula = formulaOf(submitted.database(), submitted.id());
    if (!formula)
        return;
    // A stored text of the base amount is preferred; without that field the expression of the
    // amount itself is used.
    audited.setAsString(pfn_SS_BaseAmountExpr, formula.hasField(pfnBaseAmountExpr) ? formula.asString(pfnBaseAmountExpr)
                                                                                   : formula.expression(pfnBaseAmount));
    audited.copyValue(pfn_SS_BaseAmount, formula, pfnBaseAmount);
    keepFormulaTerms(audited, formula);
}

void KAVNewItemSyncronizer::copySHDataToNewRec(const ORBRecord& created, const ORBRecord& submitted)
{
    copyFields(created, submitted, {pfnCode, pfnSequenceNo, pfnDescription, pfnUnit, pfnSpec, pfnDBID});
    copyJSHTField(created, submitted);
}

// Empties the contract values of a new row, which has no counterpart in the contract. The row's
// own three fields are emptied if present, then the contract fields of its twin.
void KAVNewItemSyncronizer::copyJSHTField(const ORBRecord& created, const ORBRecord& /*submitted*/)
{
    for (const QString& name : FieldNames{pfnJS_ContractAmount, pfnJS_ContractRate, pfnJS_ContractQuantity}) {
        if (const ORBField field = created.findField(name))
            field.setIsNull();
    }
    const ORBRecord twin = TwinSlot(created).find();
    for (int position = 0; twin && position < twin.fieldCount(); ++position) {
        const ORBField field = twin[position];
        // Required fields cannot be left empty and keep their values.
        if (!field.fieldSchema().required && KAVAuditingDBHTUtils::isHTField(field))
            field.setIsNull();
    }
}

// Completes a new measure item and appends it. The caller must have set the title and, for a
// child, the parent beforehand, because the row enters the table here.
void KAVNewItemSyncronizer::copyMeasureItem_SH(const ORBRecord& created, const ORBRecord& submitted)
{
    copyFields(created, submitted, {pfnEstiStyle, pfnIsQuantifiableBill});
    markSubmittedOnly(created);
    copySHDataToNewRec(created, submitted);
    created.table().append(created);
}

void KAVNewItemSyncronizer::clearRecordInfo_SH(const ORBRecord& audited)
{
    const ORBTableSchema& schema = audited.tableSchema();
    for (int field = 0; field < schema.fieldCount(); ++field) {
        // Only fields that hold data or expressions can be emptied; calculated ones are passed
        // over.
        if (schema[field].name.contains(c_sSSPrefix) && (schema[field].isData() || schema[field].isExpression()))
            audited.setIsNull(field);
    }
    const TwinSlot slot(audited);
    // A twin that is nested in the row is not cleared here; only a separate one has its auditing
    // fields cleared.
    if (const ORBRecord twin = slot.nested() ? ORBRecord() : slot.find())
        KAVUtils::clearAuditingFields(twin);
}

// The general option must be on in every case. A bill list needs no more, while other kinds of
// estimate also need `pfnBQNeedMultiTradeCalcCost`. A model without an estimate type answers
// false.
bool KAVNewItemSyncronizer::isMultiTradeCalcCost(const ORBModel& model)
{
    const ORBField estiType = findOption(model, pfnEstiType);
    if (!estiType || !optionValue(model, pfnMultiTradeCalcCost).toBool())
        return false;
    return static_cast<VELEstiType>(estiType.asInteger()) == VELEstiType::BillList ||
           optionValue(model, pfnBQNeedMultiTradeCalcCost).toBool();
}

// Maps the prefixed fields of `target` to the resource fields that supply them, for use by
// `copyFieldsFromSHFromLMMDetailInfo`. The positions hold only for tables laid out like these.
KAVNewItemSyncronizer::FieldMap KAVNewItemSyncronizer::getResCopyFieldList(const ORBTable& target,
                                                                           const ORBTable& source)
{
    const ORBTable resources = source.database().table(ptnResource);
    const ORBTableSchema& schema = target.tableSchema();
    FieldMap map;
    for (int field = 0; field < schema.fieldCount(); ++field) {
        if (schema[field].kind == FieldKind::NestedTable) {
            map.insert(field, noField);
        } else if (schema[field].kind != FieldKind::Calculated && schema[field].name.startsWith(c_sSSPrefix)) {
            const QString name = originalName(schema[field]);
            // A field that the source rows have themselves is left out, because `copyFieldsFromSH`
            // already copies it from there.
            if (!source.hasField(name) && resources.hasField(name))
                map.insert(field, resources.tableSchema().indexOf(name));
        }
    }
    return map;
}

/*
 * Fills the submitted figures of an audit model from the priced model it was made from. After the
 * source is checked, the business tables are walked: a row finds its original by id, takes values
 * through a copy plan, descends into nested tables and then gets a step special to its table, if
 * there is one. The audit database comes second, where rows of the source become new twins. Copy
 * plans are worked out from the two schemas and pair a target field with the source field that
 * feeds it, so fields without a counterpart drop out.
 */
#include "KAVAuditModelBuilderEX.h"

#include "BuildSteps.h"
#include "Exceptions.h"
#include "KAVAuditingDBHTUtils.h"
#include "KAVNewItemSyncronizer.h"
#include "KAVResourceUtils.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "Matching/KAVMeasureLockUtils.h"
#include "Matching/MatchingRows.h"
#include "VELJobInfoUtils.h"

#include <algorithm>

namespace {

using Take = ORBCopyStep::Take;

bool isFormulaMeasure(const ORBRecord& measure)
{
    return measure.asEnum<EstiStyle>(pfnEstiStyle) == EstiStyle::Formula;
}

bool takesValues(const ORBFieldSchema& field)
{
    // Calculated fields work out their own value, and nested tables are filled row by row in
    // fillTable.
    return field.kind != FieldKind::Calculated && field.kind != FieldKind::NestedTable;
}

/// Each `_SS_` field takes its original; one named "...Expr" takes the text of an expression, not its value.
ORBCopyPlan submittedCopies(const ORBTableSchema& target, const ORBTableSchema& source)
{
    ORBCopyPlan plan;
    for (int field = 0; field < target.fieldCount(); ++field) {
        const ORBFieldSchema& copy = target[field];
        if (!takesValues(copy) || !copy.name.startsWith(c_sSSPrefix))
            continue;
        const QString name = stringReplace(copy.name, c_sSSPrefix, {});
        // The same name wins; for `_SS_CostRatio` that is `CostRatio`. Otherwise the expression
        // behind the name is looked up, and a negative index means that the field has no original
        // and stays untouched.
        const int original =
            source.indexOf(name) >= 0 ? source.indexOf(name) : matching::expressionBehind(name, source);
        if (original < 0)
            continue;
        // All three conditions must hold. An expression copied into a field that is not plain
        // data, or whose name lacks the suffix, is taken by value.
        const bool isText = source[original].isExpression() && copy.isData() && name.endsWith(c_sExprSuffix);
        plan.push_back({field, original, isText ? Take::ExpressionText : Take::Value});
    }
    return plan;
}

/// Each field of a twin takes the value of its name, and each contract figure starts as that value too.
ORBCopyPlan twinAndContractValues(const ORBTableSchema& twin, const ORBTableSchema& source)
{
    ORBCopyPlan plan;
    for (int field = 0; field < twin.fieldCount(); ++field) {
        if (twin[field].kind == FieldKind::Calculated)
            continue;
        const QString& ownName = twin[field].name;
        // A contract field loses its prefix here, so it and the plain field of that name read the
        // same source field and start equal.
        const QString name = ownName.startsWith(c_sHTPrefix) ? stringReplace(ownName, c_sHTPrefix, {}) : ownName;
        if (const int same = source.indexOf(name); same >= 0)
            plan.push_back({field, same});
        else if (const int base = matching::keptExpression(name, source); base >= 0)
            plan.push_back({field, base, Take::ExpressionText});
    }
    return plan;
}

/// A resource's calculated figures are left out: a line has its own, which would replace them at once.
ORBCopyPlan storedResourceValues(const ORBTableSchema& twin, const ORBTableSchema& resource)
{
    ORBCopyPlan plan = twinAndContractValues(twin, resource);
    // The test is on the source field's kind, since the twin's own calculated fields were already
    // passed over.
    std::erase_if(plan, [&](const ORBCopyStep& step) { return resource[step.source].kind == FieldKind::Calculated; });
    return plan;
}

void fillMeasure(const ORBRecord& measure, const ORBRecord& source)
{
    if (isFormulaMeasure(measure))
        KAVNewItemSyncronizer::copyFieldsFromSHFromFormulaEstiItemInfo(measure, source, false);
    KAVMeasureLockUtils::copyMeasureItemToSD(measure, source);
    KAVMeasureLockUtils::applyMeasureLockFromSource(measure, source, false);
}

void keepFormulaInTwin(const ORBRecord& twin, const ORBRecord& measure)
{
    if (!isFormulaMeasure(measure) || !matching::formulaOf(measure.database(), measure.id()))
        return;
    KAVNewItemSyncronizer::operationAuditingDBFormulaEstiItemInfo(twin, measure);
    if (KAVAuditingDBHTUtils::getjobJSHTType(twin.model()) != ContractType::Inside)
        return;
    // fillTwins has already set the contract figures from the measure's row. They are taken again
    // from the twin, so that they match what the call above left in it.
    for (const QString& name : {pfnBaseAmount, pfnBaseAmountExpr, pfnCostRatio}) {
        if (twin.hasField(c_sHTPrefix + name))
            twin.copyValue(c_sHTPrefix + name, twin, name);
    }
}

void fillTwins(const ORBTable& twins, const ORBTable& rows)
{
    const bool areLines = sameText(rows.name(), ptnLMMDetail);
    const bool areNorms = sameText(rows.name(), ptnNormItem);
    const bool areMeasures = rows.isSelfName(ptnCSXMMeasureItem);
    const bool byMarketRate = isByMarketRate(rows.model());
    const int resourceLink = areLines ? rows.tableSchema().indexOf(pfnResID) : -1;

    const ORBRecordList filled;
    for (const ORBRecord& row : rows) {
        const ORBRecord twin = twins.newRecord();
        // A line has no code or prices of its own: its twin keeps those of its resource.
        const ORBRecord resource = resourceLink >= 0 ? row.masterRecord(resourceLink) : ORBRecord();
        // The resource goes first, so that where both have a field of the same name the line's own
        // value, copied next, wins.
        if (resource)
            twin.copyFrom(resource, storedResourceValues);
        twin.copyFrom(row, twinAndContractValues);
        // Comes after both copies, as either could overwrite the rate. In models not priced by
        // market rate, the resource's budget rate stands in for it.
        if (resource && !byMarketRate)
            twin.copyValue(pfnMarketRate, resource, pfnBudgetRate);
        if (areMeasures)
            keepFormulaInTwin(twin, row);
        else if (areNorms)
            KAVNewItemSyncronizer::operationAuditingDBNormItemInfo(twin, row);
        filled.add(twin);
    }
    twins.appendFrom(filled);
}

void fillNestedTwins(const ORBTable& twins, const NestedTwinTable& nested, const ORBDatabase& source)
{
    const ORBTable owners = source.findTable(nested.ownerTable);
    const ORBFieldSchema* field = owners ? owners.tableSchema().findFieldSchema(nested.nestedField) : nullptr;
    if (!field || field->kind != FieldKind::NestedTable)
        return;
    const ORBRecordList filled;
    for (const ORBRecord& owner : owners) {
        for (const ORBRecord& row : owner.asTable(nested.nestedField)) {
            const ORBRecord twin = twins.newRecord();
            twin.copyFrom(row, twinAndContractValues);
            // Set after the copy, which could otherwise bring in another value for this field. It
            // is the link back to the owner: two owners with 3 and 2 nested rows give 5 twins in
            // one flat table, told apart by this id.
            twin.setAsInteger(nested.ownerField, owner.id());
            filled.add(twin);
        }
    }
    twins.appendFrom(filled);
}

void fillAuditDatabase(const ORBDatabase& audit, const ORBDatabase& source)
{
    for (const ORBTable& twins : audit.tables()) {
        // A twin table is matched by its full name first, then as a nested table; one that fits
        // neither is left as it was.
        if (const ORBTable rows = source.findTable(twins.fullName()))
            fillTwins(twins, rows);
        else if (const NestedTwinTable* nested = findNestedTwinNamed(twins.fullName()))
            fillNestedTwins(twins, *nested, source);
    }
}

void requirePricedSource(const ORBModel& source, const ORBModel& audit)
{
    refuseAuditedModel(source);
    // A source with a tree of nodes is accepted when the audit has one too, as when a whole
    // project is built.
    if (findBusinessTable(source, ptnBidNode) && !findBusinessTable(audit, ptnBidNode))
        throw VELException(projectInPlaceOfUnitText);
}

} // namespace

// m_model has to stay declared ahead of the other members: they are initialised in declaration
// order, and two of them read m_model because the parameter has been moved from.
KAVAuditModelBuilderEX::KAVAuditModelBuilderEX(ORBModel model, IVELContextService* context)
    : m_model(std::move(model)), m_estiType(VELShareJobInfoUtils::getEstiType(m_model)),
      m_byMarketRate(isByMarketRate(m_model)), m_context(context)
{}

void KAVAuditModelBuilderEX::buildSSFromSourceModel(const ORBModel& source) const
{
    // Checked ahead of the first write, so a refused source leaves the model unchanged.
    requirePricedSource(source, m_model);
    fillBusinessDatabase(source);
    if (const ORBDatabase audit = m_model.find(dbnAuditingDB))
        fillAuditDatabase(audit, source.find(dbnBusinessDB));
}

void KAVAuditModelBuilderEX::fillBusinessDatabase(const ORBModel& source) const
{
    const ORBDatabase business = m_model.find(dbnBusinessDB);
    // A resource sums lines from all over the unit. Taken last, it finds them priced, and laid out in table order.
    std::vector<ORBTable> tables = business.tables();
    // The partition is stable, so the other tables keep their order: A, resource, B becomes A, B,
    // resource.
    std::stable_partition(tables.begin(), tables.end(),
                          [](const ORBTable& table) { return !table.isSelfName(ptnResource); });
    for (const ORBTable& table : tables) {
        if (const ORBTable original = findBusinessTable(source, table.fullName()))
            fillTable(table, original);
    }
    if (!business.findTable(ptnBidNode))
        KAVResourceUtils::findEmptyRecord(business);
    KAVUtils::addSHInfo(business, m_context->getProductName());
    if (const ORBTable costView = business.findTable(ptnBidderCostView))
        KAVUtils::assignBidderCostViewInfo(costView);
    KAVUtils::addSSCostViewInfo(source, m_model, {});
    KAVUtils::addSSMixResLMMDetail(source, m_model);
    KAVUtils::dealPeriodInfo(source, m_model);
}

void KAVAuditModelBuilderEX::fillTable(const ORBTable& table, const ORBTable& source) const
{
    if (table.recordCount() == 0)
        return;
    // Stands ahead of the exit below, so titles are locked even when there is nothing to copy into
    // them.
    if (table.isSelfName(ptnFBFXBQItemTitle))
        KAVMeasureLockUtils::lockTableBQRates(table);
    const QStringList nestedFields = sharedNestedFields(table.tableSchema(), source.tableSchema());
    // This exit also skips the row step, so a table needs a submitted field with an original or a
    // shared nested field to get one.
    if (nestedFields.isEmpty() && submittedCopies(table.tableSchema(), source.tableSchema()).empty())
        return;

    const RowStep rowStep = rowStepFor(table, source);
    const bool isProperties = table.tableKind() == TableKind::Properties;
    for (const ORBRecord& row : table) {
        // Properties are paired as a whole; other rows need an original with their id, and a row
        // without one keeps its values.
        const ORBRecord original = isProperties ? ORBPropTable(source) : source.findByID(row.id());
        if (!original)
            continue;
        row.copyFrom(original, submittedCopies);
        for (const QString& field : nestedFields)
            fillTable(row.asTable(field), original.asTable(field));
        // Runs last and may replace what the copies wrote. Most tables have no step, and calling
        // an empty std::function would throw.
        if (rowStep)
            rowStep(row, original);
    }
}

KAVAuditModelBuilderEX::RowStep KAVAuditModelBuilderEX::rowStepFor(const ORBTable& table, const ORBTable& source) const
{
    if (table.isSelfName(ptnFBFXBQItem))
        return KAVMeasureLockUtils::lockBQRateFromSource;
    if (table.isSelfName(ptnCSXMMeasureItem))
        return fillMeasure;
    if (sameText(table.name(), ptnNormItem)) {
        return [this](const ORBRecord& norm, const ORBRecord& original) {
            KAVNewItemSyncronizer::copyFieldsFromSHFromNormItemInfo(norm, original, m_estiType, m_byMarketRate);
        };
    }
    if (sameText(table.name(), ptnLMMDetail)) {
        // The field list is worked out once for the table and kept in the lambda, not once per
        // line.
        return [this, fields = KAVNewItemSyncronizer::getResCopyFieldList(table, source)](const ORBRecord& line,
                                                                                          const ORBRecord& original) {
            KAVNewItemSyncronizer::copyFieldsFromSHFromLMMDetailInfo(line, original, fields, m_byMarketRate);
        };
    }
    return {};
}

void execAuditModelBuilderEX(const ORBModel& newModel, ORBModel& source, IVELContextService* context)
{
    KAVAuditModelBuilderEX(newModel, context).buildSSFromSourceModel(source);
}

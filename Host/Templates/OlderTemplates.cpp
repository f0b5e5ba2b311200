/*
 * Gives a current audit model the shape of an older one by removing or retyping fields, dropping
 * the audit database and rewriting a few rows. makeOlder takes the traits one after another within
 * a single schema-change scope and fetches at the end. Most steps edit a copy of a table's schema
 * and reshape the table to it once. removeFields and retypeFields pass over a table that was not
 * found, so the same call serves projects and units.
 */
#include "OlderTemplates.h"

#include "MIRStrings.h"
#include "UnitComposer.h"

#include <QRegularExpression>

namespace {

/// Formulas that name a removed field go with it.
void removeFields(const ORBTable& table, const QStringList& fields)
{
    // The empty list has to stop here: the pattern below would then match at any word boundary,
    // and calculated fields would be removed along with nothing.
    if (!table || fields.isEmpty())
        return;
    // Whole words only. An underscore counts as part of a word, so removing FileCode leaves alone
    // a formula that names a prefixed copy of it.
    const QRegularExpression removed("\\b(" + fields.join(u'|') + ")\\b");
    ORBTableSchema schema = table.tableSchema();
    // The loop reads the table's own schema while the copy is edited, so removing a field does not
    // disturb it.
    for (const ORBFieldSchema& field : table.tableSchema()) {
        if (fields.contains(field.name) || field.formula.contains(removed))
            schema.removeField(field.name);
    }
    table.database().reshapeTable(schema);
}

void retypeFields(const ORBTable& table, const QStringList& fields, DataType type)
{
    if (!table)
        return;
    ORBTableSchema schema = table.tableSchema();
    for (const QString& name : fields) {
        // Names that the table lacks are skipped, which lets callers pass one list for several
        // tables. The new field is built from name and type alone.
        if (table.hasField(name))
            schema.replaceField(ORBFieldSchema::data(name, type));
    }
    table.database().reshapeTable(schema);
}

void removeProcessType(const ORBModel& model)
{
    removeFields(findBusinessTable(model, ptnOption), {pfnAuditingProcessType});
    const ORBTable measures = findBusinessTable(model, ptnCSXMMeasureItem);
    if (!measures)
        return;
    QStringList copies;
    for (const ORBFieldSchema& field : measures.tableSchema()) {
        if (field.name.startsWith(c_sSDPrefix))
            copies.append(field.name);
    }
    removeFields(measures, copies);
}

// Each field is lacking in two places: in the twin under its own name, and in the business table
// as the copy with c_sSSPrefix. The business table's own field stays.
void removeSubmittedFields(const ORBModel& unit)
{
    const std::vector<std::pair<QString, QStringList>> lacked{
        {ptnFBFXBQItem, {pfnLaborRate, pfnLaborAmount, pfnMachineRate, pfnFileCode}},
        {ptnCSXMMeasureItem, {pfnFileCode}},
        {ptnOtherItem, {pfnNotSumToAmount, pfnRemark}},
        {ptnResource, {pfnTaxRatio, pfnBudgetRate}},
        {ptnAdjustTradeHSEFees1, {pfnAdjustTradeHSEFeesID}},
        {ptnProjectAttr, {pfnProjectAttrID}},
        {ptnOption, {pfnTaxMethod, pfnIndustry}},
    };
    for (const auto& [table, fields] : lacked) {
        removeFields(findAuditingTable(unit, table), fields);
        QStringList copies;
        for (const QString& name : fields)
            copies.append(c_sSSPrefix + name);
        removeFields(findBusinessTable(unit, table), copies);
    }
}

void keepTenIndexes(const ORBModel& model)
{
    const ORBTable indexes = businessTable(model, ptnAuditingIndexInfo);
    for (const char* name : {"送审工程造价(大写)", "审定工程造价(大写)", "审增减比例(%)", "税金增减金额"}) {
        if (const ORBRecord index = indexes.locate(pfnName, QString::fromUtf8(name)))
            index.Delete();
    }
    // Without this field only the deletions above apply; no row is added and none is numbered.
    if (!indexes.hasField(pfnIndexType))
        return;
    const QString name = QStringLiteral("审定人工费");
    appendRow(indexes,
              {{pfnName, name}, {pfnNameExpr, quotedStr(name)}, {pfnIndex, "FloatToStr(RGF)"}, {pfnSelected, "true"}});
    // Numbered after the deletions and the new row, so that the types follow the final order:
    // record number 3 gets firstAuditingIndexType + 3.
    for (const ORBRecord& index : indexes)
        index.setAsInteger(pfnIndexType, firstAuditingIndexType + index.recNo());
}

/// The row of the other items takes its base from a macro that current templates no longer have.
void useRetiredMacro(const ORBModel& unit)
{
    const QString macro = QStringLiteral("RCJTCJE");
    const QString storedValue = QStringLiteral("_BaseAmount_Value");
    // Returns the reshaped table, and the summary is then filled through that handle, which has
    // the new field.
    const auto withField = [&](const QString& table, ORBFieldSchema field) {
        ORBTableSchema schema = businessTable(unit, table).tableSchema();
        schema.addField(std::move(field));
        return unit.find(dbnBusinessDB).reshapeTable(schema);
    };
    withField(ptnMacro, ORBFieldSchema::calculated(macro, DataType::Float, QStringLiteral("QTXMHJ")));
    const ORBTable summary = withField(ptnSummary, ORBFieldSchema::data(storedValue, DataType::Float));
    // Done before the expression changes below, so that each row keeps the figure its base had
    // until then.
    for (const ORBRecord& row : summary)
        row.copyValue(storedValue, row, pfnBaseAmount);
    if (const ORBRecord row = summary.locate(pfnGrossRateTypeID, static_cast<int>(CostPart::OtherItems)))
        row.setExpression(pfnBaseAmount, macro);
}

} // namespace

void makeOlder(const ORBModel& audit, OlderTraits traits)
{
    using enum Older;
    // A model counts as a unit when it has no table of bid nodes.
    const bool isUnit = !findBusinessTable(audit, ptnBidNode);
    const ModeScope schemaChange(audit, ModelMode::SchemaChange);
    if (traits & TenIndexes)
        keepTenIndexes(audit);
    if (traits & NoAuditDatabase)
        audit.removeDatabase(dbnAuditingDB);
    if (traits & NoProcessType)
        removeProcessType(audit);
    if (traits & NoNodeAmount)
        removeFields(findBusinessTable(audit, ptnBidNode), {pfn_SS_Amount});
    if (traits & NoContractRates) {
        for (const NestedTwinTable& nested : nestedTwinTables())
            removeFields(findAuditingTable(audit, nested.twinTable), {pfnHT_JS_ContractRate});
    }
    if (isUnit && (traits & FewerSubmittedFields))
        removeSubmittedFields(audit);
    if (traits & TextCostRatio)
        retypeFields(findAuditingTable(audit, ptnCSXMMeasureItem), {pfnCostRatio}, DataType::LongText);
    // No table needs to have all four fields, since retypeFields skips those that are absent.
    if (traits & FloatCodes) {
        for (const ORBTable& table : {findBusinessTable(audit, ptnResource), findAuditingTable(audit, ptnResource),
                                      findBusinessTable(audit, ptnOption)})
            retypeFields(table, {pfnBalanceStyle, pfn_SS_BalanceStyle, pfnJC_CostSet, pfn_SS_JC_CostSet},
                         DataType::Float);
    }
    // useRetiredMacro looks up its tables without testing whether they exist, so it must run on
    // units only.
    if (isUnit && (traits & RetiredMacro))
        useRetiredMacro(audit);
    audit.fetchCommand();
}

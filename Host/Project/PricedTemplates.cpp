#include "PricedTemplates.h"

#include "DataFolder.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "ORBScopes.h"
#include "VELDataProvider.h"
#include "VELORBUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

/// A table of a database, or the nested tables of one field in all their owners.
using Tables = std::vector<ORBTable>;

bool sameSchema(const ORBTableSchema& a, const ORBTableSchema& b);

bool sameField(const ORBFieldSchema& a, const ORBFieldSchema& b)
{
    const auto parts = [](const ORBFieldSchema& field) {
        return std::tie(field.name, field.kind, field.dataType, field.displayName, field.defaultExpression,
                        field.formula, field.required, field.readOnly, field.trimSpace, field.isIndexField,
                        field.masterTableName, field.masterDatabaseName, field.owning);
    };
    return parts(a) == parts(b) &&
           (a.kind != FieldKind::NestedTable || sameSchema(*a.nestedTableSchema, *b.nestedTableSchema));
}

bool sameSchema(const ORBTableSchema& a, const ORBTableSchema& b)
{
    return std::ranges::equal(a, b, sameField);
}

/// Whether a value of `old`, given as its text, means the same in `field`, which is of another kind or type.
bool survives(const QString& text, const ORBFieldSchema& old, const ORBFieldSchema& field)
{
    if (field.kind == FieldKind::Calculated || field.dataType == DataType::Boolean)
        return false;
    if (field.isText())
        return field.isExpression() == old.isExpression();
    const std::optional<double> number = parseNumber(text);
    if (!number)
        return false;
    return field.dataType == DataType::Float ||
           (*number == std::trunc(*number) && std::abs(*number) <= std::numeric_limits<int>::max());
}

bool holdsAllValues(const ORBFieldSchema& field, const ORBFieldSchema& old, const Tables& tables, int position)
{
    if (old.kind == FieldKind::Calculated || (old.kind == field.kind && old.dataType == field.dataType))
        return true;
    if (old.kind == FieldKind::NestedTable || field.kind == FieldKind::NestedTable)
        return false;
    for (const ORBTable& table : tables) {
        for (const ORBRecord& row : table) {
            if (!row.isNull(position) && !survives(row.expression(position), old, field))
                return false;
        }
    }
    return true;
}

Tables nestedTablesOf(const Tables& owners, int position)
{
    Tables nested;
    for (const ORBTable& table : owners) {
        for (const ORBRecord& row : table)
            nested.push_back(row.asTable(position));
    }
    return nested;
}

ORBTableSchema mergedSchema(const ORBTableSchema& old, const ORBTableSchema& current, const Tables& tables)
{
    if (old.kind() != current.kind() || !sameText(old.primaryKey(), current.primaryKey()))
        return old;
    ORBTableSchema merged = current;
    for (int position = 0; position < old.fieldCount(); ++position) {
        const ORBFieldSchema& oldField = old[position];
        const ORBFieldSchema* field = current.findFieldSchema(oldField.name);
        if (!field) {
            merged.addField(oldField);
        } else if (!holdsAllValues(*field, oldField, tables, position)) {
            merged.replaceField(oldField);
        } else if (oldField.kind == FieldKind::NestedTable) {
            merged.replaceField(ORBFieldSchema::nestedTable(
                field->name, mergedSchema(*oldField.nestedTableSchema, *field->nestedTableSchema,
                                          nestedTablesOf(tables, position))));
        }
    }
    return merged;
}

} // namespace

Template templateOf(const ORBModel& model, NodeType node)
{
    using enum Template;
    if (node == NodeType::ProjectLevel || node == NodeType::Building)
        return node == NodeType::Building ? BuildingEditor : BidEditor;

    const ORBField name = findOption(model, pfnJobTplName);
    const auto isNamed = [&](Template which) { return name && name.asString() == templateInfo(which).name; };
    if (node == NodeType::Root)
        return isNamed(SettlementProject) ? SettlementProject : Project;
    for (const Template which : {SettlementUnitInside, SettlementUnitOutside, BidEditor, BuildingEditor}) {
        if (isNamed(which))
            return which;
    }
    const ORBField estiType = findOption(model, pfnEstiType);
    const auto pricing = estiType ? static_cast<VELEstiType>(estiType.asInteger()) : VELEstiType::BillList;
    return pricing == VELEstiType::Norm || pricing == VELEstiType::NormWithQuantities ? NormUnit : BillUnit;
}

void recordTemplate(IVELJobDataProvider& unit, Template which)
{
    const VELIniFileUpdateLocker writeOnce(unit.getConfigIni());
    if (unit.getClassificationID().isEmpty())
        unit.setIdentValue(TemplateIdents::classificationID, CDefaultConfigName);
    unit.setIdentValue(TemplateIdents::hash, templateHash(loadPricedTemplate(which)));
    unit.setIdentValue(TemplateIdents::hashIdent, templateInfo(which).ident + identHashSuffix);
}

QString assureFuncDataFile(const IVELDataProvider& provider)
{
    QString file = provider.getFuncDataFile();
    if (!fileExists(file))
        VELORBUtils::saveModelToFile(loadPricedTemplate(Template::FuncData), file);
    return file;
}

ORBModel bringOntoTemplate(const ORBModel& model, const ORBModel& current)
{
    std::vector<ORBTable> added;
    std::vector<ORBTableSchema> reshaped;
    for (const ORBTable& wanted : current.find(dbnBusinessDB).tables()) {
        const ORBTable table = findBusinessTable(model, wanted.fullName());
        if (!table) {
            added.push_back(wanted);
        } else if (auto merged = mergedSchema(table.tableSchema(), wanted.tableSchema(), {table});
                   !sameSchema(merged, table.tableSchema())) {
            reshaped.push_back(std::move(merged));
        }
    }
    if (added.empty() && reshaped.empty())
        return model;

    ORBModel updated = model.clone();
    const ORBDatabase database = updated.find(dbnBusinessDB);
    const ModeScope schemaChange(updated, ModelMode::SchemaChange);
    for (const ORBTable& wanted : added) {
        const ORBTable table = database.addTable(wanted.tableSchema());
        table.clear();
        table.appendFrom(wanted);
    }
    for (const ORBTableSchema& schema : reshaped)
        database.reshapeTable(schema);
    updated.fetchCommand();
    return updated;
}

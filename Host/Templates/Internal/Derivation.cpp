/*
 * Turns one declared table into up to three schemas: a priced one, an audit one that adds `_SS_`
 * copies and bookkeeping columns, and a twin one for the audit database. Data flows one way, from
 * the declarations through businessSchema or twinSchema into a list, and no state is kept between
 * calls. Both paths use keptValuesOf, so a copy in the audit table and its counterpart in the twin
 * have the same type.
 */
#include "Declarations.h"

/// The rules that turn one declaration into a priced table, an audit table and a twin table.
namespace declarations {

namespace {

bool isAuditedRowTable(const Table& table)
{
    return table.use == Use::Submitted && table.kind == TableKind::Rows;
}

ORBTableSchema emptySchema(const Table& table, const QString& fullName)
{
    ORBTableSchema schema(fullName, table.kind);
    schema.setDisplayName(table.displayName);
    return schema;
}

ORBFieldSchema readOnlyField(ORBFieldSchema field)
{
    field.readOnly = true;
    return field;
}

/// The stored fields that keep what a field held: its value and, of a base amount, the expression's text too.
std::vector<ORBFieldSchema> keptValuesOf(const ORBFieldSchema& field, const QString& prefix)
{
    std::vector<ORBFieldSchema> kept{ORBFieldSchema::data(prefix + field.name, field.dataType)};
    if (field.isExpression() && field.name == pfnBaseAmount)
        kept.push_back(ORBFieldSchema::data(prefix + pfnBaseAmountExpr, DataType::Text));
    return kept;
}

/// 2 when the row exists only for the submitted side, 1 without submitted data, 3 when changed, else 0.
ORBFieldSchema symbolField(const ORBTableSchema& schema)
{
    // The `_SS_` copies must already be in the schema, because a field without one is skipped
    // here. With copies of Quantity and Rate alone, the condition becomes "Quantity <>
    // _SS_Quantity or Rate <> _SS_Rate".
    QStringList changes;
    for (const QString& name : {pfnCode, pfnDescription, pfnSpec, pfnUnit, pfnUsage, pfnQuantity, pfnRate, pfnAmount}) {
        if (schema.findFieldSchema(name) && schema.findFieldSchema(c_sSSPrefix + name))
            changes.append(name + " <> " + c_sSSPrefix + name);
    }
    // The order of the tests matters: a deleted row gives 2 even if its values differ too, and a
    // row with no submitted key gives 1 before null copies are compared. With nothing to compare,
    // "false" keeps the expression well formed.
    return ORBFieldSchema::calculated(
        pfnSymbol, DataType::Integer,
        QStringLiteral("IIF(IsRealDel, 2, IIF(IsNull(%1), 1, IIF(%2, 3, 0)))")
            .arg(c_sSSPrefix + schema.primaryKey(), changes.isEmpty() ? "false" : changes.join(" or ")));
}

void addAuditFields(ORBTableSchema& schema, const Table& table)
{
    for (const Field& field : table.fields) {
        // Links get no copy here. A table that needs the submitted value of a link must declare
        // that copy itself, as the project summary does for its node.
        if (table.use != Use::Submitted || field.use != Use::Submitted || field.schema.kind == FieldKind::Link)
            continue;
        for (ORBFieldSchema& copy : keptValuesOf(field.schema, c_sSSPrefix))
            schema.addField(readOnlyField(std::move(copy)));
    }
    // The remark is the one column of these three that stays writable. The symbol comes last
    // because it reads IsRealDel and the copies added above.
    if (isAuditedRowTable(table)) {
        schema.addField(readOnlyField(ORBFieldSchema::data(pfnIsRealDel, DataType::Boolean, "false")));
        schema.addField(ORBFieldSchema::data(pfnAuditingDeltaRemark, DataType::LongText));
        schema.addField(symbolField(schema));
    }
}

ORBTableSchema businessSchema(const Table& table, bool forAudit)
{
    ORBTableSchema schema = emptySchema(table, table.fullName);
    for (const Field& field : table.fields) {
        // Nesting is tested before use, so a nested table is built for both databases whatever the
        // use of its field.
        if (field.nested)
            schema.addField(ORBFieldSchema::nestedTable(field.schema.name, businessSchema(*field.nested, forAudit)));
        else if (field.use != Use::TwinOnly && (forAudit || field.use != Use::AuditOnly))
            schema.addField(field.schema);
    }
    // The GUID is added to the schema and not to the declaration, so it gets neither an `_SS_`
    // copy nor a place in the twin.
    if (isAuditedRowTable(table))
        schema.addField(required(texts({pfnGUID})).front().schema);
    if (forAudit)
        addAuditFields(schema, table);
    return schema;
}

ORBFieldSchema twinLink(ORBFieldSchema link)
{
    link.required = true;
    return link;
}

/// A twin keeps the submitted row's values under their own names, links included, as plain data, and the contract's
/// figures under `HT_`.
ORBTableSchema twinSchema(const Table& table, const QString& fullName)
{
    ORBTableSchema schema = emptySchema(table, fullName);
    // The twin has a key of its own. The declared key turns into a required link of the same name
    // to the business row that owns the twin.
    schema.addField(ORBFieldSchema::key(pfnAudiID));
    for (const Field& field : table.fields) {
        if (field.schema.kind == FieldKind::Key) {
            schema.addField(twinLink(ORBFieldSchema::owningLink(field.schema.name, table.fullName, dbnBusinessDB)));
        } else if (field.use == Use::Submitted || field.use == Use::TwinOnly) {
            for (ORBFieldSchema& kept : keptValuesOf(field.schema, {}))
                schema.addField(std::move(kept));
        }
    }
    // This runs after the loop because it picks from the fields the twin already has. The pointer
    // is looked up anew on each pass, since adding a field may move the others.
    for (const QString& name : {pfnCode, pfnCostTypeID, pfnQuantity, pfnRate, pfnMarketRate, pfnAmount, pfnBaseAmount,
                                pfnBaseAmountExpr, pfnCostRatio, pfnJS_ContractRate}) {
        if (const ORBFieldSchema* field = schema.findFieldSchema(name))
            schema.addField(ORBFieldSchema::data(c_sHTPrefix + name, field->dataType));
    }
    return schema;
}

} // namespace

Schemas pricedSchemas(const Tables& tables)
{
    Schemas schemas;
    for (const Table& table : tables) {
        if (table.use != Use::AuditOnly)
            schemas.push_back(businessSchema(table, false));
    }
    return schemas;
}

Schemas auditSchemas(const Tables& tables)
{
    Schemas schemas;
    for (const Table& table : tables)
        schemas.push_back(businessSchema(table, true));
    return schemas;
}

Schemas twinSchemas(const Tables& tables)
{
    Schemas schemas;
    for (const Table& table : tables) {
        if (table.hasTwins)
            schemas.push_back(twinSchema(table, table.fullName));
        for (const Field& field : table.fields) {
            // A nested table gets a flat twin table even if its outer table has no twins. Being
            // flat, it needs a second link to name the outer row it came from.
            if (const NestedTwinTable* flat = field.nested ? findNestedTwinOf(field.nested->fullName) : nullptr) {
                schemas.push_back(twinSchema(*field.nested, flat->twinTable));
                schemas.back().addField(
                    twinLink(ORBFieldSchema::referringLink(flat->ownerField, flat->ownerTable, dbnBusinessDB)));
            }
        }
    }
    return schemas;
}

} // namespace declarations

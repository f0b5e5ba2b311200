/*
 * Builds models whose tables are keyed by a field named ID, from a single bare table up to one
 * rich sample. schemaOf makes a schema, modelOf wraps it in a model as the first table of the
 * first database, and addRow fills it; richModel puts all three together.
 */
#pragma once

#include "ORB.h"

/// Models for the tests of the file format and the JSON form.
namespace stored {

using Field = ORBFieldSchema;

inline ORBTableSchema schemaOf(const QString& name, std::initializer_list<Field> fields,
                               TableKind kind = TableKind::Rows)
{
    ORBTableSchema schema(name, kind);
    schema.addField(Field::key("ID"));
    for (const Field& field : fields)
        schema.addField(field);
    return schema;
}

inline ORBModel modelOf(const ORBTableSchema& schema)
{
    ORBModel model = ORBModel::create();
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    model.addDatabase("Main", "Alias").addTable(schema);
    return model;
}

// QVariantMap is sorted by key, so fields are set in alphabetical order, not as written: Code, ID,
// PID, Quantity. Without an ID among the values, the row keeps the one from newRecord.
inline ORBRecord addRow(const ORBTable& table, const QVariantMap& values = {})
{
    ORBRecord row = table.newRecord();
    for (auto value = values.begin(); value != values.end(); ++value)
        row.setValue(value.key(), value.value());
    table.append(row);
    return row;
}

/// Every kind of field and every attribute, with ids out of order and used-up ids above the last row.
inline ORBModel richModel()
{
    const ORBTableSchema notes = schemaOf("Note", {Field::data("Text", DataType::LongText)});
    const ORBTableSchema steps =
        schemaOf("Step", {Field::nestedTable("Notes", notes), Field::data("Name", DataType::Text)});
    ORBTableSchema bills = schemaOf(
        "FBFX:Bill",
        {Field::owningLink("PID", "FBFX:Bill"),
         Field::referringLink("InfoID", "Info", "Other"),
         Field::nestedTable("Steps", steps),
         {.name = "Code", .kind = FieldKind::AltData, .displayName = "编码", .required = true, .trimSpace = true},
         Field::data("Locked", DataType::Boolean, "true"),
         Field::data("Rate", DataType::Float, "1.5"),
         Field::expression("Quantity", DataType::Float),
         Field::calculated("Amount", DataType::Float, "Rate * Quantity")});
    bills.setDisplayName("清单");

    ORBModel model = modelOf(bills);
    // The scope inside modelOf has ended by now, so adding the second database needs its own.
    const ModeScope schemaChange(model, ModelMode::SchemaChange);
    const ORBTableSchema info = schemaOf("Info", {Field::data("Name", DataType::Text)}, TableKind::Properties);
    model.addDatabase("Other").addTable(info)[0].setAsString("Name", "挖土方");

    const ORBTable table = model[0][0];
    const ORBRecord child = addRow(table, {{"ID", 7}, {"PID", 0}, {"Code", "挖土方"}, {"Quantity", "2+3"}});
    // Locked and Rate are emptied although the schema gives them defaults, whereas the child row
    // leaves them unset; the two cases must stay distinct. This parent has id 0 and follows its
    // child.
    const ORBRecord parent = addRow(table, {{"ID", 0}, {"InfoID", 1}, {"Locked", {}}, {"Rate", {}}});
    addRow(addRow(child.asTable("Steps"), {{"Name", "a"}}).asTable("Notes"), {{"Text", "deep"}});
    addRow(parent.asTable("Steps"), {{"Name", "b"}});
    addRow(parent.asTable("Steps"), {{"Name", "a"}});
    addRow(parent.asTable("Steps"), {{"ID", 30}}).Delete();
    addRow(table, {{"ID", 40}}).Delete();
    return model;
}

} // namespace stored

/*
 * Builds a small model for tests to edit, with or without rows. The constructor declares the
 * tables in schema-change mode and adds no rows; fill then puts in a fixed set through add, and
 * the fixture at the end does both. The table members refer into the model, so what is changed
 * through them is changed there.
 */
#pragma once

#include "ORB.h"
#include "TestSupport.h"

#include <initializer_list>

/// A unit in miniature with every kind of ownership: a tree of bills, norms with nested steps, lines that belong to
/// both a bill and a norm and refer to a resource, and twins in a second database.
struct SmallUnit
{
    using Field = ORBFieldSchema;
    using Cells = std::initializer_list<std::pair<const char*, QVariant>>;

    static ORBTableSchema schemaOf(const QString& name, std::initializer_list<Field> fields,
                                   TableKind kind = TableKind::Rows)
    {
        ORBTableSchema schema(name, kind);
        for (const Field& field : fields)
            schema.addField(field);
        return schema;
    }

    // The id replaces the one given by newRecord, and the cells are set before the row is
    // appended, so it enters the table complete. Returning the row lets a caller go on to its
    // nested table.
    static ORBRecord add(const ORBTable& table, int id, Cells cells = {})
    {
        const ORBRecord row = table.newRecord();
        row.setID(id);
        for (const auto& [field, value] : cells)
            row.setValue(field, value);
        table.append(row);
        return row;
    }

    // Keeps the order of iteration, so comparing two results also compares the order of their
    // rows.
    template <class Rows>
    static std::vector<int> idsOf(const Rows& rows)
    {
        std::vector<int> ids;
        for (const ORBRecord& row : rows)
            ids.push_back(row.id());
        return ids;
    }

    SmallUnit()
    {
        using enum DataType;
        const ModeScope schemaChange(model, ModelMode::SchemaChange);
        const ORBDatabase business = model.addDatabase("Business");
        const ORBDatabase audit = model.addDatabase("Audit");
        const Field steps =
            Field::nestedTable("Steps", schemaOf("Step", {Field::key("StepID"), Field::data("Value", Float)}));

        // Details are declared before their masters, so that no order holds by accident.
        resources = business.addTable(schemaOf("Res", {Field::key("ResID"), Field::data("Value", Float), steps}));
        lines = business.addTable(schemaOf("A:Line", {Field::key("LineID"), Field::owningLink("BillID", "A:Bill"),
                                                      Field::owningLink("NormID", "A:Norm"),
                                                      Field::referringLink("ResID", "Res"), Field::data("Value", Float),
                                                      Field::calculated("Amount", Float, "Value * ResID.Value")}));
        // With the rows of fill, norm 1 comes to 20.75: its first line gives 2 * 10, the second
        // gives 0 because its resource is missing, and the steps add 0.25 and 0.5.
        norms = business.addTable(schemaOf(
            "A:Norm", {Field::key("NormID"), Field::owningLink("BillID", "A:Bill"), Field::data("Value", Float), steps,
                       Field::calculated("Amount", Float, "Line.Amount[NormID = Self.NormID].SUM + Steps.Value.SUM")}));
        // The link to its own table makes the tree. A bill's own Value isn't part of Amount: bill
        // 1 has Value 4, yet gets just the 20.75 that bill 2 takes from norm 1.
        bills = business.addTable(schemaOf(
            "A:Bill",
            {Field::key("BillID"), Field::owningLink("PID", "A:Bill"), Field::data("Value", Float),
             Field::data("Code", Text), Field::data("Done", Boolean), Field::data("Kind", Integer),
             Field::expression("Quantity", Float),
             Field::calculated("Amount", Float,
                               "Norm.Amount[BillID = Self.BillID].SUM + Bill.Amount[PID = Self.BillID].SUM")}));
        macros = business.addTable(
            schemaOf("Macro", {Field::key("MacroID"), Field::data("Total", Float, "1200.5")}, TableKind::Properties));
        billTwins =
            audit.addTable(schemaOf("A:Bill", {Field::key("TwinID"), Field::owningLink("BillID", "A:Bill", "Business"),
                                               Field::data("Value", Float)}));
        // StepID alone is ambiguous, as each norm numbers its own steps; NormID tells which norm
        // is meant.
        stepTwins = audit.addTable(
            schemaOf("StepTwin", {Field::key("TwinID"), Field::owningLink("StepID", "Step", "Business"),
                                  Field::referringLink("NormID", "A:Norm", "Business"), Field::data("Value", Float),
                                  Field::calculated("Amount", Float, "StepID.Value + Value")}));
    }

    /// Bill 1 holds bills 3 and 2, in that order; bill 4 stands alone. Both norms have a step 1.
    void fill() const
    {
        add(resources, 1, {{"Value", 10}});
        // Bill 3 comes in before its parent, bill 1, so a link may name a row that doesn't exist
        // yet, and ids differ from positions.
        add(bills, 3, {{"PID", 1}, {"Code", "O'Neil"}, {"Kind", 2}, {"Done", true}, {"Value", 1.5}});
        add(bills, 1, {{"Code", "010"}, {"Kind", 1}, {"Quantity", "Value * 2"}, {"Value", 4}});
        add(bills, 4, {{"Kind", 2}, {"Done", false}});
        add(bills, 2, {{"PID", 1}, {"Code", "土方"}, {"Kind", 0}});
        const ORBTable steps = add(norms, 1, {{"BillID", 2}}).asTable("Steps");
        add(steps, 1, {{"Value", 0.25}});
        add(steps, 2, {{"Value", 0.5}});
        add(add(norms, 2, {{"BillID", 4}}).asTable("Steps"), 1, {{"Value", 7}});
        add(lines, 1, {{"BillID", 2}, {"NormID", 1}, {"ResID", 1}, {"Value", 2}});
        add(lines, 2, {{"BillID", 2}, {"NormID", 1}, {"ResID", 99}, {"Value", 3}});
        add(billTwins, 7, {{"BillID", 2}});
        add(billTwins, 8, {{"BillID", 4}});
        add(stepTwins, 5, {{"NormID", 1}, {"StepID", 1}});
        add(stepTwins, 6, {{"NormID", 2}, {"StepID", 1}});
    }

    ORBModel model = ORBModel::create();
    ORBTable resources;
    ORBTable lines;
    ORBTable norms;
    ORBTable bills;
    ORBTable macros;
    ORBTable billTwins;
    ORBTable stepTwins;
};

// GoogleTest builds a new fixture object for each test, so tests may change the rows without
// affecting each other. Protected inheritance lets them use the tables by name.
class FilledUnitTest : public testing::Test, protected SmallUnit
{
protected:
    using Ids = std::vector<int>;

    FilledUnitTest() { fill(); }
};

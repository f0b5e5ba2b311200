#pragma once

#include "DataFolder.h"
#include "UnitComposer.h"

/// A unit of one bill, 10 m3 that use 2 of cement each at 5: 100 of work, and 111.18 with levies and tax.
struct OneBillUnit : UnitComposer
{
    explicit OneBillUnit(const ORBModel& unit, const QString& cementCode = "C1")
        : UnitComposer(unit), cement(addResource(cementCode, "水泥", CostType::Material, 5)), title(addTitle("土建")),
          bill(addBill(title, "0101", "垫层", "10")), norm(addNorm(bill, "1-1", "混凝土", "QDL")),
          line(addLine(norm, cement, 2))
    {}

    ORBRecord cement;
    ORBRecord title;
    ORBRecord bill;
    ORBRecord norm;
    ORBRecord line;
};

/// Declares what the table now holds, nested tables included, to be what was submitted.
inline void takeAsSubmitted(const ORBTable& table)
{
    for (const ORBRecord& row : table) {
        for (const ORBFieldSchema& field : table.tableSchema()) {
            if (field.nestedTableSchema)
                takeAsSubmitted(row.asTable(field.name));
            else if (const ORBField copy = row.findField(c_sSSPrefix + field.name))
                copy.setAsVariant(row.value(field.name));
        }
    }
}

inline void takeAsSubmitted(const ORBModel& model)
{
    for (const ORBTable& table : model[0].tables())
        takeAsSubmitted(table);
}

inline ORBRecord addNode(const ORBModel& project, const QString& name, NodeType type = NodeType::Unit,
                         int parentID = rootNodeID)
{
    return appendRow(businessTable(project, ptnBidNode),
                     {{pfnNodeName, name}, {pfnNodeType, static_cast<int>(type)}, {pfnPID, parentID}});
}

/// The fields of each row as one text, joined by "|".
inline QStringList rowTexts(const ORBTable& table, const QStringList& fields)
{
    QStringList rows;
    for (const ORBRecord& row : table) {
        QStringList cells;
        for (const QString& field : fields)
            cells.append(row.asString(field));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

/*
 * Appends rows to a unit's tables and links each to the row above it. Every operation ends in
 * appendRow, either through `add`, where the caller names the links, or through appendItem, which
 * works them out from the parent. Since a link holds the parent's id, a unit is filled from the
 * top down, and a resource has to exist before the lines that use it.
 */
#include "UnitComposer.h"

#include "VELORBUtils.h"

namespace {

/// A row of `table` below `parent`. A child in the parent's own table also takes over the links to their owners.
ORBRecord appendItem(const ORBTable& table, const ORBRecord& parent, QVariantMap values)
{
    // Across tables, the link field bears the name of the parent's primary key: a norm below a
    // bill gets the bill's id in BQItemID.
    if (parent.table() != table) {
        values.insert(parent.tableSchema().primaryKey(), parent.id());
        return appendRow(table, values);
    }
    // A sub-norm thus belongs to the same bill as its parent norm, and its QDL reads that bill's
    // quantity.
    for (const ORBFieldSchema& field : table.tableSchema()) {
        if (field.owning)
            values.insert(field.name, parent.value(field.name));
    }
    // Set after the loop, so that it holds the parent's own id even if the loop has copied a PID.
    values.insert(pfnPID, parent.id());
    return appendRow(table, values);
}

} // namespace

ORBRecord appendRow(const ORBTable& table, const QVariantMap& values)
{
    ORBRecord row = table.newRecord();
    for (auto value = values.begin(); value != values.end(); ++value)
        row.setValue(value.key(), value.value());
    table.append(row);
    return row;
}

ORBRecord UnitComposer::add(const QString& table, const QVariantMap& values) const
{
    return appendRow(businessTable(m_unit, table), values);
}

// Both rates start equal, so the resource costs the same whether the unit is priced by market or
// by budget rates.
ORBRecord UnitComposer::addResource(const QString& code, const QString& description, CostType type, double rate) const
{
    return add(ptnResource, {{pfnCode, code},
                             {pfnDescription, description},
                             {pfnCostTypeID, static_cast<int>(type)},
                             {pfnBudgetRate, rate},
                             {pfnMarketRate, rate}});
}

ORBRecord UnitComposer::addTitle(const QString& description, const ORBRecord& parent) const
{
    // The presence of the table of bill titles tells a bill unit from a norm unit. Without a
    // parent, PID gets an empty value and the title stands at the top.
    return add(findBusinessTable(m_unit, ptnFBFXBQItemTitle) ? ptnFBFXBQItemTitle : ptnFBFXNormItemTitle,
               {{pfnDescription, description}, {pfnPID, parent ? QVariant(parent.id()) : QVariant()}});
}

ORBRecord UnitComposer::addBill(const ORBRecord& title, const QString& code, const QString& description,
                                const QString& quantity) const
{
    return appendItem(businessTable(m_unit, ptnFBFXBQItem), title,
                      {{pfnCode, code}, {pfnDescription, description}, {pfnQuantityExpr, quantity}});
}

ORBRecord UnitComposer::addNorm(const ORBRecord& parent, const QString& code, const QString& description,
                                const QString& quantity) const
{
    // The table is looked up from the parent's namespace, so the same call serves norms of bills
    // and of measure items.
    return appendItem(VELORBUtils::getTableInSameNameSpace(parent, ptnNormItem), parent,
                      {{pfnCode, code},
                       {pfn_Code, code},
                       {pfnDescription, description},
                       {pfnQuantityExpr, quantity},
                       {pfnNormItemType, static_cast<int>(NormItemType::Norm)}});
}

ORBRecord UnitComposer::addLine(const ORBRecord& norm, const ORBRecord& resource, double usage) const
{
    // Only Usage enters the line's quantity; OriginalUsage keeps the starting figure beside it.
    return appendItem(VELORBUtils::getTableInSameNameSpace(norm, ptnLMMDetail), norm,
                      {{pfnResID, resource.id()}, {pfnOriginalUsage, usage}, {pfnUsage, usage}});
}

ORBRecord UnitComposer::addMeasureTitle(const QString& description) const
{
    return add(ptnCSXMMeasureItemTitle, {{pfnDescription, description}});
}

ORBRecord UnitComposer::addMeasure(const ORBRecord& parent, const QString& code, const QString& description,
                                   EstiStyle style, const QString& quantity) const
{
    return appendItem(businessTable(m_unit, ptnCSXMMeasureItem), parent,
                      {{pfnCode, code},
                       {pfnDescription, description},
                       {pfnQuantityExpr, quantity},
                       {pfnEstiStyle, static_cast<int>(style)},
                       {pfnIsQuantifiableBill, style == EstiStyle::Bill}});
}

ORBRecord UnitComposer::addFormulaMeasure(const ORBRecord& parent, const QString& code, const QString& description,
                                          const QString& base, double ratio) const
{
    // The item comes first because its formula row needs its id. Its quantity is left at the
    // default of 1, so the item is worth just what the formula gives.
    ORBRecord measure = addMeasure(parent, code, description, EstiStyle::Formula);
    add(ptnCSXMFormulaEstiItem,
        {{pfnMeasureItemID, measure.id()}, {pfnBaseAmount, base}, {pfnCostRatio, ratio}, {pfnBaseAmountRemark, base}});
    return measure;
}

#pragma once

#include "Templates.h"

#include <vector>

/// The words in which the templates are declared.
namespace declarations {

/// The template being declared, and the ways in which templates differ.
struct Edition
{
    bool isProject() const { return which == Template::Project || which == Template::SettlementProject; }
    bool isSettlement() const
    {
        return which == Template::SettlementProject || which == Template::SettlementUnitInside ||
               which == Template::SettlementUnitOutside;
    }
    VELEstiType estiType() const
    {
        if (which == Template::BidEditor || which == Template::BuildingEditor)
            return VELEstiType::None;
        return which == Template::NormUnit ? VELEstiType::Norm : VELEstiType::BillList;
    }

    Template which;
};

/// Where a field, or a table, appears.
enum class Use {
    Submitted, ///< priced and audit; in the audit a field also has its `_SS_` copy and its place in the twin
    Unaudited, ///< priced and audit, without copies: view settings, and the workings of formulas
    AuditOnly,
    TwinOnly, ///< of a field
};

struct Table;

struct Field
{
    ORBFieldSchema schema;
    Use use = Use::Submitted;
    std::shared_ptr<const Table> nested;
};
using Fields = std::vector<Field>;

struct Table
{
    QString fullName;
    QString displayName;
    Fields fields;
    bool hasTwins = false;
    Use use = Use::Submitted;
    TableKind kind = TableKind::Rows;
};
using Tables = std::vector<Table>;
using Schemas = std::vector<ORBTableSchema>;

constexpr bool withTwins = true;
constexpr bool noTwins = false;

template <class Item>
std::vector<Item> operator+(std::vector<Item> first, const std::vector<Item>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

template <class Item>
std::vector<Item> onlyIf(bool condition, std::vector<Item> items)
{
    return condition ? std::move(items) : std::vector<Item>();
}

Fields key(const QString& name);
/// The key and the parent link of a tree, whose parents own their children.
Fields tree(const QString& keyName, const QString& table);
Fields ownedBy(const QString& link, const QString& master);
Fields refersTo(const QString& link, const QString& master);
Fields texts(const QStringList& names);
Fields longTexts(const QStringList& names);
Fields integers(const QStringList& names);
Fields floats(const QStringList& names);
Fields flags(const QStringList& names);
Fields withDefault(const QString& name, DataType type, const QString& defaultExpression);
Fields expression(const QString& name, DataType type);
Fields formula(const QString& name, const QString& text, DataType type = DataType::Float);
/// A formula rounded to cents.
Fields money(const QString& name, const QString& text);
Fields nested(const QString& name, Table table);

Fields unaudited(Fields fields);
Fields auditOnly(Fields fields);
Fields twinOnly(Fields fields);
Fields required(Fields fields);
/// Fields that no user may set.
Fields readOnly(Fields fields);
/// Audit-only copies of the fields, under a prefix. They are read-only but for the copies of audited values, which
/// must go with those values when a unit is only submitted.
Fields copiesOf(const QString& prefix, Fields fields);

Table unauditedTable(const QString& fullName, const QString& displayName, Fields fields);
Table auditOnlyTable(const QString& fullName, const QString& displayName, Fields fields);
Table propertyTable(const QString& fullName, const QString& displayName, const Fields& fields,
                    Use use = Use::Submitted);

/// The sum of `field` over the rows of `table` whose `link` holds this row's `keyName`.
QString sumOf(const QString& table, const QString& field, const QString& link, const QString& keyName,
              const QString& condition = {});

// Groups of fields that several tables have.
Fields itemTexts();
Fields quantityFields();
Fields baseAmountFields();
Fields summaryFields(const QString& table);
Fields resourceIdentity();
Fields resourcePrices(const Edition& edition);
/// A tree of amounts, each a quantity at a rate.
Table amountTree(const QString& fullName, const QString& displayName, const QString& keyName, const Fields& more = {});

Tables workTables(const Edition& edition);
Tables feeTables();
Tables unitTables(const Edition& edition);
Tables projectTables(const Edition& edition);
Tables sharedTables(const Edition& edition);
Tables funcDataTables();
void addTemplateRows(const ORBModel& model, const Edition& edition);

Schemas pricedSchemas(const Tables& tables);
/// The business database of the audit template.
Schemas auditSchemas(const Tables& tables);
/// Its audit database.
Schemas twinSchemas(const Tables& tables);

} // namespace declarations

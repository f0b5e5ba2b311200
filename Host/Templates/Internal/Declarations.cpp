/*
 * Provides the building blocks from which tables are declared: functions that return lists of
 * fields, joined with "+". The basic ones wrap a single schema call, the modifiers take a list by
 * value, change each field and hand the list back, and the composites at the end combine both into
 * groups that many tables can share. Modifiers apply from the inside out, so their nesting decides
 * the result wherever two of them set the same property.
 */
#include "Declarations.h"

namespace declarations {

namespace {

Fields dataFields(const QStringList& names, DataType type)
{
    Fields fields;
    for (const QString& name : names)
        fields.push_back({ORBFieldSchema::data(name, type)});
    return fields;
}

Fields usedAs(Use use, Fields fields)
{
    // Overwrites whatever use was set before: auditOnly(unaudited(x)) ends as audit-only. In a
    // mixed group, mark the parts first and join them afterwards.
    for (Field& field : fields)
        field.use = use;
    return fields;
}

} // namespace

Fields key(const QString& name)
{
    return {{ORBFieldSchema::key(name)}};
}

Fields tree(const QString& keyName, const QString& table)
{
    // The parent link points back to the table itself, so `table` must be the full name of the
    // table being declared.
    return key(keyName) + ownedBy(pfnPID, table);
}

Fields ownedBy(const QString& link, const QString& master)
{
    return {{ORBFieldSchema::owningLink(link, master)}};
}

Fields refersTo(const QString& link, const QString& master)
{
    return {{ORBFieldSchema::referringLink(link, master)}};
}

// clang-format off
Fields texts(const QStringList& names) { return dataFields(names, DataType::Text); }
Fields longTexts(const QStringList& names) { return dataFields(names, DataType::LongText); }
Fields integers(const QStringList& names) { return dataFields(names, DataType::Integer); }
Fields floats(const QStringList& names) { return dataFields(names, DataType::Float); }
Fields flags(const QStringList& names) { return dataFields(names, DataType::Boolean); }

Fields unaudited(Fields fields) { return usedAs(Use::Unaudited, std::move(fields)); }
Fields auditOnly(Fields fields) { return usedAs(Use::AuditOnly, std::move(fields)); }
Fields twinOnly(Fields fields) { return usedAs(Use::TwinOnly, std::move(fields)); }
// clang-format on

Fields withDefault(const QString& name, DataType type, const QString& defaultExpression)
{
    return {{ORBFieldSchema::data(name, type, defaultExpression)}};
}

Fields expression(const QString& name, DataType type)
{
    return {{ORBFieldSchema::expression(name, type)}};
}

Fields formula(const QString& name, const QString& text, DataType type)
{
    return {{ORBFieldSchema::calculated(name, type, text)}};
}

Fields money(const QString& name, const QString& text)
{
    // The text becomes the first argument of FRound: "Quantity * Rate" gives "FRound(Quantity *
    // Rate, 2)".
    return formula(name, "FRound(" + text + ", 2)");
}

Fields nested(const QString& name, Table table)
{
    // The inner table is held by a shared pointer, so copies of this field share one declaration
    // instead of duplicating it.
    return {
        {{.name = name, .kind = FieldKind::NestedTable}, Use::Unaudited, std::make_shared<Table>(std::move(table))}};
}

Fields required(Fields fields)
{
    // Leaves the field's use alone, so it can be nested with the use modifiers in either order.
    for (Field& field : fields)
        field.schema.required = true;
    return fields;
}

Fields readOnly(Fields fields)
{
    for (Field& field : fields)
        field.schema.readOnly = true;
    return fields;
}

Fields copiesOf(const QString& prefix, Fields fields)
{
    // The field is replaced, not adjusted: only its name and data type survive, while a formula, a
    // link or a required mark is lost. With the prefix "_SS_", a calculated Quantity becomes a
    // plain stored _SS_Quantity.
    for (Field& field : fields)
        field = {ORBFieldSchema::data(prefix + field.schema.name, field.schema.dataType), Use::AuditOnly};
    // Copies under c_sSDPrefix stay writable; those under another prefix become read-only.
    return prefix == c_sSDPrefix ? fields : readOnly(std::move(fields));
}

Table unauditedTable(const QString& fullName, const QString& displayName, Fields fields)
{
    return {fullName, displayName, std::move(fields), noTwins, Use::Unaudited};
}

Table auditOnlyTable(const QString& fullName, const QString& displayName, Fields fields)
{
    return {fullName, displayName, std::move(fields), noTwins, Use::AuditOnly};
}

Table propertyTable(const QString& fullName, const QString& displayName, const Fields& fields, Use use)
{
    // The key is marked unaudited whatever use the table itself has, and callers must not pass a
    // key of their own.
    return {fullName, displayName, unaudited(key(pfnID)) + fields, noTwins, use, TableKind::Properties};
}

QString sumOf(const QString& table, const QString& field, const QString& link, const QString& keyName,
              const QString& condition)
{
    const QString more = condition.isEmpty() ? QString() : " and " + condition;
    // For table T, field Amount, link ItemID and key ID this gives "T.Amount[ItemID =
    // Self.ID].SUM"; a condition "Flag" makes it "T.Amount[ItemID = Self.ID and Flag].SUM". All
    // arguments go into one arg call, so a "%1" inside a condition is not replaced.
    return QStringLiteral("%1.%2[%3 = Self.%4%5].SUM").arg(table, field, link, keyName, more);
}

Fields itemTexts()
{
    return texts({pfnSequenceNo, pfnCode, pfnDescription, pfnUnit, pfnSpec});
}

Fields quantityFields()
{
    // The formula names QuantityExpr literally, so it breaks if the field behind pfnQuantityExpr
    // is renamed. An expression worth 1.23456 gives the quantity 1.2346.
    return expression(pfnQuantityExpr, DataType::Text) + formula(pfnQuantity, "FRound(QuantityExpr, 4)");
}

/// An amount that is a percentage of a base; without a ratio, the whole base.
Fields baseAmountFields()
{
    // A base of 200 with a ratio of 15 gives 30, and with no ratio 200 * 100 / 100 = 200. A ratio
    // of 0 is not the same as none: it gives 0.
    return expression(pfnBaseAmount, DataType::Float) + floats({pfnCostRatio}) +
           money(pfnAmount, "BaseAmount * IIF(IsNull(CostRatio), 100, CostRatio) / 100");
}

Fields summaryFields(const QString& table)
{
    return tree(pfnSummaryID, table) +
           texts({pfnSequenceNo, pfnCostCode, pfnDescription, pfnBDSBaseAmount, pfnRemark}) +
           integers({pfnGrossRateTypeID}) + baseAmountFields() + unaudited(flags({pfnOutput, pfnIsVisible}));
}

Fields resourceIdentity()
{
    return texts({pfnCode, pfnDescription, pfnSpec, pfnUnit}) + integers({pfnCostTypeID}) +
           floats({pfnBudgetRate, pfnMarketRate});
}

Fields resourcePrices(const Edition& edition)
{
    return floats({pfnTaxRatio, pfnBudgetTaxRate, pfnMarketTaxRate, pfnVATResFactor, pfnLimitRate, pfnSaveCostRatio}) +
           integers({pfnSupplyTypeID}) + flags({pfnIsProvisional}) +
           unaudited(floats({pfn_VATResFactor, pfnOriginalVATResFactor, pfnProvinceRate}) +
                     integers({pfnRatePrecision})) +
           auditOnly(flags({pfnIsHTW})) +
           onlyIf(edition.isSettlement(), floats({pfnJS_AdjustMarketRate, pfnJS_ContractTaxRatio}));
}

Table amountTree(const QString& fullName, const QString& displayName, const QString& keyName, const Fields& more)
{
    // Quantity is a plain number here, so `more` must not bring in quantityFields, which declares
    // the same name. A quantity of 2.5 at a rate of 1.333 gives 3.3325, stored as 3.33.
    return {fullName, displayName,
            tree(keyName, fullName) + itemTexts() + floats({pfnQuantity, pfnRate}) +
                money(pfnAmount, "Quantity * Rate") + texts({pfnRemark}) + more,
            withTwins};
}

} // namespace declarations

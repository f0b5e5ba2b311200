/*
 * Decides whether an audit still holds the values of the priced file that it was made from.
 * Submitted values live in two places: prefixed copies in the audit's own rows, and twin rows in
 * the auditing database. Comparison walks the priced tables, matches rows by ID and checks both
 * places, collecting differences as text. Twins are counted on the way, so that a final pass over
 * the auditing tables can find ones that belong to no priced row.
 */
#include "SubmittedSide.h"

#include "KAVAuditingDBUtils.h"

namespace {

/// The row from which a priced row takes what it has no field for: a measure's formula, or else its resource.
ORBRecord lenderOf(const ORBRecord& row)
{
    if (row.table().isSelfName(ptnCSXMMeasureItem)) {
        const bool byFormula = row.asEnum<EstiStyle>(pfnEstiStyle) == EstiStyle::Formula;
        // A measure that is not priced by formula has no lender, and the null record makes the
        // caller fall through.
        return byFormula ? row.database().table(ptnCSXMFormulaEstiItem).locate(pfnMeasureItemID, row.id())
                         : ORBRecord();
    }
    const QString& table = row.tableSchema().name();
    const bool hasResource = table == ptnLMMDetail || table == ptnNormItem || table == ptnMixResLMMDetail;
    return hasResource ? row.masterRecord(pfnResID) : ORBRecord();
}

/// What a copy named after `name` has to hold; null when the priced file has no such value.
QVariant pricedValue(const ORBRecord& row, const QString& name)
{
    // The row itself comes first, and the first holder that has the field decides, even if its
    // value there is null.
    for (const ORBRecord& holder : {row, lenderOf(row)}) {
        const QString field = name == pfnBaseAmountExpr ? pfnBaseAmount : name;
        if (!holder || !holder.hasField(field))
            continue;
        // A name with the expression suffix asks for the formula's text, any other for the value.
        // The base amount's formula is read from the base amount field itself, hence the renaming
        // above.
        if (!name.endsWith(c_sExprSuffix))
            return holder.value(field);
        return holder.isNull(field) ? QVariant() : holder.expression(field);
    }
    return {};
}

class Comparison
{
public:
    // Driven by the priced rows, so a row that the audit added is not a difference, while a priced
    // row that it lost is one.
    void compareTables(const ORBTable& audit, const ORBTable& priced)
    {
        for (const ORBRecord& original : priced) {
            if (const ORBRecord row = audit.findByID(original.id())) {
                compareRows(row, original);
                compareTwin(row, original);
            } else {
                note(original, "is missing");
            }
        }
    }

    // Has to run after all the tables are compared, since it relies on the tally from compareTwin.
    // With two twins seen and three in the table, one has no priced row.
    void countTwins(const ORBTable& twins)
    {
        if (twins.recordCount() != m_twinsSeen.value(twins.fullName()))
            differences.append(twins.fullName() + " has twins of no priced row");
    }

    QStringList differences;

private:
    void compareRows(const ORBRecord& row, const ORBRecord& original)
    {
        // Checked before the prefix rule below, because a unit node's submitted floor area has to
        // be null whatever the priced file says.
        const bool isUnitNode = row.hasField(pfnNodeType) && row.asEnum<NodeType>(pfnNodeType) == NodeType::Unit;
        for (const ORBFieldSchema& field : row.tableSchema()) {
            if (field.kind == FieldKind::NestedTable)
                compareTables(row.asTable(field.name), original.asTable(field.name));
            else if (isUnitNode && field.name == pfn_SS__FloorArea)
                expect(row, field.name, {});
            else if (field.name.startsWith(c_sSSPrefix))
                expect(row, field.name, pricedValue(original, field.name.mid(c_sSSPrefix.size())));
        }
    }

    void compareTwin(const ORBRecord& row, const ORBRecord& original)
    {
        const TwinSlot slot(row);
        // Rows of a table without twins have nothing more to compare.
        if (!slot.table())
            return;
        const ORBRecord twin = slot.find();
        if (!twin)
            return note(row, "has no twin");
        ++m_twinsSeen[slot.table().fullName()];
        // Where budget rates count, a line's twin shows its resource's as the market rate too.
        const bool byBudgetRate =
            row.tableSchema().name() == ptnLMMDetail && !optionValue(row.model(), pfnEstiByMarketRate).toBool();
        for (const ORBFieldSchema& field : twin.tableSchema()) {
            const bool isLink = field.kind == FieldKind::Key || field.kind == FieldKind::Link;
            // Keys and links tie the twin into the audit's own tables, so they are not compared
            // with priced values.
            if (!isLink && !field.name.startsWith(c_sHTPrefix)) {
                const bool swapped = byBudgetRate && field.name == pfnMarketRate;
                expect(twin, field.name, pricedValue(original, swapped ? pfnBudgetRate : field.name));
            }
        }
    }

    void expect(const ORBRecord& row, const QString& field, const QVariant& wanted)
    {
        const QVariant held = row.value(field);
        if (field == pfn_SS_MixResTypeID && held.toInt() == wanted.toInt()) // a norm keeps "none" as 0
            return;
        // Null is compared apart from the text, as a null and an empty string both read as "".
        // Comparing texts lets an integer 5 equal a floating-point 5.
        if (held.isNull() != wanted.isNull() || held.toString() != wanted.toString())
            note(row, QStringLiteral("%1 is \"%2\", not \"%3\"").arg(field, held.toString(), wanted.toString()));
    }

    void note(const ORBRecord& row, const QString& text)
    {
        // The free text is filled in last, so a percent sign and digit within it are not taken for
        // a placeholder.
        differences.append(
            QStringLiteral("%1 %2 %3: %4").arg(row.database().name(), row.table().fullName()).arg(row.id()).arg(text));
    }

    QHash<QString, int> m_twinsSeen;
};

} // namespace

testing::AssertionResult keepsSubmittedSide(const ORBModel& audit, const ORBModel& priced)
{
    if (!audit.find(dbnAuditingDB))
        return testing::AssertionFailure() << "it is no audit";
    // Report tables are left out of the comparison.
    const QStringList reports{ptnReport, ptnReportFolder, ptnBuildingReport, ptnBuildingReportFolder, ptnCustomReport};
    Comparison comparison;
    for (const ORBTable& original : priced.find(dbnBusinessDB).tables()) {
        if (!reports.contains(original.fullName()))
            comparison.compareTables(businessTable(audit, original.fullName()), original);
    }
    for (const ORBTable& twins : audit.find(dbnAuditingDB).tables())
        comparison.countTwins(twins);

    if (comparison.differences.isEmpty())
        return testing::AssertionSuccess();
    // Gives the full count but at most the first ten differences, to keep a failure readable.
    return testing::AssertionFailure() << comparison.differences.size() << " differences:\n"
                                       << comparison.differences.mid(0, 10).join(u'\n').toStdString();
}

// The caller picks the column, so the same row can give the submitted or the audited total.
double totalCost(const ORBModel& unit, const QString& field)
{
    return businessTable(unit, ptnCostIndex).locate(pfnCostIndexID, static_cast<int>(CostPart::Total)).asFloat(field);
}

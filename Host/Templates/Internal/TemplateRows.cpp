/*
 * Fills a new model with its first rows, writing most of them through addRow. addTemplateRows
 * picks the path: report types for the function data, a root node for a project, or cost parts
 * and, in an audit, indexes for a unit. The rows are tied together by expression text and by
 * CostPart values used as ids, so the tables and the names in macroTable must exist before the
 * expressions are evaluated.
 */
#include "Declarations.h"

#include "MIRStrings.h"
#include "UnitComposer.h"

/// The rows that a new model starts with.
namespace declarations {

namespace {

void addRow(const ORBModel& model, const QString& tableName, int id, QVariantMap values)
{
    const ORBTable table = businessTable(model, tableName);
    // The map is the function's own copy, so the key can be added to it. An entry already under
    // the key's name would be replaced by the id.
    values.insert(table.tableSchema().primaryKey(), id);
    appendRow(table, values);
}

QString summaryAmounts(std::initializer_list<CostPart> parts)
{
    // The ids are joined into a list, so one part gives "in [x]" and two give "in [x, y]", and the
    // same form serves single rows and bases.
    QStringList ids;
    for (const CostPart part : parts)
        ids.append(intToStr(static_cast<int>(part)));
    return QStringLiteral("Summary.Amount[GrossRateTypeID in [%1]].SUM").arg(ids.join(", "));
}

/// Each part of the cost is a row of the summary, a cost index that reads that row, and a name in the dictionary.
void addCostParts(const ORBModel& model)
{
    struct Part
    {
        CostPart part;
        QString code;
        QString description;
        QString base;
        QVariant ratio;
    };
    using enum CostPart;
    // A base names only parts listed before it, so no row depends on itself. With work 100,
    // measures 20 and other items 5, the levies are based on 120, and the tax on 125 plus the
    // levies.
    const std::vector<Part> parts{
        {Work, "A", "分部分项工程费", "FBFXHJ", {}},
        {Measures, "B", "措施项目费", "CSXMHJ", {}},
        {OtherItems, "C", "其他项目费", "QTXMHJ", {}},
        {Levies, "D", "规费", summaryAmounts({Work, Measures}), 2.0},
        {Tax, "E", "税金", summaryAmounts({Work, Measures, OtherItems, Levies}), 9.0},
        {Total, "F", "工程造价", summaryAmounts({Work, Measures, OtherItems, Levies, Tax}), {}},
    };
    int number = 0;
    for (const Part& row : parts) {
        // The summary row is keyed by its position, while the cost index and the dictionary are
        // keyed by the part. The index finds its row by GrossRateTypeID, so summary rows can be
        // renumbered without breaking it.
        const int id = static_cast<int>(row.part);
        ++number;
        addRow(model, ptnSummary, number,
               {{pfnSequenceNo, number},
                {pfnCostCode, row.code},
                {pfnDescription, row.description},
                {pfnBaseAmount, row.base},
                {pfnCostRatio, row.ratio},
                {pfnGrossRateTypeID, id}});
        addRow(model, ptnCostIndex, id,
               {{pfnCostIndexID, id},
                {pfnCode, row.code},
                {pfnDescription, row.description},
                {pfnValue, summaryAmounts({row.part})}});
        addRow(model, ptnGrossRateTypeDict, id, {{pfnDescription, row.description}});
    }
    // Rows were added in the order of the parts, which need not be the order of their ids.
    businessTable(model, ptnCostIndex).sort(pfnCostIndexID);
}

void addAuditingIndexes(const ORBModel& model)
{
    const auto cost = [](const QString& field, CostPart part) {
        return QStringLiteral("CostIndex.%1[CostIndexID = %2]").arg(field, intToStr(static_cast<int>(part)));
    };
    // The index field holds text, so numbers are rounded and turned into text within the
    // expression.
    const auto shown = [](const QString& value) { return "FloatToStr(FRound(" + value + ", 2))"; };
    // The change is audited minus submitted: 950 against 1000 gives -50, so a reduction is
    // negative.
    const auto change = [&](CostPart part) { return shown(cost(pfnValue, part) + " - " + cost(pfn_SS_Value, part)); };
    const std::vector<std::pair<QString, QString>> indexes{
        {"送审工程造价", shown("SSGCZJDX")},
        {"送审工程造价(大写)", "RMBNum(SSGCZJDX)"},
        {"审定工程造价", shown("SDGCZJDX")},
        {"审定工程造价(大写)", "RMBNum(SDGCZJDX)"},
        {"工程增减金额", change(CostPart::Total)},
        {"审增减比例(%)", "FloatToStr(SZJBL)"},
        {"送审分部分项工程费", shown(cost(pfn_SS_Value, CostPart::Work))},
        {"审定分部分项工程费", shown(cost(pfnValue, CostPart::Work))},
        {"分部分项增减金额", change(CostPart::Work)},
        {"措施项目增减金额", change(CostPart::Measures)},
        {"其他项目增减金额", change(CostPart::OtherItems)},
        {"规费增减金额", change(CostPart::Levies)},
        {"税金增减金额", change(CostPart::Tax)},
    };
    int position = 0;
    // The position sets both the key, from 1, and the index type, from firstAuditingIndexType.
    // Inserting an entry in the middle therefore shifts the types of all later ones. The name is
    // quoted for NameExpr because that field is an expression, where bare words would be read as
    // names.
    for (const auto& [name, index] : indexes) {
        addRow(model, ptnAuditingIndexInfo, position + 1,
               {{pfnName, name},
                {pfnNameExpr, quotedStr(name)},
                {pfnIndex, index},
                {pfnSelected, "true"},
                {pfnIndexType, firstAuditingIndexType + position}});
        ++position;
    }
}

void addUnitRows(const ORBModel& model, const Edition& edition)
{
    addCostParts(model);
    // The table is declared audit-only, so finding it tells an audit model from a priced one.
    if (findBusinessTable(model, ptnAuditingIndexInfo))
        addAuditingIndexes(model);
    if (edition.isSettlement()) {
        // A settlement project never gets here, so a unit that is not inside the contract must be
        // outside it.
        const bool inside = edition.which == Template::SettlementUnitInside;
        optionOf(model).setAsEnum(pfnJS_HTType, inside ? ContractType::Inside : ContractType::Outside);
    }
}

} // namespace

void addTemplateRows(const ORBModel& model, const Edition& edition)
{
    // The function data has no option table, so it must return before the options are read below.
    if (edition.which == Template::FuncData) {
        addRow(model, ptnReportTypeDict, 0, {{pfnDescription, "招标方"}});
        addRow(model, ptnReportTypeDict, 1, {{pfnDescription, "审核方"}});
        return;
    }
    const ORBPropTable option = optionOf(model);
    option.setAsEnum(pfnEstiType, edition.estiType());
    option.setAsEnum(pfnBQEstiStyle, BQEstiStyle::Standard);
    option.setAsEnum(pfnTaxMethod, TaxMethod::GeneralVAT);
    option.setAsString(pfnJobTplName, templateInfo(edition.which).name);
    addRow(model, ptnProjectInfo, projectNameInfoID, {{pfnDescription, "工程名称"}});

    // A project starts with only its root node; cost parts are added to units alone.
    if (edition.isProject())
        addRow(model, ptnBidNode, rootNodeID, {{pfnNodeType, static_cast<int>(NodeType::Root)}});
    else
        addUnitRows(model, edition);
}

} // namespace declarations

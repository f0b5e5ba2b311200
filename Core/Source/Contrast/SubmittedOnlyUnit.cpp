/*
 * Strips a unit of its audited values in place. Listed tables are cleared column by column: the
 * schema decides once per table which fields are kept, overwritten or descended into, and that
 * plan is applied to the rows. After that the norms are detached from their work scopes, and
 * unlisted tables that link to a protected one lose all their rows. Everything happens in one
 * update scope, committed last.
 */
#include "SubmittedOnlyUnit.h"

#include "KAVAuditingDBHTUtils.h"
#include "KAVResourceUtils.h"
#include "MIRStrings.h"

#include <algorithm>
#include <optional>

namespace {

/// Their rows lose the audited values but stay, while the tables that hang on them are emptied.
const QStringList& protectedTables()
{
    // clang-format off
    static const QStringList tables{
        ptnFBFXBQItem, ptnFBFXNormItem, ptnFBFXLMMDetail, ptnCSXMMeasureItem, ptnCSXMNormItem, ptnCSXMLMMDetail,
        ptnMixResLMMDetail, ptnOtherItem, ptnDayWorkItem, ptnQTXMExtraExpenseItem, ptnProvisionalAmountDetail,
        ptnProjectProvisionalResDetail, ptnOverallServiceCost, ptnVisaAndCompensationSummary,
        ptnAudiBudgetSubLettingDetail, ptnAudiMaterialStorageDetail, ptnMaterialTestDetail, ptnProjectQualityDetail,
        ptnProjectOtherCostDetail, ptnSummary, ptnTradeSummary, ptnBQTradeSummary, ptnExtraExpense, ptnResource,
        ptnCSXMFormulaEstiItem};
    // clang-format on
    return tables;
}

/// They hang on the trade summaries, yet stay with their rows cleared.
const QStringList& feeTables()
{
    static const QStringList tables{ptnHSEFees, ptnTradeLevyFees, ptnAdjustTradeLevyFees, ptnAdjustTradeHSEFees1};
    return tables;
}

/// Every table of the unit that holds audited figures beside submitted ones: the unit is worth nothing on the audited
/// side only when all of them are cleared.
QStringList clearedTables()
{
    // clang-format off
    static const QStringList further{
        ptnFBFXBQItemTitle, ptnFBFXNormItemTitle, ptnCSXMMeasureItemTitle, ptnOtherItemTitle, ptnDayWorkItemTitle,
        ptnInputVATSummary, ptnProjectAttr, ptnOtherHSE, ptnOtherHSETitle,
        ptnTaxItem, ptnEngineeringEquipment, ptnOtherCostDetail, ptnOverallServiceCostItem, ptnBIMConstructionDetail,
        ptnEstimateRangeDisparityDetail, ptnVATFeesDetail};
    // clang-format on
    return protectedTables() + further + feeTables() + heBeiSpecialTables();
}

// The comparison is case sensitive, which is why the second spelling of the description field has
// an entry of its own.
bool isIdentityField(const QString& name)
{
    // clang-format off
    static const QStringList fields{
        pfnIsQuantifiableBill, pfnCode, pfn_Code, pfnDescription, pfnUnit, pfnSpec, pfnSequenceNO, pfnNormItemType,
        pfnBQItemType, pfnType, pfnCostTypeID, pfnOutput, "DesCription", pfnSequenceNo};
    // clang-format on
    return fields.contains(name);
}

/// Resources that stand for fees and adjustments keep all their values.
const QStringList FeeResourceCodes{"QTRGF", "QTCLF", "QTJXF", "QTGLF", "RGFTZ", "CLFTZ",
                                   "JXFTZ", "SBFTZ", "ZCFTZ", "GLFTZ", "LR",    "GLF"};

// Asked before anything else about a field, so a nested table whose name contains the `_SS_`
// prefix is kept whole and not descended into.
bool isKept(const ORBTable& table, const QString& field)
{
    if (field.contains(c_sSSPrefix, Qt::CaseInsensitive))
        return true;
    if (sameText(table.name(), ptnResource))
        return field == pfnReport || field == pfnListDetail || field == pfnHasDetail;
    return table.isSelfName(ptnSummary) && field == pfnBidNodeID;
}

/// What a field that is no nested table becomes in every row; nothing when it keeps its value.
std::optional<QVariant> clearedValue(const ORBTable& table, const ORBFieldSchema& field, const ORBRecord& emptyResource)
{
    // The order of the rules matters. This flag is set even where the field is required, and an
    // expression is emptied even if its name is that of an identity field. A null QVariant means
    // "write null", while `nullopt` means "leave alone".
    if (sameText(field.name, pfnIsRealDel))
        return true;
    if (field.isExpression())
        return QVariant();
    if (field.isData() && !isIdentityField(field.name) && !field.required) {
        // A flag with a default goes back to that default and not to null, even when it is
        // read-only: "true" gives true, and text that is no boolean gives false.
        if (field.dataType == DataType::Boolean && !field.defaultExpression.isEmpty())
            return strToBoolDef(field.defaultExpression, false);
        return field.readOnly ? std::nullopt : std::optional(QVariant());
    }
    // A resource link that no rule above has dealt with is pointed at the empty resource. Without
    // such a record the link stays as it is.
    if (emptyResource && sameText(table.name(), ptnLMMDetail) && sameText(field.name, pfnResID))
        return emptyResource.id();
    return std::nullopt;
}

void clearTable(const ORBTable& table, const ORBRecord& emptyResource)
{
    // The submitted mixes have a table of their own.
    if (sameText(table.name(), ptnMixResLMMDetail))
        return table.model().batchRemoveRecord(table.createRecordList());

    // Worked out once from the schema, since the outcome is the same for every row.
    std::vector<std::pair<int, QVariant>> values;
    std::vector<int> nestedTables;
    for (int position = 0; position < table.tableSchema().fieldCount(); ++position) {
        const ORBFieldSchema& field = table.tableSchema()[position];
        if (isKept(table, field.name))
            continue;
        if (field.kind == FieldKind::NestedTable)
            nestedTables.push_back(position);
        else if (const std::optional<QVariant> value = clearedValue(table, field, emptyResource))
            values.emplace_back(position, *value);
    }

    const bool areResources = sameText(table.name(), ptnResource);
    for (const ORBRecord& row : table) {
        // The whole row is skipped, so the nested tables of a fee resource keep their contents
        // too.
        if (areResources && FeeResourceCodes.contains(row.asString(pfnCode)))
            continue;
        for (const auto& [position, value] : values) {
            // A null is not written over a cell that is already null; any other value is always
            // written.
            if (!value.isNull() || !row.isNull(position))
                row.setValue(position, value);
        }
        // The nested table is judged by its own name and schema, so the rules for named tables
        // apply at every depth.
        for (const int position : nestedTables)
            clearTable(row.asTable(position), emptyResource);
    }
}

void detachWorkScopes(const ORBTable& norms, const QString& link)
{
    const int position = norms ? norms.tableSchema().indexOf(link) : -1;
    if (position < 0)
        return;
    for (const ORBRecord& norm : norms)
        norm.setIsNull(position);
}

// Only direct links count: a table that links to a protected one is cut off, but one that merely
// links to that table is not. Being listed for clearing does not exempt a table, so one of the
// `further` tables with such a link and no "title" in its name is first cleared by column and then
// emptied.
bool isCutOff(const ORBTable& table)
{
    const auto hangsOnProtected = [](const ORBFieldSchema& field) {
        return field.kind == FieldKind::Link && protectedTables().contains(field.masterTableName);
    };
    return !protectedTables().contains(table.fullName()) &&
           !table.fullName().contains(QLatin1String("title"), Qt::CaseInsensitive) &&
           !feeTables().contains(table.name(), Qt::CaseInsensitive) &&
           std::ranges::any_of(table.tableSchema(), hangsOnProtected);
}

} // namespace

void clearAuditedValues(const ORBModel& unit)
{
    const LoadStateScope loading(unit);
    UpdateScope update(unit);
    // Units of an inside contract hold contract data as well, which the table list below does not
    // cover by itself.
    if (KAVAuditingDBHTUtils::getjobJSHTType(unit) == ContractType::Inside)
        KAVAuditingDBHTUtils::clearAuditingHTData(unit);

    const ORBDatabase business = unit.find(dbnBusinessDB);
    const ORBRecord emptyResource = KAVResourceUtils::findEmptyRecord(business);
    for (const QString& name : clearedTables()) {
        if (const ORBTable table = business.findTable(name))
            clearTable(table, emptyResource);
    }

    // The norms stay, so they let go of their work scopes before whole tables are emptied;
    // otherwise a norm could be left pointing at a row that is gone. A unit without the table or
    // the field is passed over.
    detachWorkScopes(business.findTable(ptnFBFXNormItem), pfnBQWorkScopeID);
    detachWorkScopes(business.findTable(ptnCSXMNormItem), pfnMeasureWorkScopeID);
    for (const ORBTable& table : business.tables()) {
        if (isCutOff(table))
            table.clear();
    }
    // Must stay last: a throw in any step above leaves the changes uncommitted.
    update.commit();
}

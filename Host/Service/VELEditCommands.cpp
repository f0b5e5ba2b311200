#include "VELEditCommands.h"

#include "ChangeMarks.h"
#include "Exceptions.h"
#include "MIRStrings.h"
#include "VELJobService.h"

#include <cmath>

using VELEditCommands::describe;

namespace {

bool isBusinessRow(const ORBRecord& row)
{
    return !row.isDetached() && row.database().name() == dbnBusinessDB;
}

/// Why a user may not delete this resource, or empty. A project's resources follow from its units. In a unit, the
/// ingredients of a mix would go for good with it. A resource that lines, mixes or norms use would take their audited
/// prices with it: only its submitted values come back, and what uses it would point at a deleted row.
QString findResourceObstacle(const ORBRecord& resource)
{
    if (resource.hasField(pfnResourceDetail))
        return QStringLiteral("follows from the units");
    if (resource.asBoolean(pfnIsEmptyRes))
        return QStringLiteral("is the empty resource");
    if (!resource.detailRecords(ptnMixResLMMDetail, u'~' + pfnMasterResID, false).isEmpty())
        return QStringLiteral("is a mix");
    if (resource.asBoolean(pfnIsRefered))
        return QStringLiteral("is used by lines or mixes");
    for (const QString& norms : {ptnFBFXNormItem, ptnCSXMNormItem}) {
        for (const ORBRecord& norm : resource.detailRecords(norms, u'~' + pfnResID, false)) {
            if (!isSubmittedOnly(norm))
                return QStringLiteral("is the resource of ") + describe(norm);
        }
    }
    return {};
}

/// Empty when a user may delete the row.
QString findDeletionObstacle(const ORBRecord& row)
{
    const QString& table = row.tableSchema().fullName();
    if (!isBusinessRow(row) || !VELEditCommands::deletableTables().contains(table))
        return QStringLiteral("is part of the fixed structure");
    return table == ptnResource ? findResourceObstacle(row) : QString();
}

/// Why the field would store another value than the number given, which the model rounds to a whole number or takes
/// as a flag; null when it stores the value as given.
const char* findNumberObstacle(const ORBFieldSchema& field, const QVariant& value)
{
    // A flag given to a number, a text or an expression would be stored as 1 or as "true".
    if (value.userType() == QMetaType::Bool && field.dataType != DataType::Boolean)
        return "takes no true or false";
    if (field.isExpression() || value.isNull())
        return nullptr;
    const std::optional<double> number =
        value.userType() == QMetaType::QString ? parseNumber(value.toString()) : std::optional(value.toDouble());
    if (!number)
        return nullptr;
    if (field.dataType == DataType::Integer && *number != std::trunc(*number))
        return "holds whole numbers only";
    if (field.dataType == DataType::Boolean && *number != 0 && *number != 1)
        return "holds true or false only";
    return nullptr;
}

/// Null when the field may store the value as given.
const char* findValueObstacle(const ORBFieldSchema& field, const QVariant& value)
{
    // The audit writes its marks over a remark of marks alone whenever it marks the row again, as a change of a unit
    // does for the project's resources, and the set would be undone without a word.
    if (field.name == pfnAuditingDeltaRemark && !value.toString().isEmpty() &&
        ChangeMarks::holdsOnlyMarks(value.toString()))
        return "cannot hold the audit's marks alone, which it writes itself";
    return findNumberObstacle(field, value);
}

/// Null when the field may take the value.
const char* findObstacle(const ORBRecord& row, const ORBFieldSchema& field, const QVariant& value)
{
    const bool isNull = value.toString().isEmpty();
    if (!isBusinessRow(row))
        return "is not in the business database";
    if (field.kind == FieldKind::Key)
        return "is the key";
    if (field.kind == FieldKind::Calculated)
        return "is calculated";
    if (field.kind == FieldKind::NestedTable)
        return "is a table";
    if (field.readOnly || field.name.startsWith(c_sSSPrefix))
        return "is read-only";
    if (isNull && (field.required || (field.owning && field.name != pfnPID)))
        return "needs a value";
    return findValueObstacle(field, value);
}

[[noreturn]] void refuse(const ORBRecord& row, const QString& field, const QString& reason)
{
    throw VELException(QStringLiteral("the field %1 in %2 %3").arg(field, describe(row), reason));
}

bool isProjectRow(const ORBRecord& row)
{
    return static_cast<bool>(findBusinessTable(row.model(), ptnBidNode));
}

/// The model is built on the template that these options choose, and an upgrade rebuilds it on the one they choose
/// then: a unit so rebuilt as another kind would lose its submitted rows.
QString choosesTemplate(const ORBRecord&)
{
    return QStringLiteral("cannot be set: it chooses the template that the model is built on");
}

/// A project row that follows a node is rewritten from the node's unit whenever the unit changes, which would undo
/// the set without a word.
QString followsNode(const ORBRecord& row)
{
    if (!isProjectRow(row) || row.isNull(pfnBidNodeID))
        return {};
    return QStringLiteral("cannot be set: the project derives the row from node %1").arg(row.asInteger(pfnBidNodeID));
}

QString followsNodeAsSummary(const ORBRecord& row)
{
    return row.asEnum<SummaryItemType>(pfnSummaryItemType) == SummaryItemType::Node ? followsNode(row) : QString();
}

/// The project finds a node's summary row by its node, so a fee row given one would stand in for the node's.
QString namesSummaryNode(const ORBRecord& row)
{
    return isProjectRow(row) ? QStringLiteral("cannot be set: the project sets it on the row it derives from a node")
                             : QString();
}

/// The project's audit indexes are those of its units, found by name: a renamed one would be made again beside it.
QString namesUnitIndex(const ORBRecord& row)
{
    return isProjectRow(row) ? QStringLiteral("cannot be set: the project derives the row from its units") : QString();
}

/// Fields that a user may not set although their schema would take a value. No fields stand for all of the row's.
struct FieldRule
{
    const QString& table;
    QStringList fields;
    QString (*obstacle)(const ORBRecord& row); ///< empty where the rule does not hold
};

const std::vector<FieldRule>& fieldRules()
{
    static const std::vector<FieldRule> rules{
        {ptnOption, {pfnEstiType, pfnBQEstiStyle, pfnBQDBID, pfnNormDBSeriesID}, choosesTemplate},
        {ptnResource_ResourceDetail, {}, followsNode},
        {ptnIndexInfoDetail, {}, followsNode},
        {ptnSummary, {pfnDescription, pfnSummaryItemType}, followsNodeAsSummary},
        {ptnSummary, {pfnBidNodeID}, namesSummaryNode},
        {ptnAuditingIndexInfo, {pfnName}, namesUnitIndex},
    };
    return rules;
}

QString findRuleObstacle(const ORBRecord& row, const QString& field)
{
    for (const FieldRule& rule : fieldRules()) {
        if (!row.table().isSelfName(rule.table) ||
            !(rule.fields.isEmpty() || rule.fields.contains(field, Qt::CaseInsensitive)))
            continue;
        if (QString obstacle = rule.obstacle(row); !obstacle.isEmpty())
            return obstacle;
    }
    return {};
}

} // namespace

const QStringList& VELEditCommands::deletableTables()
{
    static const QStringList tables{ptnFBFXBQItemTitle,
                                    ptnFBFXNormItemTitle,
                                    ptnFBFXBQItem,
                                    ptnFBFXNormItem,
                                    ptnFBFXLMMDetail,
                                    ptnCSXMMeasureItemTitle,
                                    ptnCSXMMeasureItem,
                                    ptnCSXMNormItem,
                                    ptnCSXMLMMDetail,
                                    ptnResource,
                                    ptnSummary,
                                    ptnYSBidSummary,
                                    ptnTradeSummary_SummaryDetail,
                                    ptnBQTradeSummary_SummaryDetail,
                                    ptnOtherItemTitle,
                                    ptnOtherItem,
                                    ptnDayWorkItemTitle,
                                    ptnDayWorkItem,
                                    ptnProvisionalAmountDetail,
                                    ptnProjectProvisionalResDetail,
                                    ptnVisaAndCompensationSummary,
                                    ptnQTXMExtraExpenseTitle,
                                    ptnQTXMExtraExpenseItem,
                                    ptnExtraExpenseTitle,
                                    ptnExtraExpense,
                                    ptnOverallServiceCostTitle,
                                    ptnOverallServiceCost,
                                    ptnAudiBudgetSubLettingDetail,
                                    ptnAudiMaterialStorageDetail,
                                    ptnMaterialTestDetail,
                                    ptnProjectQualityDetail,
                                    ptnOtherCostDetail,
                                    ptnBIMConstructionDetail,
                                    ptnEstimateRangeDisparityDetail,
                                    ptnTaxItem,
                                    ptnEngineeringEquipment,
                                    ptnInputVATSummary,
                                    ptnVATFeesDetail,
                                    ptnOtherHSE,
                                    ptnBidDLF,
                                    ptnProjectConstructRestDetail,
                                    ptnEquipmentRateDetail,
                                    ptnBidNode_BuildingIncentiveFee,
                                    ptnBidNode_BuildingProjectProvisionalResDetail,
                                    ptnBidNode_BuildingProjectSettlement,
                                    ptnBidNode_BuildingProvisionalAmountDetail};
    return tables;
}

void VELEditCommands::deleteRows(IVELService& service, const ORBRecordList& rows)
{
    for (const ORBRecord& row : rows) {
        if (const QString obstacle = findDeletionObstacle(row); !obstacle.isEmpty())
            throw VELException(QStringLiteral("%1 cannot be deleted: it %2").arg(describe(row), obstacle));
    }
    service.execute(QStringLiteral("delete"), [&] {
        for (const ORBRecord& row : rows)
            row.Delete();
    });
}

void VELEditCommands::setValue(IVELService& service, const ORBRecord& row, const QString& name, const QVariant& value)
{
    const ORBField field = row.findField(name);
    if (!field)
        throw VELException(QStringLiteral("%1 has no field \"%2\"").arg(row.tableSchema().fullName(), name));
    if (const char* obstacle = findObstacle(row, field.fieldSchema(), value))
        refuse(row, field.fieldName(), QLatin1String(obstacle));
    checkSettable(row, field.fieldName());
    // A deleted row stands for what was submitted and is worth nothing in the audit; a figure set on it would count
    // nowhere. Only the auditor's remark on it may change.
    if (isSubmittedOnly(row) && field.fieldName() != pfnAuditingDeltaRemark)
        throw VELException(describe(row) +
                           QStringLiteral(" is deleted, and only its %1 can be set").arg(pfnAuditingDeltaRemark));

    service.execute(QStringLiteral("set"), [&] {
        if (field.fieldSchema().isExpression())
            row.setExpression(name, value.toString());
        else
            field.setAsVariant(value);
        if (field.fieldKind() == FieldKind::Link && !field.isNull()) {
            const ORBRecord master = field.masterRecord();
            if (!master)
                refuse(row, field.fieldName(), QStringLiteral("would point at no row"));
            // A deleted row is worth nothing in the audit and takes no audited value, so what used it would count
            // for nothing: a line on a deleted resource has no price.
            if (isSubmittedOnly(master))
                refuse(row, field.fieldName(), QStringLiteral("would point at a deleted row"));
        }
        checkValues(row);
    });
}

void VELEditCommands::checkValue(const ORBRecord& row, const ORBFieldSchema& field, const QVariant& value)
{
    if (const char* obstacle = findValueObstacle(field, value))
        refuse(row, field.name, QLatin1String(obstacle));
}

void VELEditCommands::checkSettable(const ORBRecord& row, const QString& name)
{
    if (const QString obstacle = findRuleObstacle(row, name); !obstacle.isEmpty())
        refuse(row, name, obstacle);
}

void VELEditCommands::replaceRow(IVELJobService& service, const ORBRecord& row, const ORBRecord& source)
{
    IVELBatchReplaceService* batch = service.getJobServiceContainer()->getBatchReplaceService();
    YMap<int, ORBRecordList> rows{{0, {row}}};
    if (sameText(row.table().name(), ptnNormItem)) {
        VELBatchReplaceNormInfo info{source};
        batch->replaceNormItems(rows, &info, true, nullptr);
    } else {
        VELBatchReplaceBQInfo info{source};
        batch->replaceBQItems(rows, &info, nullptr);
    }
}

void VELEditCommands::checkValues(const ORBRecord& row)
{
    for (int position = 0; const ORBFieldSchema& field : row.tableSchema()) {
        if (field.isExpression() || field.kind == FieldKind::Calculated)
            field.dataType == DataType::Float ? void(row.asFloat(position)) : void(row.value(position));
        ++position;
    }
}

void VELEditCommands::checkCostIndexes(const ORBModel& unit)
{
    if (const ORBTable indexes = findBusinessTable(unit, ptnCostIndex)) {
        for (const ORBRecord& index : indexes)
            checkValues(index);
    }
}

QString VELEditCommands::describe(const ORBRecord& row)
{
    return QStringLiteral("row %1 of %2").arg(intToStr(row.id()), row.tableSchema().fullName());
}

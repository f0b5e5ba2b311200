#include "KAVReportUtils.h"

#include "DataFolder.h"
#include "IVELContextService.h"
#include "MIRFiles.h"
#include "MIRStrings.h"
#include "VELReportUtils.h"

namespace {

/// The type of the folder that holds an audit's dynamic reports, and that of a bidder's reports.
constexpr int ownerReportType = 0;
constexpr int bidderReportType = 1;

const QString dynamicReportFolder = QStringLiteral("动态报表");

bool hasFields(const ORBTable& table, std::initializer_list<QString> fields)
{
    return table && std::ranges::all_of(fields, [&](const QString& field) { return table.hasField(field); });
}

bool isInsideContract(const ORBRecord& bidNode)
{
    return integerIfPresent(bidNode, pfnJS_HTType) == static_cast<int>(ContractType::Inside);
}

QString taxMethods(const ORBRecord& option)
{
    if (!option || !option.hasField(pfn_SS_TaxMethod) || !option.hasField(pfnTaxMethod))
        return {};
    return intToStr(option.asInteger(pfn_SS_TaxMethod)) + u'_' + intToStr(option.asInteger(pfnTaxMethod));
}

ORBRecordList rowsWithReport(const ORBModel& unit)
{
    ORBRecordList rows;
    if (const ORBTable expenses = findBusinessTable(unit, ptnQTXMExtraExpenseDict); hasFields(expenses, {pfnReport})) {
        for (const ORBRecord& expense : expenses) {
            if (expense.asBoolean(pfnReport))
                rows.add(expense);
        }
    }
    if (const ORBTable classes = findBusinessTable(unit, ptnResClassify);
        hasFields(classes, {pfnReport, pfnIsProtected})) {
        for (const ORBRecord& resourceClass : classes) {
            if (resourceClass.asBoolean(pfnReport) && !resourceClass.asBoolean(pfnIsProtected))
                rows.add(resourceClass);
        }
    }
    return rows;
}

QString templateName(const ORBRecord& row)
{
    if (row.table().isSelfName(ptnQTXMExtraExpenseDict)) {
        const bool byFormula = integerIfPresent(row, pfnType) == static_cast<int>(ExtraExpenseType::Formula);
        return byFormula ? QStringLiteral("ExtraExpense_Formula.rpt") : QStringLiteral("ExtraExpense.rpt");
    }
    return row.table().isSelfName(ptnResClassify) ? QStringLiteral("Resource.rpt") : QString();
}

QString templateFolder(IVELContextService& context, const ORBRecord& row)
{
    const ORBPropTable option(row.database().findTable(ptnOption));
    const bool isBudget = integerIfPresent(option, pfnAuditingProductType) == static_cast<int>(KAVProductType::Budget);
    const QString region = context.getRegionName();
    const QString kindFolder =
        VELInstallPathUtils::getKAVCorePath(context.getDataPath(), region) + (isBudget ? "Report/YS/" : "Report/JS/");

    // The region's name may come from a project file, and must not lead out of the regions' folder.
    const bool isPlainName = extractFileName(region) == region && region != "..";
    const QString regionFolder = kindFolder + "Regions/" + region + "/" + dynamicReportFolder;
    return includeTrailingPathDelimiter(
        isPlainName && directoryExists(regionFolder) ? regionFolder : kindFolder + "/Core/" + dynamicReportFolder);
}

/// The filter for the reports of these ids. It takes only numbers from the text.
QString reportsOf(const QString& ids)
{
    return QStringLiteral("%1 in [%2]").arg(pfnReportID, distinctIDs(ids).join(u','));
}

} // namespace

QString KAVReportUtils::buildReportAttributes(KAVProductType type, const ORBPropTable& option, const ORBRecord& bidNode)
{
    const QString series = textIfPresent(option, pfnNormDBSeriesID);
    QStringList pairs{
        "计价方式=" + intToStr(integerIfPresent(option, pfnEstiType)),
        "专业类别=" + intToStr(integerIfPresent(option, pfnTradeTypeID)),
        "序列ID=" + series,
        "清单ID=" + textIfPresent(option, pfnBQDBID),
        "定额ID=" + textIfPresent(option, pfnNormDBID),
        "计税方式=" + taxMethods(option),
        "定额序列ID=" + series,
    };
    if (type == KAVProductType::Settlement)
        pairs.insert(1, "是否合同内=" + boolToStr(isInsideContract(bidNode), true));
    return pairs.join(SSemicolonDelimiter);
}

void KAVReportUtils::importDynamicReport(IVELContextService* context, const ORBModel& reportModel,
                                         const ORBModel& unitModel, const ORBRecord& bidNode, KAVProductType type)
{
    if (!reportModel || (type == KAVProductType::Settlement && bidNode && isInsideContract(bidNode)))
        return;
    const ORBRecordList rows = rowsWithReport(unitModel);
    if (rows.isEmpty())
        return;

    const ORBRecord folder = addOwnerReportFolder(reportModel);
    for (const ORBRecord& row : rows)
        addDynamicReport(context, row, reportModel, bidNode);
    const ORBRecord node = VELDynamicReportUtils::findReportNode(reportModel, bidNode);
    if (folder && node && node.hasField(pfnReportFolderIDs))
        node.setAsString(pfnReportFolderIDs, intToStr(folder.id()));
}

void KAVReportUtils::addDynamicReport(IVELContextService* context, const ORBRecord& row, const ORBModel& reportModel,
                                      const ORBRecord& bidNode)
{
    VELDynamicReportUtils::addReport(row, nullptr, nullptr, nullptr, reportModel, bidNode, /*isCustom*/ false,
                                     ownerReportType, getDynamicReportTemplateFile(context, row));
}

ORBRecord KAVReportUtils::addOwnerReportFolder(const ORBModel& model)
{
    return VELDynamicReportUtils::assureReportFolder(model, ownerReportType);
}

QString KAVReportUtils::getDynamicReportTemplateFile(IVELContextService* context, const ORBRecord& row)
{
    const QString name = templateName(row);
    if (name.isEmpty())
        return {};
    if (!context)
        throw VELException(QStringLiteral("Can not find the report template %1 without a context service").arg(name));
    return templateFolder(*context, row) + name;
}

void KAVReportUtils::clearReportInfoUnCustomReport(const ORBModel& model, const ORBRecord& bidNode)
{
    if (bidNode)
        clearBidNodeReportInfoUnCustomReport(model, bidNode);
    else
        clearAloneJobReportInfoUnCustomReport(model);
}

void KAVReportUtils::clearBidNodeReportInfoUnCustomReport(const ORBModel& model, const ORBRecord& bidNode)
{
    const ORBTable reports = findBusinessTable(model, ptnReport);
    if (!hasFields(bidNode.table(), {pfnReportIDs, pfnReportFolderIDs}))
        return;
    // Each id once and in one spelling, or a custom report could be taken for one to delete.
    const QString ids = distinctIDs(bidNode.asString(pfnReportIDs)).join(u',');
    if (ids.isEmpty()) {
        bidNode.setIsNull(pfnReportIDs);
        bidNode.setIsNull(pfnReportFolderIDs);
        return;
    }
    if (!hasFields(reports, {pfnReportID, pfnReportFolderID, pfnIsCustomReport}))
        return;

    const ORBView custom(reports, QStringLiteral("%1 and (%2)").arg(pfnIsCustomReport, reportsOf(ids)));
    const QStringList customIDs = getIDList(custom, pfnReportID);
    const QString unwanted = getDelReportIDs(ids, customIDs);
    if (unwanted.isEmpty())
        return;

    const QString removable = VELDelSingleJobFuncDataUtils::getInvalidIDsStr(bidNode, pfnReportIDs, unwanted);
    if (!removable.isEmpty())
        model.batchRemoveRecord(reports.createRecordList(reportsOf(removable)));
    bidNode.setAsString(pfnReportIDs, customIDs.join(u','));

    const QStringList customFolders = getIDList(custom, pfnReportFolderID);
    if (!getDelReportIDs(bidNode.asString(pfnReportFolderIDs), customFolders).isEmpty())
        bidNode.setAsString(pfnReportFolderIDs, customFolders.join(u','));
}

void KAVReportUtils::clearAloneJobReportInfoUnCustomReport(const ORBModel& model)
{
    const ORBTable reports = findBusinessTable(model, ptnReport);
    if (!hasFields(reports, {pfnIsCustomReport}))
        return;
    model.batchRemoveRecord(reports.createRecordList("not " + pfnIsCustomReport));

    const ORBTable folders = findBusinessTable(model, ptnReportFolder);
    if (!folders)
        return;
    if (reports.recordCount() == 0) {
        folders.clear();
    } else if (const ORBIndexFile byFolder = reports.indexFiles().find(pfnReportFolderID)) {
        const ORBRecordList unused;
        for (const ORBRecord& folder : folders) {
            if (!byFolder.find(folder.id()))
                unused.add(folder);
        }
        model.batchRemoveRecord(unused);
    }
}

QString KAVReportUtils::getDelReportIDs(const QString& ids, const QStringList& kept)
{
    QStringList parts = ids.split(u',');
    for (const QString& id : kept)
        parts.removeOne(id);
    return parts.join(u',');
}

QStringList KAVReportUtils::getIDList(const ORBView& view, const QString& field)
{
    QStringList ids;
    for (const ORBRecord& row : view)
        ids.append(row.asString(field));
    return ids;
}

int KAVReportUtils::getBQDBID(const ORBModel& model)
{
    const ORBField billDatabase = findOption(model, pfnBQDBID);
    return billDatabase && !findBusinessTable(model, ptnBidOption) ? billDatabase.asInteger() : -1;
}

void KAVReportUtils::setVELReportTypeID(const ORBModel& model)
{
    const ORBTable types = findBusinessTable(model, ptnReportTypeDict);
    if (!hasFields(types, {pfnReportTypeID, pfnDescription}))
        return;
    for (const ORBRecord& type : types) {
        if (type.asInteger(pfnReportTypeID) == ownerReportType)
            type.setAsString(pfnDescription, QStringLiteral("工程量清单"));
        else if (type.asInteger(pfnReportTypeID) == bidderReportType)
            type.setAsString(pfnDescription, QStringLiteral("投标方"));
    }
}

void KAVReportUtils::importBidReport(IVELService* /*service*/, const ORBRecord& /*bidNode*/) {}

void KAVReportUtils::importJobReport(IVELService* /*service*/, const ORBRecord& /*node*/) {}

void KAVReportUtils::importBackReport(const ORBModel& /*model*/, IVELService* /*service*/, const ORBRecord& /*node*/,
                                      const QString&, const QString&, const QString&)
{}

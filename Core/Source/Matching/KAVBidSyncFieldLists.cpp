/*
 * Builds the two separator-joined lists, merge fields and region fields, on which a unit's
 * resources are synchronised into the project. addSSFieldForResSum fills both, choosing names by
 * product type, tax method and region, and addAuditFields then adds those of the budget audit.
 * Both lists are passed by reference and only extended, so names that a caller put in earlier stay
 * in front. syncUnit starts from empty lists and hands the result to the host's syncResources.
 */
#include "KAVBidSyncUtils.h"

#include "KAVResourceSummary.h"
#include "KAVUtils.h"
#include "MIRStrings.h"

namespace {

bool isInRegion(const ORBModel& project, const QString& region)
{
    return sameText(optionValue(project, pfnRegion).toString(), region);
}

bool usesHeBeiVATFactors(const ORBModel& project)
{
    return KAVUtils::getSSTaxMethod(project) == TaxMethod::FactorVAT && isInRegion(project, "HeBei");
}

bool awaitsName(const QString& list)
{
    return list.isEmpty() || list.endsWith(SSemicolonDelimiter);
}

/// The list ends as it did before: with a separator, or with a name.
void appendRegionFields(QString& list, const QStringList& names)
{
    if (names.isEmpty())
        return;
    const QString joined = names.join(SSemicolonDelimiter);
    // With ";" as the separator, adding B and C turns "A" into "A;B;C", "A;" into "A;B;C;" and an
    // empty list into "B;C;".
    list += awaitsName(list) ? joined + SSemicolonDelimiter : SSemicolonDelimiter + joined;
}

QStringList mergeFieldsOf(const ORBModel& project, KAVProductType productType)
{
    if (productType == KAVProductType::Settlement)
        return {pfn_SS_Code, pfn_SS_Description, pfn_SS_Spec, pfn_SS_JS_ContractTaxRatio};
    if (productType != KAVProductType::Budget)
        return {};

    QStringList names{pfn_SS_BudgetRate, pfn_SS_MarketRate};
    // The region option must exist: a project without one would pass both negated tests below and
    // get the market tax rate too. In this branch ShanDong ends up with five names, HeNan and
    // BeiJing with four.
    if (KAVUtils::isSSAVTTaxMethod(project) && findOption(project, pfnRegion)) {
        names << pfn_SS_TaxRatio << pfn_SS_BudgetTaxRate;
        if (!isInRegion(project, "HeNan") && !isInRegion(project, "BeiJing"))
            names << pfn_SS_MarketTaxRate;
    } else if (usesHeBeiVATFactors(project)) {
        names << pfn_SS_VATResFactor;
    }
    return names;
}

QStringList submittedDetailFields(const ORBModel& project)
{
    const ORBTable resources = findBusinessTable(project, ptnResource);
    const ORBFieldSchema* details = resources ? resources.tableSchema().findFieldSchema(pfnResourceDetail) : nullptr;
    if (!details || !details->nestedTableSchema)
        return {};
    QStringList names;
    for (const ORBFieldSchema& field : *details->nestedTableSchema) {
        // Names are taken from the schema, so a further stored field with this prefix joins the
        // region list by itself; calculated ones stay out.
        if (field.name.startsWith(c_sSSPrefix) && field.kind != FieldKind::Calculated)
            names << field.name;
    }
    return names;
}

} // namespace

void KAVBidSyncUtils::addSSFieldForResSum(const ORBModel& project, QString& regionFields, QString& mergeFields,
                                          KAVProductType productType)
{
    addSSSysncMergeResFields(mergeFields, mergeFieldsOf(project, productType));
    addSSSysncRegionFields(project, regionFields);
    addSDSysncRegionFields(project, regionFields);
}

void KAVBidSyncUtils::addSSSysncMergeResFields(QString& mergeFields, const QStringList& names)
{
    for (const QString& name : names)
        mergeFields += awaitsName(mergeFields) ? name : SSemicolonDelimiter + name;
}

void KAVBidSyncUtils::addSSSysncRegionFields(const ORBModel& project, QString& regionFields)
{
    appendRegionFields(regionFields, submittedDetailFields(project));
    regionFields += SSemicolonDelimiter + pfnAuditingDeltaRemark;
}

void KAVBidSyncUtils::addSDSysncRegionFields(const ORBModel& project, QString& regionFields)
{
    if (usesHeBeiVATFactors(project))
        appendRegionFields(regionFields, {pfn_VATResFactor, pfnOriginalVATResFactor});
    if (isInRegion(project, "ShanDong"))
        appendRegionFields(regionFields, {pfnRatePrecision, pfnProvinceRate});
}

void KAVResourceSummary::addAuditFields(const ORBModel& project, QString& regionFields, QString& mergeFields)
{
    KAVBidSyncUtils::addSSFieldForResSum(project, regionFields, mergeFields, KAVProductType::Budget);
    KAVBidSyncUtils::addSSSysncMergeResFields(mergeFields, {pfn_SS_LimitRate});
    // The list ends with a name by now, since addSSSysncRegionFields closes with one and
    // appendRegionFields keeps that ending. The separator can therefore go in front without a
    // test.
    regionFields += SSemicolonDelimiter + pfnIsHTW;
}

void KAVResourceSummary::syncUnit(const ORBRecord& node, const ORBModel& unit)
{
    QString regionFields;
    QString mergeFields;
    addAuditFields(node.model(), regionFields, mergeFields);
    VELBidSyncUtils::syncResources(node, unit, regionFields, mergeFields);
}

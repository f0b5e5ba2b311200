/*
 * Carries a settlement unit into its project: job info first, then the unit's resources, their
 * contract values and the trade summary. The node's old resource details are removed and summed
 * anew before contract values are written, because those values go into the details themselves.
 * They come from the unit's audited resource table, and only for a node inside the contract. Both
 * models are written to: for a node outside the contract, provisional marks are cleared in the
 * unit.
 */
#include "KAVSettlementSync.h"

#include "KAVBidSyncUtils.h"
#include "MIRStrings.h"
#include "VELORBUtils.h"
#include "VELResourceUtils.h"

using VELBidSyncUtils::holdsSubmittedValues;
using VELBidSyncUtils::resourceDetailsOf;

namespace {

bool isInsideContract(const ORBRecord& node)
{
    return node.asEnum<ContractType>(pfnJS_HTType) == ContractType::Inside;
}

bool isFeeDifferenceCode(const QString& code)
{
    static const QStringList codes{"RGFBC", "CLFBC", "JXFBC", "ZCFBC", "SBFBC", "QTFBC", "GLFBC", "LRBC"};
    return codes.contains(code);
}

void makeRootCode(const ORBRecord& row, const QString& field)
{
    if (const ORBField code = row.findField(field))
        code.setAsString(VELResourceUtils::getRootCode(code.asString()));
}

ORBCopyPlan contractFields(const ORBTableSchema& target, const ORBTableSchema& source)
{
    // The predicate names the fields to leave out, so its negation keeps just those with the
    // contract prefix.
    return sameNamedFieldsBut(target, source,
                              [](const ORBFieldSchema& field) { return !field.name.startsWith(c_sHTPrefix); });
}

ORBRecordList resourcesOf(const ORBModel& model)
{
    const ORBTable resources = findBusinessTable(model, ptnResource);
    return resources ? resources.createRecordList() : ORBRecordList();
}

} // namespace

void KAVSettlementSync::syncJSJobToBid(const ORBRecord& node, const ORBModel& unit)
{
    syncJSJobInfoToBid(node, unit);
    syncJSNodeResources(node, unit);
    syncJSResources(node, unit, true);
    VELBidSyncUtils::syncTradeSummaryID(node, unit);
}

void KAVSettlementSync::syncJSJobInfoToBid(const ORBRecord& node, const ORBModel& unit)
{
    VELBidSyncUtils::syncJobInfo(node, unit);
}

void KAVSettlementSync::syncJSNodeResources(const ORBRecord& node, const ORBModel& unit)
{
    if (!node.hasField(pfnJS_HTType))
        return;
    // Runs before syncResources, so that the unit is summed with its provisional marks already
    // cleared.
    clearJSProvisionalRes(node.model(), unit, node.asInteger(pfnBidNodeID), isInsideContract(node));

    // No bid service follows to put the unit's resources back into the project's summary.
    QString regionFields;
    QString mergeFields;
    KAVBidSyncUtils::addSSFieldForResSum(node.model(), regionFields, mergeFields, KAVProductType::Settlement);
    VELBidSyncUtils::syncResources(node, unit, regionFields, mergeFields);
}

void KAVSettlementSync::clearJSProvisionalRes(const ORBModel& project, const ORBModel& unit, int nodeID,
                                              bool insideContract)
{
    removeBidNodeResDetails(project, nodeID);
    if (insideContract)
        return;
    for (const ORBRecord& resource : resourcesOf(unit)) {
        if (needClearProvisional(resource))
            resource.setIsNull(pfnIsProvisional);
    }
}

void KAVSettlementSync::removeBidNodeResDetails(const ORBModel& project, int nodeID)
{
    const ORBRecordList resources = resourcesOf(project);
    // Walking backwards keeps a deletion from shifting the rows still to be visited.
    for (int position = resources.count() - 1; position >= 0; --position) {
        const ORBRecord resource = resources[position];
        if (!resource.hasField(pfnResourceDetail))
            return;
        for (const ORBRecord& detail : resourceDetailsOf(resource, nodeID)) {
            if (!holdsSubmittedValues(detail))
                detail.Delete();
        }
        // If nodes 3 and 5 both have details here, clearing node 3 leaves the row of node 5, and
        // the resource stays. It goes only when no detail is left and it holds no submitted values
        // itself.
        if (resource.asTable(pfnResourceDetail).recordCount() == 0 && !holdsSubmittedValues(resource))
            resource.Delete();
    }
}

bool KAVSettlementSync::needClearProvisional(const ORBRecord& resource)
{
    if (!resource)
        return false;
    // An ordinary resource with a submitted quantity of 12.5 loses its mark, while one with the
    // code "CLFBC" keeps it. At quantity 0 only use in a mix can lead to clearing.
    const bool isUsedInMix = resource.asBoolean(pfnIsRefered) && VELResourceUtils::isMixResLMMDetailUsed(resource);
    return (isUsedInMix || !isSSQuantityZero(resource)) && !resource.asBoolean(pfnIsSysDeltaRes) &&
           !isFeeDifferenceCode(resource.asString(pfn_SS_Code));
}

bool KAVSettlementSync::isSSQuantityZero(const ORBRecord& resource)
{
    return sameFloat(resource.asFloat(pfn_SS_Quantity), 0);
}

void KAVSettlementSync::syncJSResources(const ORBRecord& node, const ORBModel& unit, bool skipSettlementFields)
{
    if (!node.hasField(pfnJS_HTType))
        return;
    const ORBTable twins = findAuditingTable(unit, ptnResource);
    const bool takesContractValues = twins && isInsideContract(node);
    for (const ORBRecord& resource : resourcesOf(node.model())) {
        // Done for every project resource, even when the node takes no contract values.
        resetResRootCodes(resource);
        if (!takesContractValues)
            continue;
        for (const ORBRecord& detail : resourceDetailsOf(resource, node.asInteger(pfnBidNodeID))) {
            const ORBRecord twin = twins.locate(pfnResID, detail.value(pfnResID));
            copyResHTFields(detail, twin);
            // Only the detail numbered 0 also fills the resource itself, so details further down
            // do not overwrite the resource's contract fields.
            if (detail.recNo() == 0)
                copyResHTFields(resource, twin);
            if (!skipSettlementFields)
                copyResJSSSFields(detail, twin);
        }
    }
}

void KAVSettlementSync::resetResRootCodes(const ORBRecord& resource)
{
    // Project resources are paired by the root of their submitted code, so that code need not be cut to be found.
    makeRootCode(resource, pfnHT_Code);
}

void KAVSettlementSync::copyResHTFields(const ORBRecord& target, const ORBRecord& twin)
{
    // A detail whose resource has no audited twin keeps the contract values it has.
    if (!target || !twin)
        return;
    target.copyFrom(twin, contractFields);
    // The copy can bring in the twin's full code, so it is cut to its root again.
    makeRootCode(target, pfnHT_Code);
}

void KAVSettlementSync::copyResJSSSFields(const ORBRecord& detail, const ORBRecord& twin)
{
    if (!detail || !twin)
        return;
    // Each value lands in the field of the same name with c_sSSPrefix in front. syncJSJobToBid
    // passes true for skipSettlementFields, so this copy is not part of its run.
    for (const QString& field : {pfnJS_AdjustMarketRate, pfnIsProvisional, pfnSupplyTypeID, pfnSaveCostRatio})
        VELShareORBUtils::copyFieldValue(detail, twin, c_sSSPrefix + field, field, true);
}

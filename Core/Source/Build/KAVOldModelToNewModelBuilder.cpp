/*
 * Rebuilds older audits, projects and single units alike, by running the inherited builders with
 * the old model as source. Each static entry decides whether the submitted side has to be made:
 * for a project when its nodes lack the submitted amount field, for a unit when it has no auditing
 * database. The overridden steps then correct float codes in the copy and carry the submitted data
 * over from the pre-upgrade model. Two old models are thus in play: one is copied, the other only
 * supplies what the copy could not.
 */
#include "KAVOldModelToNewModelBuilder.h"

#include "KAVJSHTWdoSummaryJCData.h"
#include "KAVNewAuditModelBuilder.h"
#include "KAVNewUpdateUtils.h"
#include "KAVUtils.h"
#include "Matching/KAVMeasureLockUtils.h"

namespace {

/// A node's amount is a formula over its cost list and its children, but its submitted amount is stored. Where an older
/// project has none, it is what that formula gives for the submitted lists.
void deriveSubmittedAmount(const ORBRecord& node)
{
    bool wasSubmitted = !node.isNull(pfn_SS_BidNodeID) || !node.isNull(pfn_SS_CostList);
    // Children come first, so that an amount the call has just given a child can count for this
    // node. One submitted leaf is enough to mark the nodes above it.
    for (const ORBRecord& child : childrenOf(node)) {
        deriveSubmittedAmount(child);
        wasSubmitted = wasSubmitted || !child.isNull(pfn_SS_Amount);
    }
    // A stored amount is kept; only an empty one gets the formula. If the node's list yields 100
    // and its children hold 40.5 and 9.5, the result is 150.
    if (wasSubmitted && node.isNull(pfn_SS_Amount)) {
        node.setExpression(pfn_SS_Amount, QStringLiteral("FRound(ListValue(_SS_CostList, 1) + "
                                                         "BidNode._SS_Amount[PID = Self.BidNodeID].SUM, 2)"));
    }
}

void carrySettlementOptions(const ORBModel& preUpgradeModel, const ORBModel& newModel)
{
    // Only submitted options are named here; their audited counterparts came with the copy of the
    // old model.
    QStringList fields{pfn_SS_JS_UnifiedAdjust,
                       pfn_SS_JS_InputMethodID,
                       pfn_SS_JS_LaborBalanceStyle,
                       pfn_SS_JS_MaterialBalanceStyle,
                       pfn_SS_JS_MachineBalanceStyle,
                       pfn_SS_JS_RGPointAdjustStyle,
                       pfn_SS_JS_GXPointAdjustStyle,
                       pfn_SS_JS_CLPointAdjustStyle,
                       pfn_SS_JS_ZGPointAdjustStyle,
                       pfn_SS_JS_ContractAmount,
                       pfn_SS_JS_EquipmentCurPeriodLaborBlance};
    KAVUtils::dealUpdateFromSS(findBusinessTable(preUpgradeModel, ptnJS_Option),
                               findBusinessTable(newModel, ptnJS_Option), fields);
}

} // namespace

bool lacksSubmittedNodeAmount(const ORBModel& bid)
{
    // Asks for the field, not for values: a project that has the field but leaves it empty in its
    // nodes does not count as lacking it.
    return !businessTable(bid, ptnBidNode).hasField(pfn_SS_Amount);
}

KAVBidOldModelToNewModelBuilder::KAVBidOldModelToNewModelBuilder(IVELContextService* context,
                                                                 IVELBidDataProvider* oldProvider,
                                                                 IVELBidDataProvider* provider, ORBModel oldModel,
                                                                 ORBModel preUpgradeModel, KAVProductType productType,
                                                                 KAVTransData transData, IVELProgressForm* progressForm,
                                                                 ORBModel funcDataModel)
    : KAVBidModelBuilder(nullptr, context, provider, std::move(oldModel), productType, transData, {}, progressForm,
                         std::move(funcDataModel)),
      m_preUpgradeModel(std::move(preUpgradeModel)), m_oldProvider(oldProvider)
{}

ORBModel KAVBidOldModelToNewModelBuilder::execBidOldModelToNewModelBuilder(
    IVELContextService* context, IVELBidDataProvider* oldProvider, IVELBidDataProvider* provider,
    const ORBModel& oldModel, const ORBModel& preUpgradeModel, KAVProductType productType, KAVTransData transData,
    IVELProgressForm* progressForm, const ORBModel& funcDataModel)
{
    // The test is made on the model that is copied, not on the pre-upgrade one.
    return KAVBidOldModelToNewModelBuilder(context, oldProvider, provider, oldModel, preUpgradeModel, productType,
                                           transData, progressForm, funcDataModel)
        .buildModel(lacksSubmittedNodeAmount(oldModel));
}

ORBModel KAVBidOldModelToNewModelBuilder::buildModel(bool buildSubmittedSide)
{
    copyBidData(buildSubmittedSide);
    m_newModel.fetchCommand();
    return m_newModel;
}

void KAVBidOldModelToNewModelBuilder::afterCopySDData()
{
    // Reads the codes from the source, because the copy has already rounded its own and the
    // fraction is lost there.
    truncateFloatCodes(m_sourceModel, m_newModel);
}

void KAVBidOldModelToNewModelBuilder::buildSSData(ORBModel& newModel, ORBModel& /*source*/)
{
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, {});
    KAVNewAuditModelBuilder(m_context).buildSSFromOldModel(m_preUpgradeModel, newModel);
    // Comes after the carrying step, so amounts that the old project stored are in place and are
    // not taken for gaps. Starting at the root covers the whole tree.
    if (const ORBRecord root = businessTable(newModel, ptnBidNode).findByID(rootNodeID))
        deriveSubmittedAmount(root);
}

KAVJobOldModelToNewModelBuilder::KAVJobOldModelToNewModelBuilder(IVELContextService* context, ORBModel preUpgradeModel,
                                                                 KAVProductType productType, KAVTransData transData,
                                                                 IVELProgressForm* progressForm)
    : KAVJobModelBuilder(nullptr, context, productType, transData, {}, progressForm, {}),
      m_preUpgradeModel(std::move(preUpgradeModel))
{}

ORBModel KAVJobOldModelToNewModelBuilder::execJobOldModelToNewModelBuilder(
    IVELContextService* context, ORBModel& oldModel, const ORBModel& preUpgradeModel, KAVProductType productType,
    const ORBRecord& bidNode, KAVTransData transData, IVELProgressForm* progressForm)
{
    KAVJobOldModelToNewModelBuilder builder(context, preUpgradeModel, productType, transData, progressForm);
    builder.setBidNode(bidNode);
    // afterCopySDData is given only the new model, so the old one is kept here for it.
    builder.m_copiedModel = oldModel;
    // A unit that already has an auditing database got its submitted side with the copy and skips
    // buildSSData. The file path is empty, so oldModel must hold a model on entry.
    return builder.buildModel(oldModel, !oldModel.find(dbnAuditingDB), true, {});
}

void KAVJobOldModelToNewModelBuilder::afterCopySDData(const ORBModel& newModel)
{
    // Taking the model out of the member drops the builder's hold on it as soon as the codes are
    // corrected, so that it does not outlast its use.
    if (m_copiedModel)
        truncateFloatCodes(std::exchange(m_copiedModel, {}), newModel);
    // This step runs with or without a submitted side to build, so the summary is handled in both
    // cases.
    if (const ORBTable summary = findBusinessTable(newModel, ptnSummary))
        KAVJSHTWdoSummaryJCData::execute(summary);
}

void KAVJobOldModelToNewModelBuilder::buildSSData(ORBModel& newModel, ORBModel& source)
{
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, {});
    KAVNewAuditModelBuilder(m_context).buildSSFromOldModel(m_preUpgradeModel, newModel);
    KAVUtils::dealOptionData(m_preUpgradeModel, newModel, true);
    KAVUtils::dealPeriodInfo(m_preUpgradeModel, newModel);
    KAVNewUpdateUtils::dealAnalyseReport(m_preUpgradeModel, newModel);
    KAVUtils::dealInputVATFactorData(m_preUpgradeModel, newModel, true);
    // These tables are taken over whole. This follows the merge above, so the replaced rows have
    // the last word.
    for (const QString& table : {ptnAuditingLink, ptnContractBQItem, ptnFilterCondition, ptnDeltaSummaryMacro})
        replaceBusinessTable(m_preUpgradeModel, newModel, table);
    carrySettlementOptions(m_preUpgradeModel, newModel);
    // Without a process type the merge passed over the old audited copies, so the measure values
    // are taken from the source instead.
    if (KAVMeasureLockUtils::lacksAuditingProcessType(m_preUpgradeModel))
        KAVMeasureLockUtils::copyMeasureValuesToSD(newModel, source);
    // The copy above was the last use of the source. It is the caller's own variable, so the old
    // model is released before the build finishes.
    source = {};
}

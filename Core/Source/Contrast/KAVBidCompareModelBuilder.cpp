#include "KAVBidCompareModelBuilder.h"

#include "Build/BuildSteps.h"
#include "Candidates.h"
#include "IKAVProgressForm.h"
#include "KAVAuditingDBUtils.h"
#include "KAVNewItemSyncronizer.h"
#include "KAVUtils.h"
#include "UnitComposer.h"
#include "VELBidSyncUtils.h"
#include "VELDebugLogUtils.h"
#include "VELORBUtils.h"

namespace {

const QString contrastBeginsText = QStringLiteral("开始对比审定送审");
/// For a project that lacks the option.
constexpr int defaultTaxValue = 2;

int rootID(const ORBModel& bid)
{
    const ORBRecord root = firstNodeOfType(bid, NodeType::Root);
    return root ? root.id() : rootNodeID;
}

ORBRecord newEmptySingleItemNode(const ORBModel& bid, const QString& mark)
{
    ORBRecord node =
        appendRow(businessTable(bid, ptnBidNode), {{pfnNodeType, static_cast<int>(NodeType::SingleItem)},
                                                   {pfnNodeName, QString(ContrastNames::placeholder + mark)},
                                                   {pfnPID, rootID(bid)}});
    KAVUtils::setRecordGUID(node);
    return node;
}

/// When only one project has single items, a placeholder stands for that level of the other.
void levelTrees(const ORBModel& bid, const ORBModel& submitted)
{
    const bool auditedHasLevel(firstNodeOfType(bid, NodeType::SingleItem));
    const bool submittedHasLevel(firstNodeOfType(submitted, NodeType::SingleItem));
    if (auditedHasLevel && !submittedHasLevel)
        newEmptySingleItemNode(bid, ContrastNames::submittedMark);
    if (submittedHasLevel && !auditedHasLevel) {
        const ORBRecord placeholder = newEmptySingleItemNode(bid, ContrastNames::auditedMark);
        for (const ORBRecord& unit : nodesOfType(bid, NodeType::Unit))
            unit.setAsInteger(pfnPID, placeholder.id());
    }
}

void takeSubmittedBaseAmount(const ORBRecord& summaryRow, const ORBRecord& node)
{
    const QString amount = node.asString(pfn_SS_Amount);
    summaryRow.setExpression(pfn_SS_BaseAmount, amount);
    summaryRow.setAsString(pfn_SS_BaseAmountExpr, amount);
}

/// A node that lies deeper than just below the root is counted through its ancestor.
bool countsTwice(const ORBRecord& summaryRow, int root)
{
    const ORBRecord node = summaryRow.masterRecord(pfnBidNodeID);
    if (!node || summaryRow.asEnum<SummaryItemType>(pfnSummaryItemType) != SummaryItemType::Node)
        return false;
    const auto type = node.asEnum<NodeType>(pfnNodeType);
    return (type == NodeType::SingleItem || type == NodeType::Unit) && node.asInteger(pfnPID) != root;
}

bool isNodeRow(const ORBRecord& row)
{
    return row.asEnum<SummaryItemType>(pfnSummaryItemType) == SummaryItemType::Node;
}

/// The submitted project's rows: a node's by the node's id there, any other by its description, as the rows of a
/// summary pair.
struct SubmittedSummaryRows
{
    explicit SubmittedSummaryRows(const ORBTable& submittedSummary)
    {
        for (const ORBRecord& row : submittedSummary) {
            if (!isNodeRow(row))
                others.add(row.asString(pfnDescription).trimmed(), row);
            else if (!row.isNull(pfnBidNodeID))
                ofNode.insert(row.asInteger(pfnBidNodeID), row);
        }
    }

    /// The partner of an audited row: that of its node's partner, or the first unclaimed row of its description.
    ORBRecord takePartner(const ORBRecord& row)
    {
        if (!isNodeRow(row))
            return others.take(row.asString(pfnDescription).trimmed());
        const ORBRecord node = row.masterRecord(pfnBidNodeID);
        if (!node || node.isNull(pfn_SS_BidNodeID))
            return {};
        return ofNode.value(node.asInteger(pfn_SS_BidNodeID));
    }

    QHash<int, ORBRecord> ofNode;
    Candidates others;
};

/// A row holds the submitted values of its partner's row, as the row of a generated audit does, so that it has its
/// twin and outlives a deletion with them.
void takePartnersSubmittedValues(const ORBTable& summary, const ORBTable& submittedSummary)
{
    SubmittedSummaryRows partners(submittedSummary);
    for (const ORBRecord& row : summary) {
        if (const ORBRecord partner = partners.takePartner(row))
            KAVNewItemSyncronizer::copyFieldsFromSH(row, partner);
    }
}

void fitSummaryToTree(const ORBModel& bid, const ORBModel& submitted)
{
    const ORBTable summary = findBusinessTable(bid, ptnSummary);
    if (!summary || !findBusinessTable(submitted, ptnSummary))
        return;
    for (const ORBRecord& node : nodesOfType(bid, NodeType::SingleItem)) {
        if (summary.locate(pfnBidNodeID, node.id()))
            continue;
        VELShareBidSyncUtils::syncSummaryTable(node);
        if (const ORBRecord row = summary.locate(pfnBidNodeID, node.id()))
            takeSubmittedBaseAmount(row, node);
    }
    const int root = rootID(bid);
    const ORBRecordList rows = summary.createRecordList();
    for (int position = rows.count() - 1; position >= 0; --position) {
        if (countsTwice(rows[position], root))
            rows[position].Delete();
    }
    takePartnersSubmittedValues(summary, businessTable(submitted, ptnSummary));
}

void takeSummaryBaseAmounts(const ORBModel& bid)
{
    const ORBTable summary = findBusinessTable(bid, ptnSummary);
    if (!summary)
        return;
    for (const ORBRecord& row : summary) {
        if (const ORBRecord node = row.masterRecord(pfnBidNodeID))
            takeSubmittedBaseAmount(row, node);
    }
}

void contrastBidderCostView(const ORBModel& bid, const ORBModel& submitted)
{
    const ORBTable view = findBusinessTable(bid, ptnBidderCostView);
    const ORBTable submittedView = findBusinessTable(submitted, ptnBidderCostView);
    if (!view || !submittedView)
        return;
    QHash<QString, ORBRecord> partners;
    for (const ORBRecord& row : submittedView)
        partners.insert(row.asString(pfnCode).toCaseFolded(), row);
    for (const ORBRecord& row : view) {
        if (const ORBRecord partner = partners.value(row.asString(pfnCode).toCaseFolded()))
            row.copyValue(pfn_SS_Content, partner, pfnContent);
    }
    KAVUtils::assignBidderCostViewInfo(view);
}

void unlinkProvisionalResources(const ORBModel& bid)
{
    const ORBTable resources = findBusinessTable(bid, ptnProvisionalResource);
    if (!resources || !resources.hasField(pfnResID))
        return;
    for (const ORBRecord& resource : resources) {
        if (!resource.isNull(pfnRelatedResIDs))
            resource.setIsNull(pfnResID);
    }
}

} // namespace

KAVBidCompareModelBuilder::KAVBidCompareModelBuilder(IKAVNewJobService* newJobService, IVELContextService* context,
                                                     IVELBidDataProvider* provider, ORBModel auditedModel,
                                                     Submitted submitted, KAVProductType productType,
                                                     KAVTransData transData, IKAVBidMatchForm* matchForm,
                                                     IVELProgressForm* progressForm, ORBModel funcDataModel)
    : KAVBidModelBuilder(newJobService, context, provider, std::move(auditedModel), productType, transData, {},
                         progressForm, std::move(funcDataModel)),
      m_submitted(std::move(submitted)), m_matchForm(matchForm)
{}

ORBModel KAVBidCompareModelBuilder::buildModel(bool buildSubmittedSide)
{
    copyBidData(buildSubmittedSide);
    auto* mainForm = dynamic_cast<IKAVProgressForm*>(m_progressForm);
    if (mainForm)
        mainForm->EndMainProgressForm();
    doKAVBidModelMatch();

    fitSummaryToTree(m_newModel, m_submitted.model);
    KAVAuditingDBUtils::dealAuditingDBData(m_newModel, true);
    clearUnitFloorAreas(m_newModel);

    if (mainForm)
        mainForm->BeginMainProgressForm(contrastBeginsText);
    buildJobModels();

    contrastBidderCostView(m_newModel, m_submitted.model);
    unlinkProvisionalResources(m_newModel);
    takeSummaryBaseAmounts(m_newModel);
    m_newModel.fetchCommand();
    return m_newModel;
}

void KAVBidCompareModelBuilder::copyBidData(bool buildSubmittedSide)
{
    KAVBidModelBuilder::copyBidData(buildSubmittedSide);
    setOption(m_newModel, pfnAuditingProjType, static_cast<int>(AuditingProjType::Contrast));
    setOption(m_newModel, pfnShowMacroBuildingNameInJobName, false);
    for (const QString& name : {pfnTaxMethod, pfn_SS_TaxMethod, pfn_SS_AdjustFileNo, pfnAdjustFileNo}) {
        const ORBField option = findOption(m_newModel, name);
        m_projectTaxValues.insert(name, option ? option.asInteger() : defaultTaxValue);
    }
    KAVUtils::addSHInfo(m_newModel.find(dbnBusinessDB), m_context->getProductName());
}

void KAVBidCompareModelBuilder::buildSSData(ORBModel& newModel, ORBModel& /*source*/)
{
    newModel.setMode(ModelMode::Normal);
    const ORBRecord projectLevel = firstNodeOfType(newModel, NodeType::ProjectLevel);
    const ORBRecord submittedLevel = firstNodeOfType(m_submitted.model, NodeType::ProjectLevel);
    if (projectLevel && submittedLevel)
        projectLevel.setAsInteger(pfn_SS_BidNodeID, submittedLevel.id());
    levelTrees(newModel, m_submitted.model);

    clearBidLock(newModel, pfnBidStruLocked);
    KAVUtils::dealComparePropTbl(m_submitted.model, newModel, ptnOption);
    KAVUtils::dealComparePropTbl(m_submitted.model, newModel, ptnJS_Option);
    KAVUtils::setProjTransData(m_transData, m_productType, newModel, {});
    if (const ORBTable resources = findBusinessTable(newModel, ptnResource))
        resources.clear();
}

void KAVBidCompareModelBuilder::doKAVBidModelMatch()
{
    const QString function = QStringLiteral("KAVBidCompareModelBuilder::doKAVBidModelMatch");
    TransactionScope transaction(m_newModel);
    VELDebugLogUtils::getInstance()->log(QStringLiteral("Begin BidMatchForm"), function);
    if (!m_matchForm || !m_matchForm->match(m_newModel, m_submitted.model))
        return;
    transaction.commit();
    VELDebugLogUtils::getInstance()->log(QStringLiteral("End BidMatchForm"), function);
}

void execBidCompareModelBuilder(IKAVNewJobService* newJobService, IVELServiceFacade* /*facade*/, ORBModel& bidModel,
                                ORBModel& funcDataModel, const ORBModel& submittedModel, const ORBModel& auditedModel,
                                IVELBidDataProvider** provider, IVELBidDataProvider* submittedProvider,
                                IVELContextService* context, KAVProductType productType, const QString& projectName,
                                KAVTransData transData, IKAVBidMatchForm* matchForm, IVELProgressForm* progressForm)
{
    IVELBidDataProvider& files = **provider;
    if (!funcDataModel)
        funcDataModel = VELShareORBUtils::loadORBModel(files.getFuncDataFile(), true, false, false);
    const ORBModel contrast =
        KAVBidCompareModelBuilder(newJobService, context, &files, auditedModel, {submittedModel, submittedProvider},
                                  productType, transData, matchForm, progressForm, funcDataModel)
            .buildModel(true);
    saveNewAuditProject(contrast, funcDataModel, files, context, productType, projectName);
    bidModel = contrast;
}

#include "KAVNewItemSyncronizer.h"

#include "Candidates.h"
#include "KAVJSHTWdoSummaryJCData.h"
#include "MIRStrings.h"
#include "MatchingRows.h"

using namespace matching;

namespace {

using Sync = KAVNewItemSyncronizer;

/// What is done with the rows of some tables. Either operation may be missing.
struct TableRule
{
    QStringList tables;
    void (*match)(const ORBRecord& audited, const ORBRecord& submitted) = nullptr;
    ORBRecord (*create)(const ORBTable& audited, const ORBRecord& submitted) = nullptr;
    Qt::CaseSensitivity nameCase = Qt::CaseInsensitive;
};

ORBRecord newHeBeiRow(const ORBTable& audited, const ORBRecord& submitted)
{
    Sync::newhebeispecialtable(audited, submitted);
    return audited[audited.recordCount() - 1];
}

TableRule ruleFor(const ORBTable& table)
{
    static const std::vector<TableRule> rules{
        {{ptnOtherItem}, Sync::matchOtherItem_SH},
        {{ptnDayWorkItem}, Sync::matchDayWorkItem_SH},
        {{ptnSummary, ptnTradeSummary_SummaryDetail, ptnBQTradeSummary_SummaryDetail},
         Sync::matchSummaryItem_SH,
         Sync::newSummaryItem_SH},
        {{ptnTradeSummary, ptnBQTradeSummary}, Sync::matchTradeSummaryItem_SH, Sync::newTradeSummaryItem_SH},
        {{ptnHSEFees}, Sync::matchHSEFeesItem_SH, Sync::newHSEFeesItem_SH},
        {{ptnTradeLevyFees}, Sync::matchTradeLevyFeesItem_SH, Sync::newHSEFeesItem_SH},
        {{ptnAdjustTradeLevyFees}, Sync::matchAdjustTradeLevyFeesItem_SH, Sync::newHSEFeesItem_SH},
        {{ptnAdjustTradeHSEFees1}, Sync::matchAdjustTradeHSEFeesItem_SH, Sync::newHSEFeesItem_SH},
        {{ptnProvisionalAmountDetail, ptnProjectProvisionalResDetail, ptnVisaAndCompensationSummary,
          ptnOverallServiceCost, ptnMaterialTestDetail, ptnAudiBudgetSubLettingDetail, ptnAudiMaterialStorageDetail,
          ptnProjectQualityDetail, ptnProjectOtherCostDetail, ptnOtherHSE},
         Sync::matchProvisionalAmountDetailItem_SH},
        {heBeiSpecialTables(), Sync::matchHeBeiSpecialTable_SH, newHeBeiRow, Qt::CaseSensitive},
        {{ptnTaxItem}, Sync::matchTaxItem_SH},
    };
    for (const TableRule& rule : rules) {
        if (rule.tables.contains(table.name(), rule.nameCase))
            return rule;
    }
    return {};
}

/// Whether a row with children pairs only with another that has some.
bool childrenDecide(const ORBTableSchema& submitted, bool rootsOnly)
{
    return rootsOnly && !sameText(submitted.name(), ptnSummary);
}

/// Chooses as `findMatchSDItem` does, without passing over the candidates that do not qualify.
class TreeCandidates
{
public:
    TreeCandidates(const ORBTableSchema& submitted, bool rootsOnly) : m_split(childrenDecide(submitted, rootsOnly)) {}

    void add(const QString& key, const ORBRecord& audited) { kindOf(audited).add(key, audited); }
    ORBRecord take(const QString& key, const ORBRecord& submitted) { return kindOf(submitted).take(key); }

private:
    Candidates& kindOf(const ORBRecord& row) { return m_split && hasChildren(row) ? m_parents : m_others; }

    bool m_split;
    Candidates m_parents;
    Candidates m_others;
};

/// Pairs the children of two rows by description, and makes those that are missing.
void matchChildren(const ORBRecord& audited, const ORBRecord& submitted, bool byChildren,
                   decltype(TableRule::match) match, ORBRecord (*newChild)(const ORBRecord&, const ORBRecord&))
{
    TreeCandidates candidates(submitted.tableSchema(), byChildren);
    for (const ORBRecord& child : childrenOf(audited))
        candidates.add(descriptionOf(child), child);
    for (const ORBRecord& child : childrenOf(submitted)) {
        const ORBRecord partner = candidates.take(descriptionOf(child), child);
        match(partner ? partner : newChild(audited, child), child);
    }
}

void matchTradeDetails(const ORBRecord& audited, const ORBRecord& submitted)
{
    Sync::doMatchData_SummaryTable(audited.asTable(pfnSummaryDetail), submitted.asTable(pfnSummaryDetail));
    if (sameText(audited.tableSchema().name(), ptnTradeSummary) && audited.hasField(pfnInputVATSummaryDetail) &&
        submitted.hasField(pfnInputVATSummaryDetail)) {
        Sync::doMatchData_InputVATSummary(audited.asTable(pfnInputVATSummaryDetail),
                                          submitted.asTable(pfnInputVATSummaryDetail), pfn_SS_ID, pfnID);
    }
}

/// A summary row without a base amount of its own may carry one as a text.
void keepTextualBaseAmount(const ORBRecord& audited, const ORBRecord& submitted)
{
    if (submitted.isInvalid(pfnBaseAmount) || !submitted.hasField(pfnBDSBaseAmount) ||
        !submitted.asString(pfnBaseAmount).isEmpty())
        return;
    const QString text = submitted.asString(pfnBDSBaseAmount);
    if (isNumeric(text.trimmed()))
        audited.setAsString(pfn_SS_BaseAmount, text);
    audited.setAsString(pfn_SS_BaseAmountExpr, text);
}

} // namespace

void KAVNewItemSyncronizer::doMatchData_Normal(const ORBTable& audited, const ORBTable& submitted,
                                               const QString& keyField, const ORBRecordList& unmatched, bool rootsOnly)
{
    const TableRule rule = ruleFor(audited);
    const bool hasTradeDetails = rule.tables.contains(ptnTradeSummary);

    TreeCandidates candidates(submitted.tableSchema(), rootsOnly);
    for (const ORBRecord& row : audited) {
        if (!rootsOnly || isRoot(row))
            candidates.add(row.asString(keyField).trimmed(), row);
    }
    for (const ORBRecord& row : submitted) {
        if (rootsOnly && !isRoot(row))
            continue;
        const QString key = row.asString(keyField).trimmed();
        // A namesake that differs in having children is no partner, so the row is as new as one without namesake.
        ORBRecord partner = candidates.take(key, row);
        if (partner && rule.match)
            rule.match(partner, row);
        else if (!partner && rule.create)
            partner = rule.create(audited, row);

        if (!partner)
            unmatched.add(row);
        else if (hasTradeDetails)
            matchTradeDetails(partner, row);
    }
}

ORBRecord KAVNewItemSyncronizer::findMatchSDItem(const ORBRecordList& candidates, const ORBRecord& submitted,
                                                 bool rootsOnly)
{
    const bool byChildren = childrenDecide(submitted.tableSchema(), rootsOnly);
    for (int position = 0; position < candidates.count(); ++position) {
        ORBRecord candidate = candidates[position];
        if (!byChildren || hasChildren(candidate) == hasChildren(submitted)) {
            candidates.Delete(position);
            return candidate;
        }
    }
    return {};
}

void KAVNewItemSyncronizer::doMatchData_SummaryTable(const ORBTable& audited, const ORBTable& submitted)
{
    if (!audited || !submitted)
        return;
    doMatchData_Normal(audited, submitted, pfnDescription, {}, audited.hasField(pfnPID));
    KAVJSHTWdoSummaryJCData::execute(audited);
}

void KAVNewItemSyncronizer::matchSummaryItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
    keepBaseAmountExpression(audited, submitted);
    keepTextualBaseAmount(audited, submitted);
    if (audited.hasField(pfnPID))
        matchChildSummaryItem(audited, submitted);
}

void KAVNewItemSyncronizer::matchChildSummaryItem(const ORBRecord& audited, const ORBRecord& submitted)
{
    matchChildren(audited, submitted, false, matchSummaryItem_SH, doNewSummaryItem);
}

void KAVNewItemSyncronizer::matchProvisionalAmountDetailItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
    if (audited.hasField(pfnPID))
        matchChildProvisionalAmountItem(audited, submitted);
}

void KAVNewItemSyncronizer::matchChildProvisionalAmountItem(const ORBRecord& audited, const ORBRecord& submitted)
{
    matchChildren(audited, submitted, true, matchProvisionalAmountDetailItem_SH, doNewProvisionItem);
}

#include "KAVNewItemSyncronizer.h"

#include "Candidates.h"
#include "KAVUtils.h"
#include "MatchingRows.h"

using namespace matching;

namespace {

using Sync = KAVNewItemSyncronizer;

/// The two kinds of root whose new audited row is calculated as the submitted one is.
constexpr int calculatedInputTaxType = 10009;
constexpr int calculatedVATFeeType = 100002;

ORBCopyPlan prefixedFields(const ORBTableSchema& audited, const ORBTableSchema& submitted)
{
    ORBCopyPlan plan;
    for (int field = 0; field < submitted.fieldCount(); ++field) {
        const int copy = audited.indexOf(c_sSSPrefix + submitted[field].name);
        if (copy >= 0 && audited[copy].name.startsWith(c_sSSPrefix))
            plan.push_back({copy, field});
    }
    return plan;
}

ORBRecord makeRow(const ORBTable& table, const ORBRecord& submitted)
{
    ORBRecord row = table.newRecord();
    copyFields(row, submitted, {pfnSequenceNo, pfnExecute, pfnDescription, pfnRemark});
    Sync::copyInputVATSummarySSField(row, submitted);
    return row;
}

void addRoot(const ORBTable& table, const ORBRecord& submitted)
{
    const ORBRecord root = makeRow(table, submitted);
    const auto takeOver = [&](const QString& typeField, int type, FieldNames expressions) {
        if (!submitted.hasField(typeField) || submitted.asInteger(typeField) != type)
            return false;
        root.setAsInteger(typeField, type);
        for (const QString& field : expressions)
            root.setExpression(field, submitted.expression(field));
        return true;
    };
    if (!takeOver(pfnInputTaxType, calculatedInputTaxType, {pfnBaseAmount}))
        takeOver(pfnVATFeeTypeDictID, calculatedVATFeeType, {pfnBaseAmount, pfnFullFeeJXSJAmount});
    table.append(root);
    Sync::addChildInputVATSummary(root, submitted);
}

} // namespace

void KAVNewItemSyncronizer::doMatchData_InputVATSummary(const ORBTable& audited, const ORBTable& submitted,
                                                        const QString& /*auditedField*/,
                                                        const QString& /*submittedField*/)
{
    if (!audited || !submitted)
        return;
    const QString roots = QStringLiteral("IsNull(PID)");
    Candidates candidates(audited.createRecordList(roots), descriptionOf);
    for (const ORBRecord& root : submitted.createRecordList(roots)) {
        if (const ORBRecord partner = candidates.take(descriptionOf(root))) {
            copyInputVATSummarySSField(partner, root);
            matchChildInputVATSummary(partner, root);
        } else {
            addRoot(audited, root);
        }
    }
    KAVUtils::dealSSAmount(submitted, audited);
    audited.sort(tagSortKey);
}

void KAVNewItemSyncronizer::matchChildInputVATSummary(const ORBRecord& audited, const ORBRecord& submitted)
{
    Candidates candidates(childrenOf(audited), descriptionOf);
    for (const ORBRecord& child : childrenOf(submitted)) {
        if (const ORBRecord partner = candidates.take(descriptionOf(child))) {
            copyInputVATSummarySSField(partner, child);
            matchChildInputVATSummary(partner, child);
        } else {
            addInputVATSummaryRec(audited, child);
        }
    }
}

void KAVNewItemSyncronizer::addChildInputVATSummary(const ORBRecord& audited, const ORBRecord& submitted)
{
    for (const ORBRecord& child : childrenOf(submitted))
        addInputVATSummaryRec(audited, child);
}

void KAVNewItemSyncronizer::addInputVATSummaryRec(const ORBRecord& parent, const ORBRecord& submitted)
{
    const ORBRecord child = makeRow(parent.table(), submitted);
    child.setAsInteger(pfnPID, parent.id());
    parent.table().append(child);
    addChildInputVATSummary(child, submitted);
}

void KAVNewItemSyncronizer::copyInputVATSummarySSField(const ORBRecord& audited, const ORBRecord& submitted)
{
    audited.copyFrom(submitted, prefixedFields);
    if (const ORBField text = audited.findField(pfn_SS_BaseAmountExpr))
        text.setAsString(submitted.expression(pfnBaseAmount));
}

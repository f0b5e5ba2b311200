#include "KAVNewItemSyncronizer.h"

#include "KAVUtils.h"
#include "MatchingRows.h"

using namespace matching;

namespace {

using Sync = KAVNewItemSyncronizer;
using RowByDescription = YMap<QString, ORBRecord>;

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

RowByDescription lastOfEachDescription(const ORBRecordList& rows)
{
    RowByDescription last;
    for (const ORBRecord& row : rows)
        last.insert(descriptionOf(row), row);
    return last;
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
    RowByDescription unpaired = lastOfEachDescription(submitted.createRecordList(QStringLiteral("IsNull(PID)")));
    for (const ORBRecord& row : audited.createRecordList()) {
        if (const ORBRecord partner = unpaired.take(descriptionOf(row))) {
            copyInputVATSummarySSField(row, partner);
            matchChildInputVATSummary(row, partner);
        }
    }
    for (const ORBRecord& root : std::as_const(unpaired))
        addRoot(audited, root);
    KAVUtils::dealSSAmount(submitted, audited);
    audited.sort(tagSortKey);
}

void KAVNewItemSyncronizer::matchChildInputVATSummary(const ORBRecord& audited, const ORBRecord& submitted)
{
    RowByDescription unpaired = lastOfEachDescription(childrenOf(submitted));
    for (const ORBRecord& child : childrenOf(audited)) {
        if (const ORBRecord partner = unpaired.take(descriptionOf(child)))
            copyInputVATSummarySSField(child, partner);
    }
    for (const ORBRecord& child : std::as_const(unpaired))
        addInputVATSummaryRec(audited, child);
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
}

void KAVNewItemSyncronizer::copyInputVATSummarySSField(const ORBRecord& audited, const ORBRecord& submitted)
{
    audited.copyFrom(submitted, prefixedFields);
    if (const ORBField text = audited.findField(pfn_SS_BaseAmountExpr))
        text.setAsString(submitted.expression(pfnBaseAmount));
}

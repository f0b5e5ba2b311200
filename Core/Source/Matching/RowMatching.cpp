/*
 * Stores the submitted values on an audited row that has already been paired, with one entry point
 * per kind of row. Items, resources, taxes and expenses get both the submitted fields and the twin
 * through `keepSubmittedValues`. Fee rows have no twin and get the fields alone. Levy fees also
 * get the text of their base amount. The creating methods pass several of these functions to
 * `addItem`, so they share one signature.
 */
#include "KAVNewItemSyncronizer.h"

#include "MatchingRows.h"

using namespace matching;

namespace {

void keepLevyValues(const ORBRecord& audited, const ORBRecord& submitted)
{
    // The fields are copied first, so that the text of the base amount, where there is one, is
    // written last and stands.
    KAVNewItemSyncronizer::copyFieldsFromSH(audited, submitted);
    keepBaseAmountExpression(audited, submitted);
}

} // namespace

void KAVNewItemSyncronizer::matchOtherItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchDayWorkItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchTaxItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchTradeSummaryItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchExtraExpenseDict_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchExtraExpenseItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchOverallServiceCost_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchOverallServiceCostItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchResItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepSubmittedValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchHSEFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    // Calling `keepSubmittedValues` here would also treat the fee as a row with auditing data,
    // which fees do not have.
    copyFieldsFromSH(audited, submitted);
}

void KAVNewItemSyncronizer::matchAdjustTradeHSEFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    copyFieldsFromSH(audited, submitted);
}

void KAVNewItemSyncronizer::matchHeBeiSpecialTable_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    copyFieldsFromSH(audited, submitted);
}

void KAVNewItemSyncronizer::matchTradeLevyFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepLevyValues(audited, submitted);
}

void KAVNewItemSyncronizer::matchAdjustTradeLevyFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted)
{
    keepLevyValues(audited, submitted);
}

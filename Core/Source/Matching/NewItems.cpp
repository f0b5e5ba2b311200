/*
 * Creates audited rows for submitted rows that have no counterpart. A `Place` says which table,
 * owner and position the row gets; `addRow` links it, lets the caller fill it, marks it as
 * submitted only and inserts it. `addItem` does this with the usual identity fields and can then
 * hand both rows to a match function, which stores the submitted values. Measure items are
 * appended by `copyMeasureItem_SH` instead, and fees are built by `makeFee` and inserted by their
 * own methods.
 */
#include "KAVNewItemSyncronizer.h"

#include "KAVUtils.h"
#include "MIRStrings.h"
#include "MatchingRows.h"
#include "VELORBUtils.h"

using namespace matching;

namespace {

using Sync = KAVNewItemSyncronizer;

const QString newExtraExpenseName = QStringLiteral("新增独立费");
// Measures under a submitted title of this name go directly under the given title;
// `newMeasureTitle_SH` makes no trade title for them.
const QString lumpSumMeasuresTitle = QStringLiteral("总价措施项目");

constexpr int atEnd = -1;

/// Where a new row goes.
struct Place
{
    ORBTable table;
    QString linkField; ///< to the row above it; empty for none
    QVariant ownerID;
    int position = atEnd;
};

Place under(const ORBRecord& title, const QString& table, const QString& linkField)
{
    return {title.database().table(table), linkField, title.id()};
}

/// Next to `anchor` and under its title; without an anchor, the last row under `title`.
Place beside(const ORBRecord& anchor, bool after, const ORBRecord& title, const QString& table,
             const QString& linkField)
{
    if (!anchor)
        return under(title, table, linkField);
    // The owner is read from the anchor, and `title` is ignored. For an anchor with `recNo` 4 the
    // new row goes to position 4, pushing the anchor down, or to 5 when it goes after it.
    return {anchor.table(), linkField, anchor.value(linkField), anchor.recNo() + (after ? 1 : 0)};
}

/// Adds a marked row, which `fill` has given what identifies it.
template <class Fill>
ORBRecord addRow(const Place& place, Fill fill)
{
    // The row is linked, filled and marked while still outside the table, so it enters the table
    // complete. `fill` can rely on the link to the owner being set, but not on the row having a
    // position.
    ORBRecord row = place.table.newRecord();
    if (!place.linkField.isEmpty())
        row.setValue(place.linkField, place.ownerID);
    fill(row);
    markSubmittedOnly(row);
    place.table.insert(place.position, row);
    return row;
}

/// Adds a marked row with the submitted row's identity and hands both to `match`, if there is one.
ORBRecord addItem(const Place& place, const ORBRecord& submitted,
                  void (*match)(const ORBRecord&, const ORBRecord&) = nullptr)
{
    // The match runs after the insertion. Callers that have to set more fields before matching
    // pass no `match` and carry on with the returned row.
    ORBRecord item = addRow(place, [&](const ORBRecord& row) { Sync::copySHDataToNewRec(row, submitted); });
    if (match)
        match(item, submitted);
    return item;
}

/// A marked, detached fee row. Fees have no twins, and go without a GUID.
ORBRecord makeFee(const ORBTable& table, const ORBRecord& submitted)
{
    ORBRecord fee = table.newRecord();
    copyFields(fee, submitted, {pfnDescription});
    KAVUtils::setIsRealDel(fee, true);
    return fee;
}

/// One more than the number of the row before the last. Where that is no number, the row's place stands for it.
int nextFeeNumber(const ORBTable& fees)
{
    // `before` is the number of rows above the last one. With four rows it is 3, and a number "3"
    // in the third row gives 4; an unreadable number there gives 3 + 1, also 4. A table with one
    // row or none gives 1.
    const int before = fees.recordCount() - 1;
    return before > 0 ? strToIntDef(fees[before - 1].asString(pfnSequenceNo), before) + 1 : 1;
}

int summaryPosition(const ORBTable& table, const ORBRecord& submitted)
{
    // Only a summary table with gross rate types, in a project with multi-trade costing, has a
    // special place: before the first row whose type is 1, 2 or 3. Otherwise the row goes to the
    // end.
    if (!table.isSelfName(ptnSummary) || !table.hasField(pfnGrossRateTypeID) ||
        !Sync::isMultiTradeCalcCost(submitted.model()))
        return atEnd;
    const ORBRecord firstTotal = table.locateEx(QStringLiteral("GrossRateTypeID in [1, 2, 3]"));
    return firstTotal ? firstTotal.recNo() : atEnd;
}

} // namespace

void KAVNewItemSyncronizer::newBQItem_SH(const ORBRecord& anchor, const ORBRecord& submitted, bool after,
                                         const ORBRecord& title)
{
    const Place place = beside(anchor, after, title, ptnFBFXBQItem, pfnBQItemTitleID);
    const ORBRecord bill = addRow(place, [&](const ORBRecord& row) {
        copyFields(row, submitted, {pfnCode, pfnAddiCode, pfnDescription, pfnUnit, pfnBQItemType, pfnSpec});
        // The submitted `DBID` is taken over only when there is no anchor.
        if (!anchor)
            copyFields(row, submitted, {pfnDBID});
        // The bill starts with the quantity expression 0; the submitted quantity belongs in the
        // submitted fields, which `matchBQItem_SH` fills.
        row.setExpression(pfnQuantityExpr, QStringLiteral("0"));
        copyJSHTField(row, submitted);
    });
    // With an anchor the bill stands under the anchor's title, so the gross rate template comes
    // from there too. It is set only if the bill has none yet and this database's dictionary lists
    // it.
    const ORBRecord itsTitle = anchor ? anchor.masterRecord(pfnBQItemTitleID) : title;
    if (itsTitle && bill.isNull(pfn_GrossRateTempletID))
        linkIfListed(bill, pfn_GrossRateTempletID, ptnGrossRateTempletDict, itsTitle.value(pfnGrossRateTempletID));
    matchBQItem_SH(bill, submitted);
}

void KAVNewItemSyncronizer::newNormItem_SH(const ORBRecord& anchor, const ORBRecord& submitted, bool after,
                                           const ORBRecord& title)
{
    const Place place = beside(anchor, after, title, ptnFBFXNormItem, pfnNormItemTitleID);
    // The set starts empty because this norm is matched on its own, not as one of a bill's norms.
    QSet<int> paired;
    matchOwnedNorm(addNorm(place.table, place.linkField, place.ownerID, submitted, place.position), submitted, paired);
}

void KAVNewItemSyncronizer::newBillNormItem_SH(const ORBRecord& bill, const QString& linkField,
                                               const ORBRecord& submitted)
{
    // The norm goes into the norm table that belongs with the bill's own table, so one method
    // serves bills of different sections.
    const ORBTable norms = VELORBUtils::getTableInSameNameSpace(bill, ptnNormItem);
    QSet<int> paired;
    matchOwnedNorm(addNorm(norms, linkField, bill.id(), submitted), submitted, paired);
}

void KAVNewItemSyncronizer::newLMMDetailItem_SH(const ORBRecord& norm, const ORBRecord& submitted)
{
    const Place place{VELORBUtils::getTableInSameNameSpace(norm, ptnLMMDetail), pfnNormItemID, norm.id()};
    const ORBRecord line = addRow(place, [&](const ORBRecord& row) {
        copyJSHTField(row, submitted);
        row.setAsFloat(pfnOriginalUsage, 0);
    });
    matchLMMDetail_SH(line, submitted, resourceOf(submitted));
}

void KAVNewItemSyncronizer::newMeasureItem_SH(const ORBRecord& title, const ORBRecord& submitted, bool findTitle)
{
    const ORBRecord item = title.database().table(ptnCSXMMeasureItem).newRecord();
    // The title must be set before `copyMeasureItem_SH`, which appends the row. With `findTitle`
    // the item goes under the title of its trade, which is created if needed.
    item.setAsInteger(pfnMeasureItemTitleID, (findTitle ? newMeasureTitle_SH(title, submitted) : title).id());
    copyMeasureItem_SH(item, submitted);
    matchMeasureItem_SH(item, submitted);
}

void KAVNewItemSyncronizer::newChildMeasureItem_SH(const ORBRecord& parent, const ORBRecord& submitted)
{
    const ORBRecord child = parent.table().newRecord();
    child.setAsInteger(pfnPID, parent.id());
    // A child carries its parent's title as well as the link to the parent.
    copyFields(child, parent, {pfnMeasureItemTitleID});
    copyMeasureItem_SH(child, submitted);
    matchMeasureItem_SH(child, submitted);
}

ORBRecord KAVNewItemSyncronizer::newMeasureTitle_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    const ORBRecord trade = submitted.masterRecord(pfnMeasureItemTitleID);
    // Without a trade title, or with one that has no trade summary, there is nothing to group by,
    // and the given title is used.
    if (!trade || trade.isNull(pfnTradeSummaryID) || sameText(descriptionOf(trade), lumpSumMeasuresTitle))
        return title;
    const Place place = under(title, ptnCSXMMeasureItemTitle, pfnPID);
    // A title already present for the same trade summary and with the same description is reused,
    // so several submitted measures of one trade share one title.
    for (const ORBRecord& known : rowsLinkedTo(place.table, pfnTradeSummaryID, trade.asInteger(pfnTradeSummaryID))) {
        if (descriptionOf(known) == descriptionOf(trade))
            return known;
    }
    return addRow(place, [&](const ORBRecord& row) { copyFields(row, trade, {pfnDescription, pfnTradeSummaryID}); });
}

void KAVNewItemSyncronizer::newDayWorkItem_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    // No match function is passed here, because the rate template has to be linked before the item
    // is matched. A template that this database's dictionary does not list is not linked.
    const ORBRecord item = addItem(under(title, ptnDayWorkItem, pfnDayWorkItemTitleID), submitted);
    const QString& rates = pfnDayWorkGrossRateTempletID;
    if (item.hasField(rates) && submitted.hasField(rates))
        linkIfListed(item, rates, ptnDayWorkGrossRateTempletDict, submitted.value(rates));
    matchDayWorkItem_SH(item, submitted);
}

void KAVNewItemSyncronizer::newOtherItem_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    addItem(under(title, ptnOtherItem, pfnOtherItemTitleID), submitted, matchOtherItem_SH);
}

void KAVNewItemSyncronizer::newOtherHSEItem_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    addItem(under(title, ptnOtherHSE, pfnOtherHSETitleID), submitted, matchOtherItem_SH);
}

void KAVNewItemSyncronizer::newOverallServiceCost_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    addItem(under(title, ptnOverallServiceCost, pfnOverallServiceCostTitleID), submitted, matchOverallServiceCost_SH);
}

void KAVNewItemSyncronizer::newOverallServiceCostItem_SH(const ORBRecord& title, const ORBRecord& submitted)
{
    addItem(under(title, ptnOverallServiceCostItem, pfnOverallServiceCostID), submitted,
            matchOverallServiceCostItem_SH);
}

// Adds a kind of extra expense under the first free numbered name. Starting from 1 with the
// numbers 1 and 2 taken, the new kind ends in 3. The kind gets a GUID but, unlike rows from
// `addRow`, no `IsRealDel` mark.
void KAVNewItemSyncronizer::newExtraExpenseDict_SH(const ORBTable& table, const ORBRecord& submitted, int firstNumber)
{
    const ORBTable kinds = table.database().table(ptnQTXMExtraExpenseDict);
    qint64 number = firstNumber;
    while (kinds.locate(pfnDescription, newExtraExpenseName + intToStr(number)))
        ++number;
    const ORBRecord kind = kinds.newRecord();
    copyFields(kind, submitted, {pfnType});
    kind.setAsString(pfnDescription, newExtraExpenseName + intToStr(number));
    kind.setAsBoolean(pfnReport, true);
    KAVUtils::setRecordGUID(kind);
    kinds.append(kind);
    matchExtraExpenseDict_SH(kind, submitted);
}

void KAVNewItemSyncronizer::newExtraExpenseItem_SH(const ORBTable& table, const ORBRecord& title,
                                                   const ORBRecord& submitted)
{
    // The two tables served here name the link to their title differently, so the field depends on
    // the table.
    const QString& link = table.isSelfName(ptnExtraExpense) ? pfnTitleID : pfnExtraExpenseTitleID;
    addItem({table, link, title.id()}, submitted, matchExtraExpenseItem_SH);
}

ORBRecord KAVNewItemSyncronizer::newProvisionalAmountDetailItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    return addItem({table}, submitted, matchProvisionalAmountDetailItem_SH);
}

ORBRecord KAVNewItemSyncronizer::newResItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    ORBRecord resource = addRow({table}, [&](const ORBRecord& row) {
        // A resource is identified by its cost type and percent flag too, and gets no sequence
        // number or `DBID`, so this does not go through `addItem`.
        copyFields(row, submitted, {pfnCode, pfnDescription, pfnUnit, pfnSpec, pfnCostTypeID, pfnIsPercentRes});
        copyJSHTField(row, submitted);
    });
    matchResItem_SH(resource, submitted);
    return resource;
}

ORBRecord KAVNewItemSyncronizer::newTaxItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    ORBRecord item = addItem({table}, submitted);
    copyFields(item, submitted, {pfnTaxTitleID, pfnTaxTypeID});
    // Only these three submitted values are kept, each in the prefixed field of the same name. The
    // item is not passed to `matchTaxItem_SH`.
    for (const QString& field : FieldNames{pfnQuantity, pfnRate, pfnAmount})
        item.copyValue(c_sSSPrefix + field, submitted, field);
    return item;
}

ORBRecord KAVNewItemSyncronizer::newSummaryItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    return addItem({.table = table, .position = summaryPosition(table, submitted)}, submitted, matchSummaryItem_SH);
}

ORBRecord KAVNewItemSyncronizer::newTradeSummaryItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    return addItem({table}, submitted, matchTradeSummaryItem_SH);
}

ORBRecord KAVNewItemSyncronizer::newHSEFeesItem_SH(const ORBTable& table, const ORBRecord& submitted)
{
    ORBRecord fee = makeFee(table, submitted);
    // The number has to be found before the insertion, since `nextFeeNumber` looks at the row
    // above the last one.
    fee.setAsString(pfnSequenceNo, intToStr(nextFeeNumber(table)));
    const int count = table.recordCount();
    // The last row stays last: with four rows the fee goes to position 3 and the former last row
    // moves to 4, which is `table[count]` below. An empty table simply gets the fee at its end.
    table.insert(count > 0 ? count - 1 : atEnd, fee);
    if (count > 0)
        table[count].setAsString(pfnSequenceNO, intToStr(table.recordCount()));
    matchHSEFeesItem_SH(fee, submitted);
    return fee;
}

void KAVNewItemSyncronizer::newhebeispecialtable(const ORBTable& table, const ORBRecord& submitted)
{
    const ORBRecord fee = makeFee(table, submitted);
    // Unlike the fee above, this one goes to the end and no row is numbered.
    table.append(fee);
    matchHeBeiSpecialTable_SH(fee, submitted);
}

ORBRecord KAVNewItemSyncronizer::doNewProvisionItem(const ORBRecord& parent, const ORBRecord& submitted)
{
    // The row goes last in the parent's own table. It gets its identity only; storing the
    // submitted values is left to the caller.
    return addItem({parent.table(), pfnPID, parent.id()}, submitted);
}

ORBRecord KAVNewItemSyncronizer::doNewSummaryItem(const ORBRecord& parent, const ORBRecord& submitted)
{
    return doNewProvisionItem(parent, submitted);
}

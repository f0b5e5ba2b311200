/*
 * Merges a submitted unit into the audited model in place. The submitted model is loaded first if
 * the caller has none, then the steps run in a fixed order inside one update scope that is
 * committed at the end. The local steps pair rows of the same table in both models by a key and
 * write the submitted values into the `_SS_` fields of the audited row; the remaining steps are
 * left to shared utilities.
 */
#include "KAVContrastAuditModelBuilder.h"

#include "Build/BuildSteps.h"
#include "Candidates.h"
#include "DayWorkContrast.h"
#include "KAVAuditingDBUtils.h"
#include "KAVNewItemSyncronizer.h"
#include "KAVUtils.h"
#include "MIRStrings.h"
#include "Matching/MatchingRows.h"
#include "VELORBUtils.h"

namespace {

/// The table of one name in both models. False unless both have it, and the audited one `neededField`.
struct TablePair
{
    // Only the audited table is checked for the field, because that is the side written to.
    TablePair(const ORBModel& auditedModel, const ORBModel& submittedModel, const QString& name,
              const QString& neededField)
        : audited(findBusinessTable(auditedModel, name)), submitted(findBusinessTable(submittedModel, name)),
          isUsable(audited && submitted && audited.hasField(neededField))
    {}
    explicit operator bool() const { return isUsable; }

    // `isUsable` is computed from these two tables, so it must stay declared after them.
    ORBTable audited;
    ORBTable submitted;
    bool isUsable;
};

// Rows are numbered in the order in which the data source lists titles and bills together, and
// both tables are then sorted by that number. If it lists T1, B2, T2, B1, they get 0, 1, 2, 3, and
// the bills end up as B2, B1.
void sortBillsIntoTreeOrder(const ORBModel& unit)
{
    const ORBTable titles = findBusinessTable(unit, ptnFBFXBQItemTitle);
    const ORBTable bills = findBusinessTable(unit, ptnFBFXBQItem);
    if (!titles || !bills)
        return;
    const ORBRecordList rows = ORBDataSource(bills.database(), {ptnFBFXBQItemTitle, ptnFBFXBQItem}).records();
    std::vector<int> formerTags;
    for (const ORBRecord& row : rows) {
        formerTags.push_back(row.tag());
        row.setTag(static_cast<int>(formerTags.size()) - 1);
    }
    titles.sort(tagSortKey);
    bills.sort(tagSortKey);
    // The tag still holds the row's index in `formerTags` here, so each row gets back the tag it
    // had before the sort.
    for (const ORBRecord& row : rows)
        row.setTag(formerTags[row.tag()]);
}

void orderBills(const ORBModel& audited, const ORBModel& submitted)
{
    if (!findBusinessTable(audited, ptnFBFXBQItem))
        return;
    sortBillsIntoTreeOrder(audited);
    sortBillsIntoTreeOrder(submitted);
}

// A quantifiable bill is known by its code alone. Any other measure is known by its text:
// "Scaffolding" with style 2 gives "Scaffolding_2", and under a title of trade 5 "Scaffolding_2_5"
// when trades are told apart. A measure without a title gets no trade suffix.
QString getMeasureCompareKey(const ORBRecord& measure, bool byTrade)
{
    if (flagIfPresent(measure, pfnIsQuantifiableBill))
        return measure.asString(pfnCode);
    QString key = measure.asString(pfnDescription) + u'_' + measure.asString(pfnEstiStyle);
    if (const ORBRecord title = byTrade ? measure.masterRecord(pfnMeasureItemTitleID) : ORBRecord())
        key += u'_' + intToStr(title.asInteger(pfnTradeSummaryID));
    return key;
}

void contrastMeasures(const ORBModel& audited, const ORBModel& submitted)
{
    const TablePair measures(audited, submitted, ptnCSXMMeasureItem, pfnPID);
    if (!measures)
        return;
    // The audited unit's option decides for both sides, since keys built in two different ways
    // would not meet.
    const bool byTrade = optionValue(audited, pfnMultiTradeCalcCost).toBool();
    const auto keyOf = [byTrade](const ORBRecord& measure) { return getMeasureCompareKey(measure, byTrade); };
    // Only top-level measures are paired here. What lies below them is left to the synchronizer,
    // and a submitted root without a partner is passed over.
    const QString roots = QStringLiteral("IsNull(PID)");
    Candidates candidates(measures.audited.createRecordList(roots), keyOf);
    for (const ORBRecord& measure : measures.submitted.createRecordList(roots)) {
        if (const ORBRecord partner = candidates.take(keyOf(measure)))
            KAVNewItemSyncronizer::matchMeasureItem_SH(partner, measure);
    }
}

/// Gives each audited row the submitted `fields` of the last submitted row with the same text in `keyField`.
void takeByText(const ORBModel& audited, const ORBModel& submitted, const QString& tableName, const QString& keyField,
                const QStringList& fields)
{
    // The column of the first field stands for all of them in this check, so `fields` must not be
    // empty.
    const TablePair tables(audited, submitted, tableName, c_sSSPrefix + fields.first());
    if (!tables)
        return;
    QHash<QString, ORBRecord> partners;
    for (const ORBRecord& row : tables.submitted)
        partners.insert(row.asString(keyField), row);
    // Several audited rows with the same text all take their values from the same partner. A row
    // without a partner keeps what it has.
    for (const ORBRecord& row : tables.audited) {
        const ORBRecord partner = partners.value(row.asString(keyField));
        if (!partner)
            continue;
        for (const QString& field : fields)
            VELShareORBUtils::copyFieldValue(row, partner, c_sSSPrefix + field, field, true);
    }
}

// Pairs by index ID and adds what the audited unit lacks. With audited IDs 1 and 2 and submitted
// IDs 2 and 3, row 2 gets the submitted value, row 1 gets none, and a new row is made for 3.
void contrastCostIndexes(const ORBModel& audited, const ORBModel& submitted)
{
    const TablePair indexes(audited, submitted, ptnCostIndex, pfn_SS_Value);
    if (!indexes)
        return;
    YMap<int, ORBRecord> unpaired;
    for (const ORBRecord& index : indexes.submitted)
        unpaired.insert(index.asInteger(pfnCostIndexID), index);
    for (const ORBRecord& index : indexes.audited) {
        if (const ORBRecord partner = unpaired.take(index.asInteger(pfnCostIndexID)))
            index.copyValue(pfn_SS_Value, partner, pfnValue);
    }
    // What is left had no audited partner. These rows are appended only after the audited table
    // has been walked, so the loop above never meets them. Only their submitted value is filled
    // in.
    for (const ORBRecord& index : unpaired) {
        const ORBRecord created = indexes.audited.newRecord();
        matching::copyFields(created, index, {pfnCostIndexID, pfnCode, pfnDescription});
        created.copyValue(pfn_SS_Value, index, pfnValue);
        matching::markSubmittedOnly(created);
        indexes.audited.append(created);
    }
}

} // namespace

KAVContrastAuditModelBuilder::KAVContrastAuditModelBuilder(IVELContextService* context,
                                                           IKAVNewJobService* newJobService, KAVProductType productType)
    : m_context(context), m_newJobService(newJobService), m_productType(productType)
{}

void KAVContrastAuditModelBuilder::buildContrastAudit(const ORBModel& audited, ORBModel& submitted,
                                                      const QString& submittedFile) const
{
    // Loading comes before any scope is opened, so a file that cannot be read leaves the audited
    // model untouched.
    if (!submitted)
        submitted = loadPricedUnit(submittedFile);
    {
        const LoadStateScope loading(audited);
        // A step that throws skips the commit at the end of this block. The scope is declared
        // after the load state and therefore closes before it.
        UpdateScope update(audited);
        orderBills(audited, submitted);
        contrastMeasures(audited, submitted);
        contrastDayWork(audited, submitted);
        KAVUtils::addSSCostViewInfo(submitted, audited, {});
        KAVUtils::addSSMixResLMMDetail(submitted, audited);
        takeByText(audited, submitted, ptnProjectIndexInfo, pfnName, {pfnIndex});
        contrastCostIndexes(audited, submitted);
        takeByText(audited, submitted, ptnProjectAttr, pfnDescription, {pfnContent, pfnProjectAttrID});
        KAVUtils::dealInputVATFactorData(submitted, audited, false);
        KAVUtils::dealPeriodInfo(submitted, audited);
        KAVUtils::dealOptionData(submitted, audited, false);
        KAVUtils::dealComparePropTbl(submitted, audited, ptnJS_Option);
        // From here on the steps work on a unit that already holds the submitted values, so a new
        // merging step belongs above this line.
        KAVAuditingDBUtils::dealAuditingDBData(audited, false);
        KAVUtils::addSHInfo(audited.find(dbnBusinessDB), m_context->getProductName());
        // Reached only when every step above has succeeded; a throw before it leaves the caller's
        // submitted model in place.
        submitted = {};
        update.commit();
    }
    // Stands outside the block so that it runs after the commit and after both scopes have closed.
    audited.fetchCommand();
}

void execContrastAuditModelBuilder(const ORBModel& audited, ORBModel& submitted, IVELContextService* context,
                                   IKAVNewJobService* newJobService, KAVProductType productType,
                                   const QString& submittedFile)
{
    KAVContrastAuditModelBuilder(context, newJobService, productType)
        .buildContrastAudit(audited, submitted, submittedFile);
}

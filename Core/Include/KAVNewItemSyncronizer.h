#pragma once

#include "KAVExport.h"
#include "MIRContainers.h"
#include "ORB.h"
#include "ORBView.h"
#include "StoredNumbers.h"

#include <QSet>

/// Pairs the rows of a submitted unit with those of the audited one. An audited row keeps its partner's values in
/// its `_SS_` fields and in its twin; a submitted row without a partner gets an audited row that is worth nothing.
///
/// The submitted side is only read, and audited rows without a partner are left alone. The operations keep no state,
/// open no update bracket and catch nothing; they run on the thread that owns both models.
class KAV_EXPORT KAVNewItemSyncronizer
{
public:
    using RowsByKey = YMap<QString, ORBRecordList>;
    /// Field positions: that of the target to that of the source, or to `noField`.
    using FieldMap = YMap<int, int>;
    static constexpr int noField = -1;

    // Submitted values (SubmittedValues.cpp)

    /// Fills every `_SS_` field whose original the submitted row has, and the three fields kept under their own name.
    static void copyFieldsFromSH(const ORBRecord& audited, const ORBRecord& submitted);
    /// The values of the submitted formula row, which is found by the audited item's id unless `bySubmittedId`.
    static void copyFieldsFromSHFromFormulaEstiItemInfo(const ORBRecord& audited, const ORBRecord& submitted,
                                                        bool bySubmittedId);
    /// The values that a line takes from its resource, by the map of `getResCopyFieldList`, and its base quantities.
    static void copyFieldsFromSHFromLMMDetailInfo(const ORBRecord& audited, const ORBRecord& submitted,
                                                  const FieldMap& resourceFields, bool byMarketRate);
    /// The types of a resource norm and, in a unit priced by norms, the direct costs as rate and amount.
    static void copyFieldsFromSHFromNormItemInfo(const ORBRecord& audited, const ORBRecord& submitted,
                                                 VELEstiType estiType, bool byMarketRate);
    /// Gives a new row the texts that identify the submitted one, and no contract figures.
    static void copySHDataToNewRec(const ORBRecord& created, const ORBRecord& submitted);
    /// Empties the row's `_SS_` fields and the submitted values of its twin.
    static void clearRecordInfo_SH(const ORBRecord& audited);
    static bool isMultiTradeCalcCost(const ORBModel& model);
    /// The `_SS_` fields of `target` whose original is not in `source` but in the resources of its database.
    static FieldMap getResCopyFieldList(const ORBTable& target, const ORBTable& source);

    // Twins (Twins.cpp)

    /// Creates or updates the twin; an empty `submitted` clears it. Nothing happens for a table without twins.
    static void dealAuditingDBData(const ORBRecord& audited, const ORBRecord& submitted, bool replaceContract);
    /// Fills the last four arguments for a row of `nestedTwinTables`, and leaves them alone for any other.
    static void dealOtherAuditingTblInfo(const ORBRecord& audited, ORBTable& twinTable, ORBRecord& twin,
                                         QString& linkField, QString& ownerField);
    /// Copies the same-named fields; a field "...Expr" that the source lacks takes the text of its expression.
    static void operationOfAuditingDBField(const ORBRecord& target, const ORBRecord& source);
    static void operationAuditingDBFormulaEstiItemInfo(const ORBRecord& twin, const ORBRecord& submitted);
    static void operationAuditingDBNormItemInfo(const ORBRecord& twin, const ORBRecord& submitted);

    // Tables paired by key (TableMatching.cpp)

    /// Pairs rows by the trimmed text of `keyField`, in table order. Summaries and fees get a row for every submitted
    /// row without a partner; in other tables such a row is added to `unmatched`.
    static void doMatchData_Normal(const ORBTable& audited, const ORBTable& submitted, const QString& keyField,
                                   const ORBRecordList& unmatched, bool rootsOnly);
    /// Takes the first candidate out of the list; among roots outside `Summary`, the first that has children just
    /// when the submitted row has. Empty when none qualifies.
    static ORBRecord findMatchSDItem(const ORBRecordList& candidates, const ORBRecord& submitted, bool rootsOnly);
    static void doMatchData_SummaryTable(const ORBTable& audited, const ORBTable& submitted);
    static void matchSummaryItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchChildSummaryItem(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchProvisionalAmountDetailItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchChildProvisionalAmountItem(const ORBRecord& audited, const ORBRecord& submitted);

    // Single rows (RowMatching.cpp). These fill the `_SS_` fields and the twin...

    static void matchOtherItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchDayWorkItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchTaxItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchTradeSummaryItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchExtraExpenseDict_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchExtraExpenseItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchOverallServiceCost_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchOverallServiceCostItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchResItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    // ...and these, for fees, the `_SS_` fields alone.
    static void matchHSEFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchAdjustTradeHSEFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchHeBeiSpecialTable_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchTradeLevyFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchAdjustTradeLevyFeesItem_SH(const ORBRecord& audited, const ORBRecord& submitted);

    // Bills, measure items and norms, each with all below it (WorkMatching.cpp), and lines (LineMatching.cpp)

    static void matchBQItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchMeasureItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchNormItem_SH(const ORBRecord& audited, const ORBRecord& submitted);
    /// Pairs the sub-norms of two norms.
    static void matchDetailNormItem(const ORBRecord& audited, const ORBRecord& submitted);
    static void matchLMMDetail_SH(const ORBRecord& audited, const ORBRecord& submitted,
                                  const ORBRecord& submittedResource);

    // Input VAT: a tree paired level by level, by description (InputVATMatching.cpp)

    /// Rows of one description under one parent pair in order; a submitted row left over gets a new audited row, with
    /// all below it. The two field names have no effect.
    static void doMatchData_InputVATSummary(const ORBTable& audited, const ORBTable& submitted,
                                            const QString& auditedField, const QString& submittedField);
    static void matchChildInputVATSummary(const ORBRecord& audited, const ORBRecord& submitted);
    static void addChildInputVATSummary(const ORBRecord& audited, const ORBRecord& submitted);
    /// A new child of `parent`, and below it all that is below `submitted`.
    static void addInputVATSummaryRec(const ORBRecord& parent, const ORBRecord& submitted);
    static void copyInputVATSummarySSField(const ORBRecord& audited, const ORBRecord& submitted);

    // Summaries by fee type, and the items of overall service costs (SummaryComparison.cpp)

    /// Pairs the summaries of the two tables' databases by gross-rate type, else by description.
    static void doCompareMatchData_SummaryTable(const ORBTable& audited, const ORBTable& submitted);
    static QString getHashKey(const ORBRecord& row, const QString& field);
    /// Lists each row under its description and, when it has one, under its gross-rate type.
    static void fillSummaryHash(const QList<ORBCustomRowNode*>& nodes, RowsByKey& candidates, bool rootsOnly);
    static void deleteInvalidRecord(RowsByKey& candidates, const ORBRecord& audited, const QString& key);
    /// Submitted items without a partner get a new row under `title`.
    static void doMatchData_OverallServiceCostItemWithTitle(const ORBRecordList& audited,
                                                            const ORBRecordList& submitted, const ORBRecord& title);
    static void doMatchData_OverallServiceItemNoMatchTitle(const ORBTable& audited, const ORBRecordList& submitted,
                                                           const ORBRecord& title);

    // Rows for submitted-only items (NewItems.cpp). Each is added, marked `IsRealDel` and then matched.

    /// Before or after `anchor`, under its title; without an anchor, at the end and under `title`.
    static void newBQItem_SH(const ORBRecord& anchor, const ORBRecord& submitted, bool after, const ORBRecord& title);
    static void newNormItem_SH(const ORBRecord& anchor, const ORBRecord& submitted, bool after, const ORBRecord& title);
    static void newBillNormItem_SH(const ORBRecord& bill, const QString& linkField, const ORBRecord& submitted);
    static void newLMMDetailItem_SH(const ORBRecord& norm, const ORBRecord& submitted);
    /// With `findTitle`, under the title that `newMeasureTitle_SH` gives.
    static void newMeasureItem_SH(const ORBRecord& title, const ORBRecord& submitted, bool findTitle);
    static void newChildMeasureItem_SH(const ORBRecord& parent, const ORBRecord& submitted);
    /// The audited counterpart of the submitted item's trade title, made below `title` when missing; else `title`.
    static ORBRecord newMeasureTitle_SH(const ORBRecord& title, const ORBRecord& submitted);
    static void newDayWorkItem_SH(const ORBRecord& title, const ORBRecord& submitted);
    static void newOtherItem_SH(const ORBRecord& title, const ORBRecord& submitted);
    static void newOtherHSEItem_SH(const ORBRecord& title, const ORBRecord& submitted);
    static void newOverallServiceCost_SH(const ORBRecord& title, const ORBRecord& submitted);
    static void newOverallServiceCostItem_SH(const ORBRecord& title, const ORBRecord& submitted);
    /// Named by the first free number from `firstNumber` on, and not marked.
    static void newExtraExpenseDict_SH(const ORBTable& table, const ORBRecord& submitted, int firstNumber);
    static void newExtraExpenseItem_SH(const ORBTable& table, const ORBRecord& title, const ORBRecord& submitted);
    static ORBRecord newProvisionalAmountDetailItem_SH(const ORBTable& table, const ORBRecord& submitted);
    static ORBRecord newResItem_SH(const ORBTable& table, const ORBRecord& submitted);
    /// Keeps the submitted quantity, rate and amount, and gets no twin.
    static ORBRecord newTaxItem_SH(const ORBTable& table, const ORBRecord& submitted);
    /// In a unit costed by trade, before the first total; else at the end.
    static ORBRecord newSummaryItem_SH(const ORBTable& table, const ORBRecord& submitted);
    static ORBRecord newTradeSummaryItem_SH(const ORBTable& table, const ORBRecord& submitted);
    /// Before the last row, which stays last and is renumbered.
    static ORBRecord newHSEFeesItem_SH(const ORBTable& table, const ORBRecord& submitted);
    static void newhebeispecialtable(const ORBTable& table, const ORBRecord& submitted);
    /// A new child of `parent`, which the caller goes on to match.
    static ORBRecord doNewProvisionItem(const ORBRecord& parent, const ORBRecord& submitted);
    static ORBRecord doNewSummaryItem(const ORBRecord& parent, const ORBRecord& submitted);

protected:
    static void copyMeasureFieldFromSH(const ORBRecord& audited, const ORBRecord& submitted);
    /// Empties the contract figures of the row and of its twin.
    static void copyJSHTField(const ORBRecord& created, const ORBRecord& submitted);
    /// Fills, marks and appends a new measure item.
    static void copyMeasureItem_SH(const ORBRecord& created, const ORBRecord& submitted);
    /// One field of `operationOfAuditingDBField`; `sourceField` is null when the source lacks it.
    static void operationField(const ORBRecord& target, const ORBRecord& source, const ORBFieldSchema& targetField,
                               const ORBFieldSchema* sourceField);

    static void doMatchChildMeasureItems(const ORBRecord& audited, const ORBRecord& submitted);
    /// The code of a quantifiable item, else the description.
    static QString getSubMeasureKey(const ORBRecord& measure);

    /// Pairs the norms of two bills or measure items by code. No audited norm is paired twice.
    static void doMatchNormItemsForBIlls(const ORBRecord& audited, const ORBRecord& submitted,
                                         const QString& linkField);
    /// Takes over the submitted norm's gross-rate template if the audited side has it, and says whether it did.
    static bool setSSGrossRateTempletID(const ORBRecord& created, const ORBRecord& submitted);
    /// A norm with exactly one line takes that line's resource.
    static void resetNormItemResID(const ORBRecord& norm);

    static void doMatchLMMDetailsForNorms(const ORBRecord& audited, const ORBRecord& submitted);
    /// `groups` holds the audited lines that are still free, by the root code of their resource.
    static void doMatchLMMDetailItem(const ORBRecord& submitted, const ORBTable& lines, RowsByKey& groups, int normID);
    /// Takes the line that suits best out of a group, which is not empty.
    static ORBRecord getMatchedLMMItem(const ORBRecord& submitted, const ORBRecord& submittedResource,
                                       const ORBRecordList& group);
    /// Keeps the group in ascending order of resource code.
    static void insertLMMDetail(const ORBRecord& line, const ORBRecordList& group);
    /// By resource code, descending; read from the end, lines of one code come in the order they had.
    static void quickSort(const ORBRecordList& lines);

private:
    /// `paired` holds the ids of the audited norms that have a partner already.
    static void matchNorm(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired);
    static void matchSubNorms(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired);
    /// A marked, detached norm of quantity "0".
    static ORBRecord makeNorm(const ORBTable& norms, const ORBRecord& submitted);
    static ORBRecord addNorm(const ORBTable& norms, const QString& linkField, const QVariant& ownerID,
                             const ORBRecord& submitted, int position = -1);
    /// Matches a norm under its bill or title.
    static void matchOwnedNorm(const ORBRecord& audited, const ORBRecord& submitted, QSet<int>& paired);
};

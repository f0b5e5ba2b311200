#include "KAVNewItemSyncronizer.h"

#include "Candidates.h"
#include "KAVJSHTWdoSummaryJCData.h"
#include "MatchingRows.h"

#include <algorithm>

using namespace matching;

void KAVNewItemSyncronizer::doCompareMatchData_SummaryTable(const ORBTable& audited, const ORBTable& submitted)
{
    if (!audited || !submitted)
        return;
    const bool rootsOnly = audited.hasField(pfnPID);
    RowsByKey candidates;
    const ORBDataSource tree = VELORBUtils::initDataSource(audited.database(), {ptnSummary});
    fillSummaryHash(tree.rootNode()->allRowNodes(), candidates, rootsOnly);

    const auto matchBy = [&](const ORBRecord& row, const QString& field, const QString& otherField) {
        const auto listed = candidates.find(getHashKey(row, field));
        if (listed == candidates.end())
            return false;
        const ORBRecord partner = findMatchSDItem(*listed, row, rootsOnly);
        if (listed->isEmpty())
            candidates.erase(listed);
        matchSummaryItem_SH(partner, row);
        deleteInvalidRecord(candidates, partner, getHashKey(partner, otherField));
        return true;
    };
    for (const ORBRecord& row : VELORBUtils::initDataSource(submitted.database(), {ptnSummary}).records()) {
        if (rootsOnly && !isRoot(row))
            continue;
        if (!matchBy(row, pfnGrossRateTypeID, pfnDescription) && !matchBy(row, pfnDescription, pfnGrossRateTypeID))
            newSummaryItem_SH(audited, row);
    }
    KAVJSHTWdoSummaryJCData::execute(audited);
}

QString KAVNewItemSyncronizer::getHashKey(const ORBRecord& row, const QString& field)
{
    return row.asString(field).trimmed() + u'_' + field;
}

void KAVNewItemSyncronizer::fillSummaryHash(const QList<ORBCustomRowNode*>& nodes, RowsByKey& candidates,
                                            bool rootsOnly)
{
    for (const ORBCustomRowNode* node : nodes) {
        const ORBRecord& row = node->record();
        if (rootsOnly && !isRoot(row))
            continue;
        candidates[getHashKey(row, pfnDescription)].add(row);
        if (!row.isNull(pfnGrossRateTypeID))
            candidates[getHashKey(row, pfnGrossRateTypeID)].add(row);
    }
}

void KAVNewItemSyncronizer::deleteInvalidRecord(RowsByKey& candidates, const ORBRecord& audited, const QString& key)
{
    const auto listed = candidates.find(key);
    if (listed == candidates.end())
        return;
    const ORBRecordList rows = *listed;
    if (const auto row = std::ranges::find(rows, audited.id(), &ORBRecord::id); row != rows.end())
        rows.Delete(static_cast<int>(row - rows.begin()));
    if (rows.isEmpty())
        candidates.erase(listed);
}

void KAVNewItemSyncronizer::doMatchData_OverallServiceCostItemWithTitle(const ORBRecordList& audited,
                                                                        const ORBRecordList& submitted,
                                                                        const ORBRecord& title)
{
    const auto keyOf = [](const ORBRecord& item) { return descriptionOf(item).trimmed(); };
    Candidates candidates(audited, keyOf);
    for (const ORBRecord& item : submitted) {
        if (const ORBRecord partner = candidates.take(keyOf(item)))
            matchOverallServiceCostItem_SH(partner, item);
        else
            newOverallServiceCostItem_SH(title, item);
    }
}

void KAVNewItemSyncronizer::doMatchData_OverallServiceItemNoMatchTitle(const ORBTable& audited,
                                                                       const ORBRecordList& submitted,
                                                                       const ORBRecord& title)
{
    for (const ORBRecord& item : submitted) {
        const ORBRecord created = audited.newRecord();
        created.setAsInteger(pfnOverallServiceCostID, title.id());
        copySHDataToNewRec(created, item);
        audited.append(created);
        matchOverallServiceCostItem_SH(created, item);
    }
}

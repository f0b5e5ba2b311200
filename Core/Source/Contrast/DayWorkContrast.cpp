#include "DayWorkContrast.h"

#include "Candidates.h"
#include "KAVNewItemSyncronizer.h"
#include "MIRStrings.h"
#include "Matching/MatchingRows.h"

namespace {

QString trimmedText(const ORBRecord& title, const QString& field)
{
    return textIfPresent(title, field).trimmed();
}

QString getOtherCompareKey(const ORBRecord& title, bool withCanOperator)
{
    return trimmedText(title.masterRecord(pfnPID), pfnDescription) + trimmedText(title, pfnDescription) +
           (withCanOperator ? boolToStr(title.asBoolean(pfnCanOperator)) : QString()) +
           intToStr(title.asInteger(pfnCostTypeID)) + trimmedText(title, pfnDayWorkGrossRateTempletID);
}

class TitleWalk
{
public:
    TitleWalk(const ORBTable& audited, const ORBTable& submitted)
        : m_audited(audited), m_submitted(submitted),
          m_withCanOperator(audited.hasField(pfnCanOperator) && submitted.hasField(pfnCanOperator)),
          m_candidates(audited, [this](const ORBRecord& title) { return getOtherCompareKey(title, m_withCanOperator); })
    {}

    void run()
    {
        for (const ORBRecord& title : m_submitted)
            pair(title);
        for (const ORBRecord& title : m_submitted)
            assureCounterpart(title);
    }

private:
    void pair(const ORBRecord& title)
    {
        if (m_counterparts.contains(title.id()))
            return;
        const ORBRecord partner = m_candidates.take(getOtherCompareKey(title, m_withCanOperator));
        if (!partner)
            return;
        m_counterparts.insert(title.id(), partner);
        for (const ORBRecord& child : childrenOf(title))
            pair(child);
    }

    /// A parent may stand behind its child in the table, and is added first all the same.
    void assureCounterpart(const ORBRecord& title)
    {
        QList<ORBRecord> missing;
        for (ORBRecord row = title; row && !m_counterparts.contains(row.id()); row = row.masterRecord(pfnPID))
            missing.prepend(row);
        for (const ORBRecord& row : missing)
            m_counterparts.insert(row.id(), add(row));
    }

    ORBRecord add(const ORBRecord& title) const
    {
        ORBRecord created = m_audited.newRecord();
        if (const ORBRecord parent = title.masterRecord(pfnPID))
            created.setAsInteger(pfnPID, m_counterparts.value(parent.id()).id());
        KAVNewItemSyncronizer::copySHDataToNewRec(created, title);
        matching::markSubmittedOnly(created);
        m_audited.append(created);
        KAVNewItemSyncronizer::matchDayWorkItem_SH(created, title);
        for (const ORBRecord& item : title.detailRecords(ptnDayWorkItem, u'~' + pfnDayWorkItemTitleID, false))
            KAVNewItemSyncronizer::newDayWorkItem_SH(created, item);
        return created;
    }

    ORBTable m_audited;
    ORBTable m_submitted;
    bool m_withCanOperator;
    Candidates m_candidates;
    QHash<int, ORBRecord> m_counterparts; ///< by the submitted title's id
};

} // namespace

void contrastDayWork(const ORBModel& audited, const ORBModel& submitted)
{
    const ORBTable titles = findBusinessTable(audited, ptnDayWorkItemTitle);
    const ORBTable submittedTitles = findBusinessTable(submitted, ptnDayWorkItemTitle);
    if (titles && submittedTitles && titles.hasField(pfn_SS_DayWorkItemTitleID) &&
        findBusinessTable(audited, ptnDayWorkItem) && findBusinessTable(submitted, ptnDayWorkItem))
        TitleWalk(titles, submittedTitles).run();
}

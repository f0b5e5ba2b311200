#pragma once

#include "KAVExport.h"
#include "ORB.h"

/// The fixed titles that gather submitted-only rows. Each operation takes a table of titles and returns the title,
/// which it appends below the root title when it is missing. A table with a single title keeps to that one.
class KAV_EXPORT KAVNewItemTitleFunctions
{
public:
    static ORBRecord forceNewBQItemTitle(const ORBTable& titles);
    static ORBRecord forceNewDayWorkItemTitle(const ORBTable& titles);
    static ORBRecord forceNewMeasureItemTitle(const ORBTable& titles);
    static ORBRecord forceNewNormItemTitle(const ORBTable& titles);
    static ORBRecord forceNewOtherItemTitle(const ORBTable& titles);
    static ORBRecord forceOverallServiceCost(const ORBTable& titles);
    static ORBRecord forceOverallServiceCostTitle(const ORBTable& titles);
    /// Always a title of its own; among the titles of the other items, one for each kind of extra expense.
    static ORBRecord forceNewExtraExpenseTitle(const ORBTable& titles, int extraExpenseID);

private:
    static ORBRecord forceNewTitle(const ORBTable& titles, const QString& description);
    /// The id of the first title without a parent; -1 when there is none.
    static int getRootExtraExpenseTitleID(const ORBTable& titles);
};

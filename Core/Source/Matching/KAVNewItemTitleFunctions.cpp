/*
 * Finds the title under which new items of one kind are gathered and adds it where needed, so that
 * repeated calls do not pile up titles. The force methods pass their fixed text to forceNewTitle,
 * except the one for extra expenses, which has rules of its own. In forceNewTitle, an added title
 * hangs under the table's root title if there is one.
 */
#include "KAVNewItemTitleFunctions.h"

#include "KAVUtils.h"
#include "Vocabulary.h"

namespace {

// These texts are search keys as well as captions: if one changes, titles already stored under the
// old text are no longer found, and a second one can be added.
const QString newBillsTitle = QStringLiteral("新增清单部分");
const QString newDayWorkTitle = QStringLiteral("新增零星项目部分");
const QString newExtraExpensesTitle = QStringLiteral("新增独立费部分");
const QString newMeasuresTitle = QStringLiteral("新增措施部分");
const QString newNormsTitle = QStringLiteral("新增子目部分");
const QString newOtherItemsTitle = QStringLiteral("新增其他项目部分");
const QString newServiceCostsTitle = QStringLiteral("新增总承包服务费部分");

constexpr int noTitle = -1;

int rootTitleID(const ORBTable& titles)
{
    // A table without a parent field counts as having no root, and addTitle then leaves the parent
    // unset.
    const ORBRecord root = titles.hasField(pfnPID) ? titles.locateEx(QStringLiteral("isNULL(PID)")) : ORBRecord();
    return root ? root.id() : noTitle;
}

ORBRecord addTitle(const ORBTable& titles, const QString& description, int parentID)
{
    ORBRecord title = titles.newRecord();
    title.setAsString(pfnDescription, description);
    if (parentID != noTitle)
        title.setAsInteger(pfnPID, parentID);
    KAVUtils::setRecordGUID(title);
    titles.append(title);
    return title;
}

} // namespace

ORBRecord KAVNewItemTitleFunctions::forceNewBQItemTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newBillsTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceNewDayWorkItemTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newDayWorkTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceNewMeasureItemTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newMeasuresTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceNewNormItemTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newNormsTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceNewOtherItemTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newOtherItemsTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceOverallServiceCost(const ORBTable& titles)
{
    return forceNewTitle(titles, newServiceCostsTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceOverallServiceCostTitle(const ORBTable& titles)
{
    return forceNewTitle(titles, newServiceCostsTitle);
}

ORBRecord KAVNewItemTitleFunctions::forceNewExtraExpenseTitle(const ORBTable& titles, int extraExpenseID)
{
    // Outside this table one title serves all expenses and extraExpenseID is ignored. Within it,
    // expenses 4 and 7 each get a title of their own, without a parent.
    if (!titles.isSelfName(ptnQTXMExtraExpenseTitle)) {
        const ORBRecord known = titles.locate(pfnDescription, newExtraExpensesTitle);
        return known ? known : addTitle(titles, newExtraExpensesTitle, getRootExtraExpenseTitleID(titles));
    }
    for (const ORBRecord& known : rowsLinkedTo(titles, pfnExtraExpenseID, extraExpenseID)) {
        if (known.asString(pfnDescription) == newExtraExpensesTitle)
            return known;
    }
    ORBRecord title = addTitle(titles, newExtraExpensesTitle, noTitle);
    title.setAsInteger(pfnExtraExpenseID, extraExpenseID);
    return title;
}

ORBRecord KAVNewItemTitleFunctions::forceNewTitle(const ORBTable& titles, const QString& description)
{
    if (ORBRecord known = titles.locate(pfnDescription, description))
        return known;
    // A table with a single title lends that one, whatever its text. An empty table gets a title
    // without a parent, and a table of three gets a fourth under its root.
    return titles.recordCount() == 1 ? titles[0] : addTitle(titles, description, rootTitleID(titles));
}

int KAVNewItemTitleFunctions::getRootExtraExpenseTitleID(const ORBTable& titles)
{
    return rootTitleID(titles);
}

/*
 * Carries a bill's rate lock up through its chain of titles, writing only where a title's flag
 * differs.
 */
#include "VELShareBQItemUtils.h"

#include "MIRStrings.h"

namespace {

bool hasUnlockedRow(const ORBTable& table, const QString& link, const ORBRecord& title)
{
    const QString filter = QStringLiteral("%1 = %2 and not %3").arg(link, intToStr(title.id()), pfnBQRateLocked);
    return static_cast<bool>(table.locateEx(filter));
}

} // namespace

void VELShareBQItemUtils::sysTitleItemBQRateLocked(const ORBRecord& bill)
{
    if (!bill.hasField(pfnBQRateLocked) || !bill.hasField(pfnBQItemTitleID))
        return;
    bool locked = bill.asBoolean(pfnBQRateLocked);
    for (ORBRecord title = bill.masterRecord(pfnBQItemTitleID); title && title.hasField(pfnBQRateLocked);
         title = title.masterRecord(pfnPID)) {
        // A title that already agrees is left alone, but the walk goes on, as a higher one may
        // differ.
        if (title.asBoolean(pfnBQRateLocked) == locked)
            continue;
        // An unlocked state needs no query. A locked one does: a single unlocked sibling turns it
        // false for this title and those above.
        locked = locked && !hasUnlockedRow(bill.table(), pfnBQItemTitleID, title) &&
                 !hasUnlockedRow(title.table(), pfnPID, title);
        if (title.asBoolean(pfnBQRateLocked) != locked)
            title.setAsBoolean(pfnBQRateLocked, locked);
    }
}

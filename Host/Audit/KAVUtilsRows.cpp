/*
 * Small helpers for audit rows, and a list of the nested tables whose owner is the bid node table,
 * in the order of nestedTwinTables.
 */
#include "KAVUtils.h"

void KAVUtils::setRecordGUID(const ORBRecord& row)
{
    renewGUID(row);
}

void KAVUtils::setIsRealDel(const ORBRecord& row, bool isRealDel)
{
    setIfPresent(row, pfnIsRealDel, isRealDel);
}

QStringList KAVUtils::bidNodeNestTablesNames()
{
    QStringList names;
    for (const NestedTwinTable& nested : nestedTwinTables()) {
        if (nested.ownerTable == ptnBidNode)
            names.append(nested.table);
    }
    return names;
}

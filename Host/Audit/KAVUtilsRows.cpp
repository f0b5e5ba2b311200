#include "KAVUtils.h"

#include <QUuid>

void KAVUtils::setRecordGUID(const ORBRecord& row)
{
    if (const ORBField guid = row.findField(pfnGUID))
        guid.setAsString(QUuid::createUuid().toString());
}

void KAVUtils::setIsRealDel(const ORBRecord& row, bool isRealDel)
{
    if (const ORBField mark = row.findField(pfnIsRealDel))
        mark.setAsBoolean(isRealDel);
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

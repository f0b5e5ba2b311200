#include "ConvCacheCleaner.h"

#include "KAVAuditingDBUtils.h"

namespace {

/// The links of a cache model are plain numbers, so no deletion there takes another row along.
void deleteWithTwin(const ORBRecord& row)
{
    const ORBRecord twin = TwinSlot(row).find();
    row.Delete();
    if (twin)
        twin.Delete();
}

} // namespace

void ConvCacheCleaner::removeCachedLine(const QString& tableName, int id, const ORBModel& cache)
{
    if (const ORBRecord line = findBusinessRow(cache, tableName, id))
        removeLine(line, cache);
}

void ConvCacheCleaner::removeLine(const ORBRecord& line, const ORBModel& cache)
{
    const QVariant resID = line.value(pfnResID);
    deleteWithTwin(line);
    if (!resID.isNull())
        removeResource(resID.toInt(), cache);
}

void ConvCacheCleaner::removeResource(int resID, const ORBModel& cache)
{
    const ORBRecord resource = findBusinessRow(cache, ptnResource, resID);
    // No other row takes over a resource's submitted values, so it must come back whatever becomes of its lines.
    if (!resource || (resource.hasField(pfn_SS_Code) && !resource.isNull(pfn_SS_Code)))
        return;
    for (const QString& name : {ptnFBFXLMMDetail, ptnFBFXNormItem, ptnCSXMNormItem, ptnCSXMLMMDetail}) {
        if (const ORBTable users = findBusinessTable(cache, name); users && users.locate(pfnResID, resID))
            return;
    }
    if (const ORBTable mixes = findBusinessTable(cache, ptnMixResLMMDetail))
        cache.batchRemoveRecord(rowsLinkedTo(mixes, pfnMasterResID, resID));
    deleteWithTwin(resource);
}

void ConvCacheCleaner::removeCachedNorm(const QString& tableName, int id, const ORBModel& cache)
{
    if (const ORBRecord norm = findBusinessRow(cache, tableName, id))
        deleteWithTwin(norm);
}

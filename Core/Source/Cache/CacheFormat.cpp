/*
 * Answers questions about the cache's layout and its rows: which tables are cached, under which
 * name a nested table's rows lie, in what order they stood, and what kind of row one is. The
 * functions keep no state but lists built on first use.
 */
#include "CacheFormat.h"

#include "KAVDeleteHandleUtils.h"
#include "KAVUtils.h"
#include "MIRStrings.h"

#include <algorithm>
#include <unordered_set>

namespace cacheFormat {

bool isCacheable(const QString& fullName)
{
    static const auto tables = [] {
        const QStringList names = KAVDeleteHandleUtils::getNeedCacheTables(nullptr);
        return std::unordered_set<QString, orb::NameHash, orb::NameEqual>(names.begin(), names.end());
    }();
    return tables.contains(fullName);
}

const QString& cacheTableNameOf(const NestedTwinTable& nested)
{
    static const QStringList buildingFees = KAVUtils::bidNodeNestTablesNames();
    return buildingFees.contains(nested.table) ? nested.table : nested.ownerTable;
}

const NestedTwinTable* nestedTableCachedIn(const QString& cacheTable)
{
    // Without a mark `indexOf` gives -1, and `left(-1)` keeps the whole name; "Fees@7" becomes
    // "Fees".
    const QString name = cacheTable.left(cacheTable.indexOf(ownerMark));
    for (const NestedTwinTable& nested : nestedTwinTables()) {
        if (sameText(cacheTableNameOf(nested), name))
            return &nested;
    }
    return nullptr;
}

ORBRecordList inFormerOrder(const ORBRecordList& rows)
{
    // The first row speaks for all, since the rows come from one table.
    if (rows.isEmpty() || !rows[0].hasField(pfnRecNo))
        return rows;
    std::vector<ORBRecord> ordered(rows.begin(), rows.end());
    // Must be stable: positions 3, 1, 3 become 1, 3, 3 with the two threes in their cached order.
    std::ranges::stable_sort(ordered, {}, [](const ORBRecord& row) { return row.asInteger(pfnRecNo); });
    ORBRecordList list;
    for (ORBRecord& row : ordered)
        list.add(std::move(row));
    return list;
}

bool isBusinessDBRecord(const ORBRecord& row)
{
    return row.database().name() == dbnBusinessDB;
}

bool isAuditingDBRecord(const ORBRecord& row)
{
    return row.database().name() == dbnAuditingDB;
}

bool isDetailLine(const ORBRecord& row)
{
    return sameText(row.tableSchema().name(), ptnLMMDetail);
}

bool isSubmitted(const ORBRecord& row)
{
    // Not every table has this field, so it is tested before its value is.
    const ORBField submittedID = row.findField(c_sSSPrefix + row.tableSchema().primaryKey());
    return !row.isNull(pfn_SS_Code) || (submittedID && !submittedID.isNull());
}

} // namespace cacheFormat

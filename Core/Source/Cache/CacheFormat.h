#pragma once

#include "Vocabulary.h"

/// The format of the cache model, which DeletedRowCache writes and the restore reads.
///
/// Its business database holds the log, one row for each cached row in the order of deletion. A cached row lies in
/// the database and table of its own table's names, with its id and its position. Rows of a nested table also name
/// their owner: summary details lie in a table named like their owner's, and each of a building's fee tables has its
/// own. Should two owners use one id, the later row lies in a table whose name goes on with `ownerMark` and its owner.
namespace cacheFormat {

inline const QString logTable = QStringLiteral("DeleteLog");
inline const QString logKey = QStringLiteral("CacheID");
inline const QString logDatabase = QStringLiteral("DataBaseName");
inline const QString logRowID = QStringLiteral("ForeignKeyValue");
constexpr QChar ownerMark = u'@';

/// Whether the table is one of `KAVDeleteHandleUtils::getNeedCacheTables`, ignoring case.
bool isCacheable(const QString& fullName);

const QString& cacheTableNameOf(const NestedTwinTable& nested);
/// The nested table whose rows a cache table of the business database holds; null for any other.
const NestedTwinTable* nestedTableCachedIn(const QString& cacheTable);

/// Rows of one cache table in the order they had before they were deleted, rows of any other table as they are. A
/// cached row holds the position it had when it was deleted; of two at one position, the one cached first stood first.
ORBRecordList inFormerOrder(const ORBRecordList& rows);

bool isBusinessDBRecord(const ORBRecord& row);
bool isAuditingDBRecord(const ORBRecord& row);
/// Of any namespace.
bool isDetailLine(const ORBRecord& row);
/// Whether a norm or line stands for a submitted one, with or without a code, and so cannot take another's values.
bool isSubmitted(const ORBRecord& row);

} // namespace cacheFormat

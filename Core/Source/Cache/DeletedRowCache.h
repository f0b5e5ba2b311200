#pragma once

#include "Vocabulary.h"

class IKAVService;

/// Owns the cache model (CacheFormat.h) and copies deleted rows into it: of a business row its submitted values, its
/// owners and its links to cacheable rows; of a twin all it holds, the contract's figures included.
class DeletedRowCache
{
public:
    /// The service is borrowed.
    explicit DeletedRowCache(IKAVService* service);

    const ORBModel& model() const { return m_model; }

    /// Whether the row is of a cacheable table and either is a twin or passes its keep rule.
    bool needCacheRecord(const ORBRecord& row) const;
    /// Whether the row is of a cacheable table and owned a row that is cached, which must not come back an orphan.
    bool needCacheTitleRecord(const ORBRecord& row) const;
    /// `row` is still in its table. A row that is cached already is left as it is.
    void cacheDeletedRow(const ORBRecord& row);
    void clear();

private:
    /// A field of a cache table that holds the id of its rows' owner.
    struct OwnerLink
    {
        QString ownerTable;
        ORBIndexFile cachedRows;
    };

    static ORBModel createCacheModel();
    static bool needCacheField(const ORBFieldSchema& field, bool isBusiness, const QString& prefix);
    static void addCacheField(ORBTableSchema& schema, ORBFieldSchema field);
    static void resetCachedResID(const ORBRecord& cached, const ORBRecord& row);

    bool hasCachedChildOfTitle(const ORBRecord& title) const;
    ORBTable cacheTableNamed(const QString& name, const ORBRecord& row, const NestedTwinTable* nested);
    ORBTable createCacheTable(const QString& name, const ORBRecord& row, const NestedTwinTable* nested);
    /// Empty when the table holds the row already.
    ORBRecord copyRowToCache(const ORBTable& table, const ORBRecord& row, const NestedTwinTable* nested) const;
    void logDeletedRow(const ORBRecord& cached) const;

    ORBModel m_model;
    ORBTable m_log;
    std::vector<OwnerLink> m_ownerLinks;
    IKAVService* m_service;
};

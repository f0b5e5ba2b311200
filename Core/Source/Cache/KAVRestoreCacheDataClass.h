#pragma once

#include "Vocabulary.h"

class IKAVService;

/// Puts the rows of a cache model (CacheFormat.h) back into the model they were deleted from, as rows that exist for
/// the submitted side alone: in the reverse order of their deletion, each at its old position. Lives for one restore.
class KAVRestoreCacheDataClass
{
public:
    /// The service is borrowed and may be null.
    KAVRestoreCacheDataClass(ORBModel jobModel, ORBModel cacheModel, IKAVService* service);
    virtual ~KAVRestoreCacheDataClass() = default;
    Q_DISABLE_COPY_MOVE(KAVRestoreCacheDataClass)

    /// One transaction, unheard by observers. A unit service then raises AfterKAVRestorChaeDataEvent.
    void restore();

private:
    void restoreCachedRows();
    void restoreRow(const ORBRecord& cached, const ORBTable& target);
    /// A twin comes back only to a row that exists and has none.
    bool canRestoreRow(const ORBRecord& cached) const;
    bool canRestoreAudiSummaryDetailRow(const ORBRecord& cached, const NestedTwinTable& nested) const;
    bool canRestoreAudiBidNodeNestRow(const ORBRecord& cached, const NestedTwinTable& nested) const;
    /// Empty when the table, or the owner of a nested one, is gone.
    ORBTable findRestoreTable(const ORBRecord& cached) const;
    ORBTable nestedTableOf(const ORBRecord& cached, const NestedTwinTable& nested) const;
    void afterRestoreRow(const ORBRecord& row) const;
    void mendResourceLinks() const;

    static void copySSValuesToFields(const ORBRecord& row);
    static void restoreMeasureDynamicCalc(const ORBRecord& measure);

    ORBModel m_jobModel;
    ORBModel m_cacheModel;
    IKAVService* m_service;
    /// The restored rows that may point at a resource.
    ORBRecordList m_resourceUsers;
};

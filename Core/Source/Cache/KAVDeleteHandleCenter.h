#pragma once

#include "ORB.h"

#include <memory>

class DeletedRowCache;
class IKAVService;

/// Keeps, for one service, the rows that a command deletes while they carry submitted data, and puts them back when
/// asked. The service owns the centre and detaches it before destroying it. For the service's thread only.
class KAVDeleteHandleCenter : public ORBBeforeDeleteRecordImpl
{
public:
    KAVDeleteHandleCenter(IKAVService* service, ORBModel jobModel);
    ~KAVDeleteHandleCenter() override;
    Q_DISABLE_COPY_MOVE(KAVDeleteHandleCenter)

    /// Each empties the cache, and begins or ends the observing of the model.
    void attach();
    void detach();

    /// Caches the row if it must be kept, whatever the model's command mode.
    void dealDeletedRecord(const ORBRecord& row);
    /// The live model of deleted rows, whose tables vanish when the cache is emptied.
    ORBModel getCacheModel() const;
    /// Restores the cached rows and empties the cache. A failure restores nothing and does not empty it.
    void restoreCacheData(IKAVService* service);
    void clearCacheData();

protected:
    void doBeforeDeleteRecord(ORBRecord row) override;

private:
    bool m_needAttach = true;
    ORBModel m_jobModel;
    std::unique_ptr<DeletedRowCache> m_cache;
};

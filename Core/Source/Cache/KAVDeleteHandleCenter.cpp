#include "KAVDeleteHandleCenter.h"

#include "DeletedRowCache.h"
#include "KAVRestoreCacheDataClass.h"

KAVDeleteHandleCenter::KAVDeleteHandleCenter(IKAVService* service, ORBModel jobModel)
    : m_jobModel(std::move(jobModel)), m_cache(std::make_unique<DeletedRowCache>(service))
{}

KAVDeleteHandleCenter::~KAVDeleteHandleCenter() = default;

void KAVDeleteHandleCenter::attach()
{
    clearCacheData();
    if (m_needAttach)
        m_jobModel.recordEventContainer().beforeDeleteEventList().attach(this);
    m_needAttach = false;
}

void KAVDeleteHandleCenter::detach()
{
    // First, so that no failure can leave the model with an observer that is about to be destroyed.
    m_jobModel.recordEventContainer().beforeDeleteEventList().detach(this);
    m_needAttach = true;
    clearCacheData();
}

void KAVDeleteHandleCenter::doBeforeDeleteRecord(ORBRecord row)
{
    if (row.model().doCommandMode() == ORBDoCommandMode::PlainEdit)
        dealDeletedRecord(row);
}

void KAVDeleteHandleCenter::dealDeletedRecord(const ORBRecord& row)
{
    if (m_cache->needCacheRecord(row) || m_cache->needCacheTitleRecord(row))
        m_cache->cacheDeletedRow(row);
}

ORBModel KAVDeleteHandleCenter::getCacheModel() const
{
    return m_cache->model();
}

void KAVDeleteHandleCenter::restoreCacheData(IKAVService* service)
{
    KAVRestoreCacheDataClass(m_jobModel, m_cache->model(), service).restore();
    clearCacheData();
}

void KAVDeleteHandleCenter::clearCacheData()
{
    m_cache->clear();
}

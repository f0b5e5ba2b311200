#include "PEXSHYSBidService.h"

#include "KAVBidSyncUtils.h"
#include "KAVYSBidProjectWriter.h"
#include "PEXSHResSumChangeExplain.h"
#include "PEXSHYSBidResourceService.h"

void PEXSHYSBidService::doRestoreCacheData()
{
    KAVCommandCycle::doRestoreCacheData();
    if (const ORBModel project = getProjModel(); project && !m_isRestoreCommandFetched) {
        project.fetchCommand();
        m_isRestoreCommandFetched = true;
    }
}

IVELBidProjectWriter* PEXSHYSBidService::createBidWriter(IVELContextService* context)
{
    return new KAVYSBidProjectWriter(context);
}

IVELBidResourceService* PEXSHYSBidService::getBidResourceService()
{
    if (!m_resourceService) {
        auto service = std::make_unique<PEXSHYSBidResourceService>(this);
        service->init();
        m_resourceService = std::move(service);
    }
    return m_resourceService.get();
}

void PEXSHYSBidService::syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields,
                                          QString mergeFields, IVELBidService* service)
{
    KAVBidSyncUtils::addSSFieldForResSum(parameters.node.model(), regionFields, mergeFields, KAVProductType::Budget);
    KAVBidSyncUtils::addSSSysncMergeResFields(mergeFields, {pfn_SS_LimitRate});
    regionFields += SSemicolonDelimiter + pfnIsHTW;
    PEXBidService::syncVELModelToBid(parameters, regionFields, mergeFields, service);
    PEXSHResSumChangeExplain::appendBidResSumExplain(service);
    KAVBidSyncUtils::syncKAVModelToBid(parameters.node, parameters.unit, regionFields, mergeFields, this,
                                       parameters.project, parameters.type);
}

/*
 * Restores the cached state of an audit project, hands out its project writer and resource
 * service, and syncs a unit into the project in two passes, the inherited one and then the audit's
 * own.
 */
#include "PEXSHYSBidService.h"

#include "KAVBidSyncUtils.h"
#include "KAVYSBidProjectWriter.h"
#include "Matching/KAVResourceSummary.h"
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
        // The service is stored once init has returned, so a failed init leaves nothing half made
        // and the next call tries again.
        auto service = std::make_unique<PEXSHYSBidResourceService>(this);
        service->init();
        m_resourceService = std::move(service);
    }
    return m_resourceService.get();
}

void PEXSHYSBidService::syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields,
                                          QString mergeFields, IVELBidService* service)
{
    // The lists are taken by value and pass through here first, so fields added to them reach both
    // syncs below and not the caller.
    KAVResourceSummary::addAuditFields(parameters.node.model(), regionFields, mergeFields);
    PEXBidService::syncVELModelToBid(parameters, regionFields, mergeFields, service);
    PEXSHResSumChangeExplain::appendBidResSumExplain(service);
    KAVBidSyncUtils::syncKAVModelToBid(parameters.node, parameters.unit, regionFields, mergeFields, this,
                                       parameters.project, parameters.type);
}

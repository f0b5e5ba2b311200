/*
 * Opens a unit for the host and makes the batch replace service on first demand. The container
 * keeps that one instance, so repeated calls return the same pointer, which lives as long as the
 * container.
 */
#include "VELJobService.h"

#include "Exceptions.h"
#include "VELJobInfoUtils.h"

IVELBatchReplaceService* VELBaseJobServiceContainer::getBatchReplaceService()
{
    if (!m_batchReplaceService) {
        m_batchReplaceService = std::make_unique<VELBatchReplaceService>(m_service);
        m_batchReplaceService->init(m_service);
    }
    return m_batchReplaceService.get();
}

VELBaseJobService::VELBaseJobService(IVELServiceFacade* facade, IVELContextService* context, IMIRService* owner,
                                     const PluginFacadeList* pluginFacades, ORBRecord bidNode)
    : VELService(facade, context, owner, pluginFacades), m_bidNode(std::move(bidNode))
{}

void VELBaseJobService::openModel(const ORBModel& unit, IVELJobDataProvider* provider)
{
    if (!provider)
        throw VELException(QStringLiteral("a unit is opened with its provider"));
    // Set before open, so that whatever open runs can already reach the provider through
    // getJobDataProvider.
    m_provider = provider;
    open(unit);
}

VELEstiType VELBaseJobService::getEstiType() const
{
    return model() ? VELShareJobInfoUtils::getEstiType(model()) : VELEstiType::None;
}

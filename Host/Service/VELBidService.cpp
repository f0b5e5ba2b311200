/*
 * Opens a project, saves it through a writer made for each save, and carries a unit's figures into
 * its node. Opening comes first, since saving hands the stored provider and model to the writer.
 */
#include "VELBidService.h"

#include "VELEditCommands.h"

void VELBaseBidService::openModel(const ORBModel& project, IVELBidDataProvider* provider)
{
    m_provider = provider;
    open(project);
}

void VELBaseBidService::saveToFile(const QString& file, const ORBModel& funcData)
{
    const std::unique_ptr<IVELBidProjectWriter> writer(createBidWriter(getContextService()));
    writer->write(file, m_provider, model(), funcData);
}

IVELBidProjectWriter* VELBaseBidService::createBidWriter(IVELContextService* context)
{
    return new VELBidProjectWriter(context);
}

IVELBidResourceService* VELBaseBidService::getBidResourceService()
{
    if (!m_resourceService) {
        auto service = std::make_unique<VELBidResourceService>(this);
        service->init();
        // The member is set only after init has succeeded, so a failure there leaves it empty and
        // the next call starts over.
        m_resourceService = std::move(service);
    }
    return m_resourceService.get();
}

void VELBaseBidService::syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields,
                                          QString mergeFields, IVELBidService* /*service*/)
{
    VELEditCommands::checkCostIndexes(parameters.unit);
    VELBidSyncUtils::syncJobToBid(parameters.node, parameters.unit, regionFields, mergeFields);
}

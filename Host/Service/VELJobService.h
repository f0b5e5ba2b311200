/*
 * Ties an open unit to its data provider, its bid node and its helper services. VELBaseJobService
 * gets model handling from VELService and holds its container by value; the container points back
 * to the service and passes that pointer to each helper it makes. Until openModel has run, the
 * provider is null and the estimate type is None.
 */
#pragma once

#include "VELBatchReplaceService.h"
#include "VELService.h"

#include <memory>

/// Holds the helper services of one service, and makes each when it is first asked for.
class IVELServiceContioner
{
public:
    virtual ~IVELServiceContioner() = default;
};

class IVELJobServiceContainer : public IVELServiceContioner
{
public:
    virtual IVELBatchReplaceService* getBatchReplaceService() = 0;
};

class VELBaseJobServiceContainer : public IVELJobServiceContainer
{
public:
    explicit VELBaseJobServiceContainer(IVELJobService* service) : m_service(service) {}

    IVELBatchReplaceService* getBatchReplaceService() override;

protected:
    // Borrowed: the service owns the container, so this pointer stays valid for the container's
    // whole life.
    IVELJobService* m_service;
    std::unique_ptr<VELBatchReplaceService> m_batchReplaceService;
};

/// The host's own unit service.
class VELBaseJobService : public VELService, public IVELJobService
{
public:
    VELBaseJobService(IVELServiceFacade* facade, IVELContextService* context, IMIRService* owner,
                      const PluginFacadeList* pluginFacades, ORBRecord bidNode);

    void openModel(const ORBModel& unit, IVELJobDataProvider* provider) override;
    ORBModel getProjModel() const override { return model(); }
    IVELJobDataProvider* getJobDataProvider() const override { return m_provider; }
    ORBRecord getBidNode() const override { return m_bidNode; }
    VELEstiType getEstiType() const override;
    JobServiceMode getJobServiceMode() const override { return m_mode; }
    void setJobServiceMode(JobServiceMode mode) override { m_mode = mode; }
    IVELJobServiceContainer* getJobServiceContainer() override { return &m_container; }

private:
    ORBRecord m_bidNode;
    IVELJobDataProvider* m_provider = nullptr;
    JobServiceMode m_mode = JobServiceMode::Normal;
    // Gets `this` while the service is still being built, which works because the container's
    // constructor only stores the pointer and calls nothing on it.
    VELBaseJobServiceContainer m_container{this};
};

// The product lines of this host add nothing to it.
using SUDJobService = VELBaseJobService;
using PEXJobService = SUDJobService;

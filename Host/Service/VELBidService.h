#pragma once

#include "VELBidResourceService.h"
#include "VELProjectWriter.h"
#include "VELService.h"

/// The host's own project service.
class VELBaseBidService : public VELService, public IVELBidService
{
public:
    using VELService::VELService;

    void openModel(const ORBModel& project, IVELBidDataProvider* provider) override;
    ORBModel getProjModel() const override { return model(); }
    IVELBidDataProvider* getBidDataProvider() const override { return m_provider; }
    void saveToFile(const QString& file, const ORBModel& funcData) override;
    IVELBidResourceService* getBidResourceService() override;
    /// Throws, and changes nothing, when a cost index of the unit cannot be evaluated.
    void syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields, QString mergeFields,
                           IVELBidService* service) override;

    /// The caller owns the writer.
    virtual IVELBidProjectWriter* createBidWriter(IVELContextService* context);

protected:
    std::unique_ptr<VELBidResourceService> m_resourceService;

private:
    IVELBidDataProvider* m_provider = nullptr;
};

// The product lines of this host add nothing to it.
using SUDBidService = VELBaseBidService;
using PEXBidService = SUDBidService;

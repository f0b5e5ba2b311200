#pragma once

#include "KAVTypes.h"
#include "VELServiceFacade.h"

#include <memory>

class KAVNewJobService final : public IKAVNewJobService
{};

/// Marks the facade of the budget audit.
class IPEXSHYSServiceFacade
{
public:
    virtual ~IPEXSHYSServiceFacade() = default;
};

/// The factory of the library's objects. What it does not override is the host's own.
class PEXSHYSServiceFacade final : public PEXServiceFacade, public IPEXSHYSServiceFacade
{
public:
    using PEXServiceFacade::PEXServiceFacade;

    IVELJobService* createJobService(ORBRecord bidNode, IMIRService* owner) override;
    IVELBidService* createBidService() override;
    IVELJobProjectReader* createJobProjectReader() override;
    IVELBidProjectReader* createBidProjectReader() override;
    IVELBidProjectWriter* createBidProjectWriter() override;

private:
    /// Made for the first reader, and lent to all.
    KAVNewJobService* newJobService();

    std::unique_ptr<KAVNewJobService> m_newJobService;
};

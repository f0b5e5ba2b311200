#pragma once

#include "IKAVYSBatchReplaceService.h"
#include "VELJobService.h"

class KAVYSJobServiceContainer final : public VELBaseJobServiceContainer
{
public:
    using VELBaseJobServiceContainer::VELBaseJobServiceContainer;

    IVELBatchReplaceService* getBatchReplaceService() override;
};

/// Runs the host's batches with handlers that keep the audit data of what is replaced.
class KAVYSBatchReplaceService final : public VELBatchReplaceService, public IKAVYSBatchReplaceService
{
public:
    using VELBatchReplaceService::VELBatchReplaceService;

    void setReplaceBQCallback(IKAVReplaceBQCallback* callback) override { m_callback = callback; }

    VELReplaceBQItemHandler* createBQItemHandler(ORBRecord source, IVELJobService* service) override;
    VELReplaceNormItemHandler* createNormItemHandler(ORBRecord source, IVELJobService* service) override;
    bool replaceOneNormItem(VELReplaceNormItemHandler* handler, IVELJobService* service, ORBRecord row) override;

private:
    IKAVReplaceBQCallback* m_callback = nullptr;
};

/// Copies no row that exists only for the submitted side, and hands the submitted data of the replaced norms to those
/// that take their place.
class KAVYSReplaceBQItemHandler final : public VELReplaceBQItemHandler
{
public:
    KAVYSReplaceBQItemHandler(const ORBRecord& source, IVELJobService* service, IKAVReplaceBQCallback* callback);

    void fillToDstJobModel(bool& replaced) override;
    void doBeforeReplaceBQEsti(ORBRecord bill, ORBModel model, bool dropUnpriced) override;
    void fillDstTempModel() override;
    bool executeReplace(ORBRecord bill, IVELJobService* service, bool& replaced) override;

private:
    void restoreReplacedNorm(const ORBRecord& bill);

    IKAVReplaceBQCallback* m_callback;
};

/// Carries the submitted data and the change remarks of a norm's detail lines over to its new lines.
class KAVYSReplaceNormItemHandler final : public VELReplaceNormItemHandler
{
public:
    using VELReplaceNormItemHandler::VELReplaceNormItemHandler;

    bool replaceNorm(ORBRecord destination, IVELJobService* service) override;
    void fillSourceTempModel() override;
    void fillJobModel() override;

private:
    void removeEmptyResourceLMMRows();
};

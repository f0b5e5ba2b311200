/*
 * Declares a project service that extends the command cycle of its base with audit versions of
 * restoring, writing, resource access and syncing.
 */
#pragma once

#include "Cache/KAVCommandCycle.h"
#include "VELBidService.h"

/// The service of an audit project.
class PEXSHYSBidService final : public KAVCommandCycle<PEXBidService>, public IPEXSHYSBidService
{
public:
    using KAVCommandCycle::KAVCommandCycle;

    void doRestoreCacheData() override;
    void setRestoreCommandFetched(bool fetched) override { m_isRestoreCommandFetched = fetched; }

    IVELBidProjectWriter* createBidWriter(IVELContextService* context) override;
    IVELBidResourceService* getBidResourceService() override;
    void syncVELModelToBid(const VELSyncJobResToBidParam& parameters, QString regionFields, QString mergeFields,
                           IVELBidService* service) override;

private:
    // Starts as true, so a restore fetches nothing until setRestoreCommandFetched(false) has been
    // called; the fetch then sets it back.
    bool m_isRestoreCommandFetched = true;
};

#pragma once

#include "KAVTypes.h"
#include "VELUpdateService.h"

/// Makes the audit product's update service for a project or a single unit. For a file that is no audit it makes none,
/// which `getUpdateService` reports as an error. Every pointer is borrowed; the caller owns the service.
class KAVUpdateServiceMgr : public VELUpdateServiceMgr
{
public:
    /// `preUpgradeModel` is the model of `file` as it stood before the host's own upgrade.
    KAVUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades, IVELDataProvider* provider,
                        KAVProductType productType, QString file, ORBModel preUpgradeModel, KAVTransData transData);

    /// The project's files as they stood before the host's own upgrade.
    void setOldBidDataProvider(IVELBidDataProvider* provider) { m_oldBidProvider = provider; }

protected:
    IVELUpdateService* createJobUpdateService() override;
    IVELUpdateService* createBidUpdateService() override;

private:
    KAVProductType m_productType;
    QString m_file;
    ORBModel m_preUpgradeModel;
    IVELBidDataProvider* m_oldBidProvider = nullptr;
    KAVTransData m_transData;
};

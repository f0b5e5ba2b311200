/*
 * Builds the update service for a unit or a project once the file has passed the `isSHFile` check,
 * and loads its plug-ins before handing it out. Both services get the same context, plug-in
 * facades, product type and model from before the upgrade.
 */
#include "KAVUpdateServiceMgr.h"

#include "FileKinds.h"
#include "KAVNewBidUpdateService.h"
#include "KAVNewJobUpdateService.h"

namespace {

IVELUpdateService* withPlugins(std::unique_ptr<IVELUpdateService> service)
{
    // The service is still owned here, so it is destroyed if loading throws; only `release` passes
    // it to the caller.
    service->loadPlugins();
    return service.release();
}

} // namespace

KAVUpdateServiceMgr::KAVUpdateServiceMgr(IVELContextService* context, const PluginFacadeList* pluginFacades,
                                         IVELDataProvider* provider, KAVProductType productType, QString file,
                                         ORBModel preUpgradeModel, KAVTransData transData)
    : VELUpdateServiceMgr(context, pluginFacades, provider), m_productType(productType), m_file(std::move(file)),
      m_preUpgradeModel(std::move(preUpgradeModel)), m_transData(transData)
{}

IVELUpdateService* KAVUpdateServiceMgr::createJobUpdateService()
{
    if (!SUDFileUtils::isSHFile(m_file))
        return nullptr;
    return withPlugins(std::make_unique<KAVNewJobUpdateService>(
        m_context, getJobDataProvider(), &m_pluginFacades, m_productType, m_preUpgradeModel, ORBRecord(), m_transData));
}

IVELUpdateService* KAVUpdateServiceMgr::createBidUpdateService()
{
    if (!SUDFileUtils::isSHFile(m_file))
        return nullptr;
    // `m_oldBidProvider` is passed as it stands now, and is null unless `setOldBidDataProvider`
    // was called first.
    return withPlugins(std::make_unique<KAVNewBidUpdateService>(m_context, getBidDataProvider(), &m_pluginFacades,
                                                                m_productType, m_oldBidProvider, m_preUpgradeModel,
                                                                m_transData));
}

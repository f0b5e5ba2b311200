/*
 * Creates the host's services, readers, writers and providers, and prepares the process for them.
 * The facade keeps no pointer to what it creates, but the services are given the facade itself, so
 * it has to outlive them. The public service creators forward to their virtual dv counterparts, so
 * overriding a dv method changes what both return. A derived facade can thus replace a service in
 * one place.
 */
#include "VELServiceFacade.h"

#include "DataFolder.h"
#include "VELBidDataProvider.h"
#include "VELBidService.h"
#include "VELJobDataProvider.h"
#include "VELJobService.h"
#include "VELProjectReader.h"
#include "VELSysUtils.h"

VELBaseServiceFacade::VELBaseServiceFacade(IVELContextService* context, const PluginFacadeList* pluginFacades)
    : m_context(context), m_pluginFacades(copyOf(pluginFacades))
{}

IVELJobService* VELBaseServiceFacade::createJobService(ORBRecord bidNode, IMIRService* owner)
{
    // Virtual call: a facade that overrides dvCreateJobService also changes what this method
    // returns.
    return dvCreateJobService(std::move(bidNode), owner);
}

IVELBidService* VELBaseServiceFacade::createBidService()
{
    return dvCreateBidService();
}

IVELJobProjectReader* VELBaseServiceFacade::createJobProjectReader()
{
    return new VELBaseJobProjectReader(m_context, &m_pluginFacades);
}

IVELJobProjectWriter* VELBaseServiceFacade::createJobProjectWriter()
{
    return new VELJobProjectWriter;
}

IVELBidProjectReader* VELBaseServiceFacade::createBidProjectReader()
{
    return new VELBidProjectReader(m_context, &m_pluginFacades);
}

IVELBidProjectWriter* VELBaseServiceFacade::createBidProjectWriter()
{
    return new VELBidProjectWriter(m_context);
}

IVELJobDataProvider* VELBaseServiceFacade::createJobDataProvider(const QString& workPath, bool readOnly, int nodeID)
{
    return new VELJobDataProvider(workPath, readOnly, nodeID);
}

IVELBidDataProvider* VELBaseServiceFacade::createBidDataProvider()
{
    return new VELBidDataProvider(CfgUtils::checkCanOpen);
}

void VELBaseServiceFacade::logAction(int kind, const QString& module, const QString& action, const QString& detail)
{
    // Until setUserActivityLogger supplies a logger, actions are dropped silently.
    if (m_logger)
        m_logger->logAction(kind, module, action, detail);
}

IVELJobDataProvider* VELBaseServiceFacade::dvCreateJobDataProvider(const QString& workPath, bool readOnly, int nodeID)
{
    // The qualified name switches off virtual dispatch, so an override of createJobDataProvider is
    // not reached from here, unlike the services, where the public method calls the dv one.
    return VELBaseServiceFacade::createJobDataProvider(workPath, readOnly, nodeID);
}

void VELBaseServiceFacade::dvHandleTemplateUpdate(const QString& file, IVELJobDataProvider** provider, ORBModel& unit,
                                                  ORBModel& funcData)
{
    // The reader lives only for this call, so both models are taken from it before it is
    // destroyed. If read throws, unit and funcData keep what they held.
    VELBaseJobProjectReader reader(m_context, &m_pluginFacades);
    QString password;
    reader.read(file, password, /*queryPassword*/ false, /*backUp*/ false, /*update*/ true, /*recover*/ false, {},
                provider, /*showProgress*/ false, /*readOnly*/ false);
    unit = reader.getJobModel();
    funcData = reader.getFuncDataModel();
}

IVELJobService* VELBaseServiceFacade::dvCreateJobService(ORBRecord bidNode, IMIRService* owner)
{
    return new PEXJobService(this, m_context, owner, &m_pluginFacades, std::move(bidNode));
}

IVELBidService* VELBaseServiceFacade::dvCreateBidService()
{
    return new PEXBidService(this, m_context, nullptr, &m_pluginFacades);
}

void VELBaseServiceORBEngineLoader::initEngine(const QString& path)
{
    // Has to happen before a template is loaded or a share path is asked for, since getDataPath
    // throws while no folder is set.
    VELInstallPathUtils::setDataPath(path);
    VELSysUtils::growHeapsInLargeSteps();
}

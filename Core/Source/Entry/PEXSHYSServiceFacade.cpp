#include "PEXSHYSServiceFacade.h"

#include "Bid/KAVYSBidProjectReader.h"
#include "Bid/KAVYSBidProjectWriter.h"
#include "Bid/PEXSHYSBidService.h"
#include "Job/KAVYSJobProjectReader.h"
#include "Job/PEXSHYSJobService.h"

IVELJobService* PEXSHYSServiceFacade::createJobService(ORBRecord bidNode, IMIRService* owner)
{
    return new PEXSHYSJobService(this, m_context, owner, &m_pluginFacades, std::move(bidNode));
}

IVELBidService* PEXSHYSServiceFacade::createBidService()
{
    return new PEXSHYSBidService(this, m_context, nullptr, &m_pluginFacades);
}

IVELJobProjectReader* PEXSHYSServiceFacade::createJobProjectReader()
{
    return new KAVYSJobProjectReader(newJobService(), m_context, &m_pluginFacades);
}

IVELBidProjectReader* PEXSHYSServiceFacade::createBidProjectReader()
{
    return new KAVYSBidProjectReader(this, newJobService(), m_context, &m_pluginFacades);
}

IVELBidProjectWriter* PEXSHYSServiceFacade::createBidProjectWriter()
{
    return new KAVYSBidProjectWriter(m_context);
}

KAVNewJobService* PEXSHYSServiceFacade::newJobService()
{
    if (!m_newJobService)
        m_newJobService = std::make_unique<KAVNewJobService>();
    return m_newJobService.get();
}

#include "PEXSHYSServiceFacade.h"

#include "Bid/KAVYSBidProjectReader.h"
#include "Bid/KAVYSBidProjectWriter.h"
#include "Job/KAVYSJobProjectReader.h"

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

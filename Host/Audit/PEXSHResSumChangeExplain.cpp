/*
 * Runs the change explanation over each resource row of a bid service's project; without a service
 * or a resource table it does nothing.
 */
#include "PEXSHResSumChangeExplain.h"

#include "IKAVService.h"
#include "IVELService.h"
#include "KAVChangeExplain.h"

void PEXSHResSumChangeExplain::appendBidResSumExplain(IVELBidService* service)
{
    const ORBTable resources = service ? findBusinessTable(service->getProjModel(), ptnResource) : ORBTable();
    if (!resources)
        return;
    for (const ORBRecord& resource : resources)
        KAVChangeExplain::execAppendExplain(resource, dynamic_cast<IKAVService*>(service));
}
